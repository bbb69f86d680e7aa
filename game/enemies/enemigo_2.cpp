/*
 * Forwards its events to the shared walker functions, along with row.
 */
#include "game/enemies/enemigo_2.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_2::on_create(game& g) {
    start_walking(g, *this, row);
    // Set after start_walking, so trot is the value that stands.
    image_speed = trot;
}

void enemigo_2::on_update(game& g) { walk(g, *this, row); }

void enemigo_2::at_control_point(game& g, rt::entity&) { heed_control_point(g, *this, row); }

}  // namespace zv
