/*
 * Rolls by the shared walker functions until a destroy marker ends it.
 */
#include "game/enemies/enemigo_barril.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_barril::on_create(game& g) { start_walking(g, *this, row); }

void enemigo_barril::on_update(game& g) { walk(g, *this, row); }

void enemigo_barril::at_control_point(game& g, rt::entity&) { heed_control_point(g, *this, row); }

// Destroys the barrel alone; the marker stays for later ones.
void enemigo_barril::at_destroy_marker(game& g, rt::entity&) { g.w.destroy(*this); }

}  // namespace zv
