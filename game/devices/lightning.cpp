/*
 * Walks from one end to the other in equal steps, pushing each inner point sideways at random. A
 * glow disc is drawn at each such point at once, while the vertices are collected and drawn last,
 * over the glows. The two ends are never displaced.
 */
#include "game/devices/lightning.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace zv {

namespace {

rt::color mix(rt::color a, rt::color b, double t) {
    auto lerp = [t](std::uint8_t p, std::uint8_t q) {
        // The bytes widen to int, so a falling channel works: 200 to 100 at 0.25 gives 175.
        return static_cast<std::uint8_t>(std::lround(p + (q - p) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

}  // namespace

void draw_lightning(rt::canvas& cv, rt::random& rng, double x1, double y1, double x2, double y2,
                    const bolt_style& s) {
    double dist = std::hypot(x2 - x1, y2 - y1);
    // Degrees counter-clockwise with y downward, as every angle of the game.
    double dir = std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
    // Coinciding ends would divide by zero; the bolt then has just its two end vertices.
    double ux = dist > 0 ? (x2 - x1) / dist : 0, uy = dist > 0 ? (y2 - y1) / dist : 0;

    cv.set_blend(rt::blend_mode::add);
    std::vector<rt::vertex> strip;
    strip.push_back({x1, y1, mix(s.col1, s.col2, rng.unit()), 1});
    // step must be positive or this never ends. A length of 100 with step 30 gives points at 30,
    // 60 and 90, then the end.
    for (double d = s.step; d < dist; d += s.step) {
        double px = x1 + ux * d, py = y1 + uy * d;
        double side = (rng.whole(1) == 0 ? dir + 90 : dir - 90) * std::numbers::pi / 180;
        double off = rng.real(s.jitter / 2);
        px += std::cos(side) * off;
        py -= std::sin(side) * off;
        cv.set_blend(rt::blend_mode::add);
        // Black adds nothing, so each disc is a glow fading out toward its rim.
        cv.circle(px, py, s.step, s.glow, rt::black, 1);
        cv.set_blend(rt::blend_mode::normal);
        strip.push_back({px, py, mix(s.col1, s.col2, rng.unit()), 1});
    }
    strip.push_back({x2, y2, mix(s.col1, s.col2, rng.unit()), 1});
    cv.triangle_strip(strip);
    cv.set_blend(rt::blend_mode::normal);
}

}  // namespace zv
