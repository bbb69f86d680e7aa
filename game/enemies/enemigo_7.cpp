/*
 * Only creation and control points run walker code; built-in motion does the rest.
 */
#include "game/enemies/enemigo_7.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_7::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_7::at_control_point(game& g, rt::entity&) { heed_control_point(g, *this, row); }

}  // namespace zv
