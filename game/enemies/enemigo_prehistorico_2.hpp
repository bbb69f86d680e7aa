#pragma once
// A small dinosaur that patrols like enemigo_1 but jumps only 1 time in 3 at a
// punto_de_control_1.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_prehistorico_2 final : walker {
    static constexpr const char* kind_name = "enemigo_prehistorico_2";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
