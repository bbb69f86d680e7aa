#pragma once
// A bat that hops along the floors like enemigo_1, steered by punto_de_control_3.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_3 final : walker {
    static constexpr const char* kind_name = "enemigo_3";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
