#pragma once
// The animation service: moves, scales and fades along standard easing curves.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

enum class ease : std::uint8_t { linear, quad_in, cubic_in, cubic_out, quint_in, sine_out, back_in_out };

double apply_ease(ease curve, double t);  // t in [0, 1]
std::string_view ease_name(ease curve);

// One running animation of two values (x and y, or both scales; a fade uses only `a`).
struct tween {
    double from_a = 0, from_b = 0, to_a = 0, to_b = 0;
    double duration = 0;  // frames; may be fractional or 0
    int elapsed = 0;
    ease curve = ease::linear;
    friend bool operator==(const tween&, const tween&) = default;

    // Advances one frame and gives the values for it; true when this frame reached the end.
    bool advance(double& a, double& b) {
        ++elapsed;
        if (duration <= 0 || elapsed >= duration) {
            a = to_a;
            b = to_b;
            return true;
        }
        double k = apply_ease(curve, elapsed / duration);
        a = from_a + (to_a - from_a) * k;
        b = from_b + (to_b - from_b) * k;
        return false;
    }
};

}  // namespace rt
