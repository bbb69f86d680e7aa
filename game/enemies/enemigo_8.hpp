#pragma once
// A snail, the fastest walker: at creation and at every new direction it draws a speed
// from 3 to 4.5. Steered by punto_de_control_8.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_8 final : walker {
    static constexpr const char* kind_name = "enemigo_8";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
