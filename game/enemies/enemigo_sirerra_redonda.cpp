#include "game/enemies/enemigo_sirerra_redonda.hpp"

#include <cmath>

#include "game/game.hpp"

namespace zv {

void enemigo_sirerra_redonda::on_create(game& g) {
    bool down = g.w.rng().whole(1) == 1;
    vspeed = down ? g.w.rng().range(v_min, v_max) : g.w.rng().range(-v_max, -v_min);
}

// A starting angle that is no multiple of the turn never lands on a full turn exactly, so the
// angle wraps at a full turn or more; from a multiple it runs 8, 16, ... 352, 0 all the same.
void enemigo_sirerra_redonda::on_update(game&) {
    image_angle += turn;
    if (image_angle >= full_turn) image_angle = std::fmod(image_angle, full_turn);
}

// In every frame of contact, with no latch: it normally leaves the control point in the next
// frame, having entered by less than its speed.
void enemigo_sirerra_redonda::reverse(game&, rt::entity&) { vspeed = -vspeed; }

}  // namespace zv
