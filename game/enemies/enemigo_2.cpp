#include "game/enemies/enemigo_2.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_2::on_create(game& g) {
    start_walking(g, *this, row);
    image_speed = trot;
}

void enemigo_2::on_update(game& g) { walk(g, *this, row); }

void enemigo_2::at_control_point(game&, rt::entity&) { turn(*this, row); }

}  // namespace zv
