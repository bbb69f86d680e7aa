/*
 * Makes a barrel whenever timer 0 runs out and sets it again, giving barrels at frames 1, 181,
 * 361.
 */
#include "game/enemies/timer_barriles.hpp"

#include "game/enemies/enemigo_barril.hpp"
#include "game/game.hpp"

namespace zv {

void timer_barriles::on_create(game&) { set_timer(0, first_delay); }

void timer_barriles::on_timer(game& g, int) {
    g.w.create<enemigo_barril>(spawn_x, spawn_y);
    set_timer(0, period);
}

}  // namespace zv
