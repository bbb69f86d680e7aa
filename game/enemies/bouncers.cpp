#include "game/enemies/bouncers.hpp"

#include "game/game.hpp"

namespace zv {

void bouncer::on_create(game& g) {
    hspeed = g.w.rng().range(numbers_->h_min, numbers_->h_max);
    vspeed = g.w.rng().range(numbers_->v_min, numbers_->v_max);
    if (numbers_->image_speed) image_speed = *numbers_->image_speed;
}

// The nudge back over the line comes before the built-in motion, so the frame of a reversal
// moves it twice its speed back inside.
void bouncer::on_update(game&) {
    if (past_x(x)) {
        hspeed = -hspeed;
        x += hspeed;
    }
    if (past_y(y)) {
        vspeed = -vspeed;
        y += vspeed;
    }
}

}  // namespace zv
