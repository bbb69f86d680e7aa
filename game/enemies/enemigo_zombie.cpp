/*
 * Starts the zombie at 2.5 pixels per frame; its only update step, latch release, never sets
 * gravity.
 */
#include "game/enemies/enemigo_zombie.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_zombie::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_zombie::on_update(game& g) { walk(g, *this, row); }

void enemigo_zombie::at_control_point(game&, rt::entity&) { turn(*this, row); }

}  // namespace zv
