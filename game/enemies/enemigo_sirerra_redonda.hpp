#pragma once
// The spinner: a round saw that moves up and down between control points, through walls and
// all, turning all the while.
#include "runtime/entity.hpp"

namespace zv {

struct enemigo_sirerra_redonda final : rt::entity {
    static constexpr const char* kind_name = "enemigo_sirerra_redonda";
    static constexpr double v_min = 2.5, v_max = 3.75;  // pixels per frame, either way
    static constexpr double turn = 8;                   // degrees counter-clockwise a frame
    static constexpr double full_turn = 360;            // degrees

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void reverse(rt::game& g, rt::entity& control_point);
};

}  // namespace zv
