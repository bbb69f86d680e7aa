#include "game/enemies/enemigo_7.hpp"

#include "game/game.hpp"

namespace zv {

void enemigo_7::on_create(game& g) {
    bool right = g.w.rng().whole(1) == 1;
    hspeed = right ? walk_speed : -walk_speed;
    image_xscale = right ? 1 : -1;
}

void enemigo_7::reverse(game&, rt::entity&) {
    hspeed = -hspeed;
    image_xscale = hspeed > 0 ? 1 : -1;
}

}  // namespace zv
