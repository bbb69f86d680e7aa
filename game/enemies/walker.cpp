#include "game/enemies/walker.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "game/rules.hpp"

namespace zv {

using namespace walk_steps;

void walker::vars(nlohmann::json& out) const {
    out["tocando"] = tocando;
    out["saltando"] = saltando;
}

void walker::head(double h) {
    hspeed = h;
    image_xscale = (h > 0 ? 1 : -1) * std::fabs(image_xscale);
}

namespace {

void turn_round(walker& w) {
    w.hspeed = -w.hspeed;
    w.image_xscale = -w.image_xscale;
}

double draw_speed(game& g, speed_range s) { return s.fixed() ? s.lo : g.w.rng().range(s.lo, s.hi); }

// ---- what the steps test

bool wall_at(const game& g, const walker& w, double px, double py) {
    return g.w.place_meeting(w, px, py, *g.k.roca) || g.w.place_meeting(w, px, py, *g.k.solidos);
}

bool ground_at(const game& g, const walker& w, double py) {
    return g.w.place_meeting(w, w.x, py, *g.k.jumpthru) || g.w.place_meeting(w, w.x, py, *g.k.roca) ||
           g.w.place_meeting(w, w.x, py, *g.k.solidos);
}

// x + f·W/2: with the origin at the sprite's centre, the walker's front edge.
double front(const walker& w) {
    double width = w.sprite ? w.sprite->frame_width * std::fabs(w.image_xscale) : 0;
    return w.x + w.facing() * width / 2;
}
bool past_left_edge(const walker& w) { return front(w) < 0; }
bool past_right_edge(const game& g, const walker& w) { return front(w) > g.w.scene_width(); }

// The position k single-pixel steps from `start` (dir +1 down, -1 up). Both forms of the pixel
// loop place the walker with this one expression, so that they agree to the last bit.
double step_y(double start, int dir, long k) { return start + dir * static_cast<double>(k); }

// ---- the steps

void first_edge_bounce(const game& g, walker& w) {
    if (past_left_edge(w)) {
        w.x += std::fabs(w.hspeed);
        turn_round(w);
    }
    if (past_right_edge(g, w)) {
        w.x -= std::fabs(w.hspeed);
        turn_round(w);
    }
}

// h is never zero, so each loop leaves every wall and edge behind.
void push_back(const game& g, walker& w) {
    auto left = [&] { return past_left_edge(w) || wall_at(g, w, w.x - walking::wall_probe, w.y); };
    auto right = [&] { return past_right_edge(g, w) || wall_at(g, w, w.x + walking::wall_probe, w.y); };
    if (left()) {
        do w.x += std::fabs(w.hspeed);
        while (left());
        turn_round(w);
    }
    if (right()) {
        do w.x -= std::fabs(w.hspeed);
        while (right());
        turn_round(w);
    }
}

void release_latch(const game& g, walker& w, const rt::kind_info& control_point) {
    if (!g.w.place_meeting(w, w.x, w.y, control_point)) w.tocando = false;
}

// The landing: at rest, then lifted a pixel at a time until the shape `lift_probe` pixels lower
// is clear of terrain. The terrain is finite, so the lift ends.
void land(const game& g, walker& w, double lift_probe) {
    w.saltando = false;
    w.vspeed = 0;
    w.gravity = 0;
    while (ground_at(g, w, w.y + lift_probe)) w.y -= 1;
}

void ground_test(const game& g, walker& w, double probe, double lift_probe) {
    if (ground_at(g, w, w.y + probe)) {
        if (w.vspeed > 0) land(g, w, lift_probe);
    } else {
        w.gravity = walking::gravity;
    }
}

// The built-in motion moves the walker by v + g after the update, with no terrain test. A walker
// with the push-back steps must not end its frame inside a wall or floor: the next frame's side
// probes, 3 pixels out at that height, would find the floor it stands in and push it along the
// whole floor and off its end. So one that is about to be carried into solidos or roca stops
// here. Falling, it lands now where the next ground test would have lifted it; rising, it bumps
// its head where it is, as the pixel loop's bump does. Floors it does not sink into, one-way
// platforms included, it reaches as the design has it.
void stop_at_terrain(const game& g, walker& w, double lift_probe) {
    const double dy = w.vspeed + w.gravity;
    if (dy == 0 || !wall_at(g, w, w.x, w.y + dy)) return;
    if (dy > 0) {
        w.y += dy;
        land(g, w, lift_probe);
    } else {
        w.vspeed = 0;
        w.gravity = 0;
    }
}

void final_edge_flip(const game& g, walker& w) {
    if (past_left_edge(w) || past_right_edge(g, w)) turn_round(w);
}

// How many of n single-pixel steps (dir +1 down, -1 up) the walker can take before its shape
// would overlap an entity of kind `a` or `b`: n when nothing is in the way. The broad phase
// gives what lies along the whole path in one query, and each of those is met at a step found
// from the boxes, so the cost does not grow with n.
long free_steps(const game& g, const walker& w, int dir, long n, const rt::kind_info& a, const rt::kind_info& b) {
    const double start = w.y;
    auto box_at = [&](long k) { return *w.box_at(w.x, step_y(start, dir, k)); };
    const rt::box first = box_at(1), last = box_at(n);
    const rt::box path{first.left, std::min(first.top, last.top), first.right, std::max(first.bottom, last.bottom)};
    const double top_from_y = first.top - step_y(start, dir, 1), bottom_from_y = first.bottom - step_y(start, dir, 1);

    long blocked = n + 1;  // the first step whose shape overlaps something
    std::vector<rt::entity*> along;
    for (const rt::kind_info* k : {&a, &b}) {
        g.w.overlapping(*k, path, along);
        for (const rt::entity* o : along) {
            const rt::box ob = *o->bounds();
            auto meets = [&](long step) { return box_at(step).overlaps(ob); };
            // The shapes meet once the walker's leading edge passes the near edge of `o`.
            double gap = dir > 0 ? ob.top - (start + bottom_from_y) : (start + top_from_y) - ob.bottom;
            long step = gap < 0 ? 1 : static_cast<long>(std::min(std::floor(gap), double(n))) + 1;
            // The boxes' own sums round a little differently from the gap: settle on the step
            // that the overlap test itself gives.
            while (step > 1 && meets(step - 1)) --step;
            if (step <= n && !meets(step)) ++step;
            if (step < blocked && step <= n && meets(step)) blocked = step;
        }
    }
    return blocked - 1;
}

}  // namespace

// ---- the pixel loop

void pixel_loop_one_step_at_a_time(game& g, walker& w) {
    const long n = pixel_steps(w.vspeed);
    const double start = w.y;
    long moved = 0;
    for (long i = 0; i < n; ++i) {
        if (w.vspeed < 0) {
            const double up = step_y(start, -1, moved + 1);
            if (!g.w.place_meeting(w, w.x, up, *g.k.solidos) && !g.w.place_meeting(w, w.x, up, *g.k.roca)) {
                w.y = up;
                ++moved;
            } else {
                // A head bump: the steps left move nothing.
                w.vspeed = 0;
                w.gravity = 0;
            }
        } else if (w.vspeed > 0) {
            const double down = step_y(start, 1, moved + 1);
            if (!g.w.place_meeting(w, w.x, down, *g.k.solidos) && !g.w.place_meeting(w, w.x, down, *g.k.jumpthru)) {
                w.y = down;
                ++moved;
            }
        }
    }
}

void pixel_loop(game& g, walker& w) {
    const long n = pixel_steps(w.vspeed);
    if (n == 0 || w.vspeed == 0) return;
    if (!w.sprite) {
        w.y = step_y(w.y, w.vspeed < 0 ? -1 : 1, n);  // nothing stops a walker that has no shape
        return;
    }
    if (w.vspeed < 0) {
        // Rising, solid walls and rock stop it.
        const long free = free_steps(g, w, -1, n, *g.k.solidos, *g.k.roca);
        w.y = step_y(w.y, -1, free);
        if (free < n) {
            w.vspeed = 0;
            w.gravity = 0;
        }
    } else {
        // Falling, solid floors and one-way platforms stop it; it passes into rock.
        w.y = step_y(w.y, 1, free_steps(g, w, 1, n, *g.k.solidos, *g.k.jumpthru));
    }
}

// ---- creation, update, control points

double start_walking(game& g, walker& w, const walker_variant& v) {
    w.tocando = false;
    w.saltando = false;
    w.control_point = &g.w.kind(v.control_point);
    const double s = draw_speed(g, v.speed);
    const bool right = v.starts_right || g.w.rng().whole(1) == 1;
    w.head(right ? s : -s);
    return s;
}

void walk(game& g, walker& w, const walker_variant& v) {
    const auto has = [&](set s) { return (v.steps & s) != 0; };
    const double lift_probe = has(U4) ? walking::u4_probe : 0;
    if (has(B)) first_edge_bounce(g, w);
    if (has(W) && w.y >= walking::wrap_y) w.y = walking::reentry_y;
    if (has(P)) push_back(g, w);
    if (has(L)) release_latch(g, w, *w.control_point);
    if (has(G1) || has(G3)) ground_test(g, w, has(G3) ? walking::g3_probe : walking::g1_probe, lift_probe);
    if (has(X)) pixel_loop(g, w);
    if (has(P)) stop_at_terrain(g, w, lift_probe);
    if (has(F)) final_edge_flip(g, w);
}

namespace {
bool guarded(const walker& w, const walker_variant& v) {
    switch (v.guard) {
        case cp_guard::none: return false;
        case cp_guard::moving_vertically: return w.vspeed != 0;
        case cp_guard::latched_or_jumping: return w.tocando || w.saltando;
    }
    return false;
}

// Once a visit: h becomes -h.
void turn(walker& w, const walker_variant& v) {
    if (guarded(w, v) || w.tocando) return;
    w.tocando = true;
    w.head(-w.hspeed);
}

// Once a visit: a new direction, or a jump.
void choose(game& g, walker& w, const walker_variant& v, double own_speed) {
    if (guarded(w, v) || w.tocando) return;
    w.tocando = true;
    const choice_numbers& c = v.choice;
    rt::random& rng = g.w.rng();
    if (rng.whole(c.draw_max) < c.jump_from) {
        const bool right = rng.whole(1) == 1;
        const double s = c.keeps_own_speed ? own_speed : draw_speed(g, c.new_speed);
        w.head(right ? s : -s);
    } else if (w.vspeed == 0) {
        // Jumps go on in the direction it was going; it leaves the floor in the next frame.
        w.gravity = walking::gravity;
        w.vspeed = walking::jump_speed;
        w.saltando = true;
        if (c.jump_boost > 1) {
            double h = w.hspeed * rng.whole_range(1, c.jump_boost);
            w.head(std::clamp(h, -c.speed_cap, c.speed_cap));
        }
    }
}

}  // namespace

void heed_control_point(game& g, walker& w, const walker_variant& v, double own_speed) {
    switch (v.rule) {
        case cp_rule::turn: turn(w, v); break;
        case cp_rule::choice: choose(g, w, v, own_speed); break;
        case cp_rule::reverse: w.head(-w.hspeed); break;  // every frame of contact, no latch
    }
}

}  // namespace zv
