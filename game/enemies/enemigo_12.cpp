/*
 * Passes each event to the shared walker functions, which take this kind's particulars from row.
 */
#include "game/enemies/enemigo_12.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_12::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_12::on_update(game& g) { walk(g, *this, row); }

void enemigo_12::at_control_point(game& g, rt::entity&) { heed_control_point(g, *this, row); }

}  // namespace zv
