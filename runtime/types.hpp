#pragma once
// Small value types shared by the whole runtime.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct color {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(color, color) = default;
};

inline constexpr color white{255, 255, 255};
inline constexpr color black{0, 0, 0};

// "#RRGGBB"; nullopt when the text is not exactly that.
std::optional<color> parse_color(std::string_view text);
std::string to_hex(color c);

// Axis-aligned box, half-open: a point on the right or bottom edge is outside.
struct box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

}  // namespace rt
