/*
 * Starts the hen at 2.5 pixels per frame, then releases its latch and tests the ground each frame.
 */
#include "game/enemies/enemigo_gallina.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_gallina::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_gallina::on_update(game& g) { walk(g, *this, row); }

void enemigo_gallina::at_control_point(game&, rt::entity&) { turn(*this, row); }

}  // namespace zv
