/*
 * Maps the share of time elapsed to the share of distance covered, along curves that run from 0 to
 * 1.
 */
#include "runtime/tween.hpp"

#include <cmath>
#include <numbers>

namespace rt {

double apply_ease(ease curve, double t) {
    switch (curve) {
    case ease::linear: return t;
    case ease::quad_in: return t * t;
    case ease::cubic_in: return t * t * t;
    case ease::cubic_out: {
        double u = 1 - t;
        return 1 - u * u * u;
    }
    case ease::quint_in: return t * t * t * t * t;
    case ease::sine_out: return std::sin(t * std::numbers::pi / 2);
    case ease::back_in_out: {
        constexpr double s = 1.70158 * 1.525;
        // Each half of the time has its own cubic. The result leaves [0, 1] near both ends: t =
        // 0.25 gives about -0.1.
        double u = t * 2;
        if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5 * (u * u * ((s + 1) * u + s) + 2);
    }
    }
    // Reached only by a value outside the enumeration, which then moves linearly.
    return t;
}

std::string_view ease_name(ease curve) {
    switch (curve) {
    case ease::linear: return "linear";
    case ease::quad_in: return "quad_in";
    case ease::cubic_in: return "cubic_in";
    case ease::cubic_out: return "cubic_out";
    case ease::quint_in: return "quint_in";
    case ease::sine_out: return "sine_out";
    case ease::back_in_out: return "back_in_out";
    }
    return "?";
}

}  // namespace rt
