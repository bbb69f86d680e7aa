#pragma once
// A slime that patrols the floors. At a punto_de_control_1 it takes a new direction or jumps.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_1 final : walker {
    static constexpr const char* kind_name = "enemigo_1";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
