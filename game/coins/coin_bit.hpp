#pragma once
// A bit of a taken coin: flies up, falls, turns back at walls and comes to rest on one-way
// platforms, where it fades out. Pure decoration.
#include "runtime/entity.hpp"

namespace zv {

struct coin final : rt::entity {
    static constexpr const char* kind_name = "coin";

    static constexpr double flight_gravity = 0.5;      // pixels per frame per frame
    static constexpr double drag = 0.3;                // friction
    static constexpr double launch_h = 0.8, launch_h_scale = 2.1;
    static constexpr double launch_v_lo = -6.3, launch_v_hi = -5, launch_v_scale = 1.52;
    static constexpr double wall_damping = 1.25;       // vertical speed divided by this in a wall
    static constexpr double bounce_damping = 2.5;      // a platform sends it back at 40 %
    static constexpr double settle_limit = 0.75;       // slower bounces settle
    static constexpr double slide_damping = 4;         // horizontal speed divided at each bounce
    static constexpr int rest = 38, fade = 17, end = 18;  // frames
    static constexpr double anim_speed = 0.5;

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
};

}  // namespace zv
