#pragma once
// A frog that walks the floors and turns at a punto_de_control_2 when it stands.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_12 final : walker {
    static constexpr const char* kind_name = "enemigo_12";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
