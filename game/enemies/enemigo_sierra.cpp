/*
 * Runs the saw at 2.5 pixels per frame through its row's ground test, pixel loop and edge flip.
 */
#include "game/enemies/enemigo_sierra.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_sierra::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_sierra::on_update(game& g) { walk(g, *this, row); }

void enemigo_sierra::at_control_point(game&, rt::entity&) { turn(*this, row); }

}  // namespace zv
