#include "runtime/effects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

std::string_view effect_type_name(effect_type t) {
    switch (t) {
    case effect_type::smoke: return "smoke";
    case effect_type::explosion: return "explosion";
    case effect_type::firework: return "firework";
    }
    return "?";
}

std::string_view effect_size_name(effect_size s) {
    switch (s) {
    case effect_size::small: return "small";
    case effect_size::medium: return "medium";
    case effect_size::large: return "large";
    }
    return "?";
}

std::string_view effect_layer_name(effect_layer l) { return l == effect_layer::below ? "below" : "above"; }

namespace {
// How far an effect reaches, in pixels.
double reach(effect_size s) {
    switch (s) {
    case effect_size::small: return 16;
    case effect_size::medium: return 32;
    case effect_size::large: return 64;
    }
    return 32;
}

color mix(color a, color b, double t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

constexpr color spark_white{255, 250, 225};
constexpr color soot{70, 66, 62};
constexpr double tau = 2 * std::numbers::pi;
}  // namespace

void effects::spawn(effect_type t, effect_size s, double x, double y, color c, effect_layer layer) {
    const double r = reach(s);
    const double k = r / 32;  // 0.5, 1 or 2: particle sizes and speeds follow the reach
    const double dot = std::max(1.5, 1.5 * std::sqrt(k) + 0.5);
    auto add = [&](particle p) {
        p.layer = layer;
        p.max_life = p.life;
        particles_.push_back(p);
    };
    auto count = [&](int small, int medium, int large) {
        return s == effect_size::small ? small : s == effect_size::medium ? medium : large;
    };

    // Particles below read {x, y, hs, vs, grav, drag, radius, grow, core, rim, alpha, fade, life,
    // max_life (set by add), twinkle, layer, additive, soft}; speeds in pixels a frame.
    switch (t) {
    case effect_type::explosion: {
        // A white flash, a disc of the effect's colour that swells and fades, hot sparks flung
        // out fast and braked hard, and a little soot left hanging.
        add({x, y, 0, 0, 0, 1, r * 0.45, r * 0.06, spark_white, c, 1, 1.0 / 7, 7, 0, 0, layer, true, false});
        add({x, y, 0, 0, 0, 1, r * 0.3, r * 0.02, c, mix(c, black, 0.5), 0.85, 0.85 / 22, 22, 0, 0, layer, true, true});
        for (int i = 0, n = count(10, 18, 30); i < n; ++i) {
            double a = rng_.real(tau), v = rng_.range(0.45, 1.0) * r / 5.5;
            double size = dot * rng_.range(0.8, 1.3);
            int life = rng_.whole_range(14, 26);
            add({x, y, v * std::cos(a), v * std::sin(a), 0.04 * k, 0.86, size, -size / life * 0.7,
                 mix(spark_white, c, 0.25), c, 1, 0.6 / life, life, 0, 0, layer, true, false});
        }
        for (int i = 0, n = count(2, 4, 7); i < n; ++i) {
            int life = rng_.whole_range(28, 44);
            add({x + rng_.range(-0.3, 0.3) * r, y + rng_.range(-0.3, 0.3) * r, rng_.range(-0.15, 0.15) * k,
                 -rng_.range(0.15, 0.35) * k, 0, 0.98, r * 0.22, r * 0.008, soot, soot, 0.4, 0.4 / life, life, 0,
                 0, layer, false, true});
        }
        break;
    }
    case effect_type::firework: {
        // One ring of sparks, evenly spread, that slows, sinks a little and twinkles out.
        add({x, y, 0, 0, 0, 1, r * 0.3, -r * 0.02, spark_white, c, 1, 1.0 / 6, 6, 0, 0, layer, true, false});
        int n = count(12, 20, 32);
        double turn = rng_.real(tau);
        for (int i = 0; i < n; ++i) {
            double a = turn + tau * i / n + rng_.range(-0.08, 0.08);
            double v = r / 12.5 * rng_.range(0.9, 1.1);
            int life = rng_.whole_range(40, 56);
            add({x, y, v * std::cos(a), v * std::sin(a), 0.035 * std::sqrt(k), 0.92, dot, 0, mix(spark_white, c, 0.35),
                 c, 1, 0.7 / life, life, 0, 1 + rng_.whole(5), layer, true, false});
        }
        break;
    }
    case effect_type::smoke: {
        // Soft puffs that drift up, swell and thin out, each a little different.
        for (int i = 0, n = count(5, 8, 12); i < n; ++i) {
            int life = rng_.whole_range(36, 58);
            double alpha = rng_.range(0.3, 0.5);
            add({x + rng_.range(-0.35, 0.35) * r, y + rng_.range(-0.15, 0.15) * r,
                 rng_.range(-0.35, 0.35) * std::sqrt(k), -rng_.range(0.7, 1.7) * std::sqrt(k), 0, 0.97,
                 r * rng_.range(0.16, 0.26), r * rng_.range(0.006, 0.011), c, c, alpha,
                 alpha / life, life, 0, 0, layer, false, true});
        }
        break;
    }
    }
}

void effects::advance() {
    for (auto& p : particles_) {
        p.x += p.hs;
        p.y += p.vs;
        p.hs *= p.drag;
        p.vs = p.vs * p.drag + p.grav;
        p.radius += p.grow;
        p.alpha -= p.fade;
        --p.life;
    }
    std::erase_if(particles_, [](const particle& p) { return p.life <= 0 || p.alpha <= 0.004 || p.radius <= 0.2; });
}

void effects::draw(canvas& cv, effect_layer layer) const {
    // Soot and smoke first, then everything that glows on top of it; the canvas is left blending
    // normally, as drawing expects.
    for (bool additive : {false, true}) {
        bool blend_set = false;
        for (const auto& p : particles_) {
            if (p.layer != layer || p.additive != additive) continue;
            if (additive && !blend_set) {
                cv.set_blend(blend_mode::add);
                blend_set = true;
            }
            double a = std::clamp(p.alpha, 0.0, 1.0);
            // Twinkling sparks go dim every few frames once they are past their first third.
            if (p.twinkle && p.life < p.max_life * 2 / 3 && (p.life + p.twinkle) % 6 < 2) a *= 0.25;
            if (p.soft) cv.circle(p.x, p.y, p.radius * 1.35, p.c, p.c, a * 0.35);
            cv.circle(p.x, p.y, p.radius, p.core, p.c, a);
        }
        if (blend_set) cv.set_blend(blend_mode::normal);
    }
}

}  // namespace rt
