#pragma once
// A hedgehog that walks the floors and turns at every punto_de_control_2 it meets, in mid-air too.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_2 final : walker {
    static constexpr const char* kind_name = "enemigo_2";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);
    static constexpr double trot = 0.5;  // animation frames per frame, set at creation

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
