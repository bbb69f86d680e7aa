/*
 * Creation and update use the shared walker functions; a control point calls turn directly, not
 * heed_control_point.
 */
#include "game/enemies/enemigo_egipcio.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_egipcio::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_egipcio::on_update(game& g) { walk(g, *this, row); }

void enemigo_egipcio::at_control_point(game&, rt::entity&) { turn(*this, row); }

}  // namespace zv
