#pragma once
// The barrel spawner: one barrel a frame after it is made, then one every 180 frames for as long
// as the scene lasts, however many there already are.
#include "runtime/entity.hpp"

namespace zv {

struct timer_barriles final : rt::entity {
    static constexpr const char* kind_name = "timer_barriles";
    static constexpr int first_delay = 1;  // frames from its creation to the first barrel
    static constexpr int period = 180;     // frames between barrels
    static constexpr double spawn_x = 336, spawn_y = 0;  // where every barrel is made

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
};

}  // namespace zv
