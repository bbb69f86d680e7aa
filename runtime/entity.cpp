/*
 * Works out values from an entity's plain fields, such as its heading, whole animation frame and
 * collision box, and starts its timers and animations. Velocity is stored only as hspeed and
 * vspeed, so speed and direction are computed afresh each time. Arming a timer or animation also
 * reports the entity to its world, unless its flag says it is already listed.
 */
#include "runtime/entity.hpp"

#include <cmath>
#include <numbers>

#include "runtime/canvas.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace rt {

void entity::on_draw(const game&, canvas& cv) const {
    if (sprite) cv.sprite(*sprite, frame(), x, y, image_xscale, image_yscale, image_angle, image_alpha);
}

// The minus turns downward y into counter-clockwise degrees: falling straight down gives -90,
// returned as 270. At rest it is 0, so set_speed() then sends the entity right.
double entity::direction() const {
    if (hspeed == 0 && vspeed == 0) return 0;
    double d = std::atan2(-vspeed, hspeed) * 180 / std::numbers::pi;
    return d < 0 ? d + 360 : d;
}

void entity::set_speed(double s) {
    double d = direction() * std::numbers::pi / 180;
    hspeed = s * std::cos(d);
    vspeed = -s * std::sin(d);
}

void entity::set_direction(double deg) {
    // Read before hspeed changes. An entity at rest stays at rest and does not remember the angle.
    double s = speed();
    double d = deg * std::numbers::pi / 180;
    hspeed = s * std::cos(d);
    vspeed = -s * std::sin(d);
}

int entity::frame() const {
    int n = sprite ? sprite->frames : 1;
    int f = static_cast<int>(std::floor(image_index));
    f %= n;
    // The remainder keeps its sign in C++: index -0.25 floors to -1, which in a sprite of 4 frames
    // becomes 3.
    return f < 0 ? f + n : f;
}

// Zero or fewer frames disarm the timer. The index t is not checked and must be 0 to 2.
void entity::set_timer(int t, int frames) {
    timers_[t].remaining = frames > 0 ? frames : -1;
    timers_[t].armed_in = world_ ? world_->arming_frame() : 0;
    if (frames > 0 && !timed_ && world_) world_->note_timed(*this);
}

std::optional<box> entity::box_at(double px, double py) const {
    if (!sprite) return std::nullopt;
    const box& b = sprite->bbox;
    double l = px + (b.left - sprite->origin_x) * image_xscale;
    double r = px + (b.right - sprite->origin_x) * image_xscale;
    double t = py + (b.top - sprite->origin_y) * image_yscale;
    double btm = py + (b.bottom - sprite->origin_y) * image_yscale;
    // A negative scale mirrors about the origin and swaps the edges: offsets -6 and 4 at x 100
    // give 106 and 96. image_angle plays no part in the box.
    if (l > r) std::swap(l, r);
    if (t > btm) std::swap(t, btm);
    return box{l, t, r, btm};
}

void entity::animate_move(double x0, double y0, double x1, double y1, double frames, ease curve) {
    x = x0;
    y = y0;
    move_ = tween{x0, y0, x1, y1, frames, 0, curve};
    if (!animated_ && world_) world_->note_animated(*this);
}

void entity::animate_scale(double x0, double y0, double x1, double y1, double frames, ease curve) {
    image_xscale = x0;
    image_yscale = y0;
    scale_ = tween{x0, y0, x1, y1, frames, 0, curve};
    if (!animated_ && world_) world_->note_animated(*this);
}

void entity::animate_fade(double a0, double a1, double frames, ease curve) {
    image_alpha = a0;
    // A fade has one value, so it travels in the tween's x pair and the y pair stays 0.
    fade_ = tween{a0, 0, a1, 0, frames, 0, curve};
    if (!animated_ && world_) world_->note_animated(*this);
}

bool entity::is(const kind_info& k) const { return kind_->is(k); }

}  // namespace rt
