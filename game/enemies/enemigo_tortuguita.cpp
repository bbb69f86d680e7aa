/*
 * Starts the turtle at 2 pixels per frame; its control-point rule, read from the row, waits until
 * vspeed is 0.
 */
#include "game/enemies/enemigo_tortuguita.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_tortuguita::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_tortuguita::on_update(game& g) { walk(g, *this, row); }

void enemigo_tortuguita::at_control_point(game& g, rt::entity&) { heed_control_point(g, *this, row); }

}  // namespace zv
