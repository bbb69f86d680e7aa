#include "game/enemies/enemigo_flor.hpp"

#include "game/game.hpp"

namespace zv {

// ---- the flower

// It fires in the frame whose animation step reaches or passes the fire frame: a speed that
// is not a binary fraction never lands on it exactly, and one that does fires just as it would
// on landing there.
void enemigo_flor::on_update(game& g) {
    if (reached_fire_frame()) g.w.create<disparo_flor>(x + shot_dx, y + shot_dy);
}

// The step just taken is the animation speed. A step that wrapped round the end of the sprite
// lands far from the fire frame, and is never taken for a pass; a flower whose animation stands
// still takes no step and never fires, whatever frame it stands on.
bool enemigo_flor::reached_fire_frame() const {
    double before = image_index - image_speed;
    if (image_speed > 0) return image_index >= fire_frame - frame_slack && before < fire_frame - frame_slack;
    if (image_speed < 0) return image_index <= fire_frame + frame_slack && before > fire_frame + frame_slack;
    return false;
}

// ---- its shot

void disparo_flor::on_create(game&) { hspeed = flight_speed; }

// Never stopped by a wall.
void disparo_flor::on_update(game& g) {
    if (x < gone_x) g.w.destroy(*this);
}

}  // namespace zv
