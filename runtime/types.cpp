/*
 * Converts colours between "#RRGGBB" text and three bytes; digits of either case are read, but
 * upper case is written.
 */
#include "runtime/types.hpp"

#include <cstdio>

namespace rt {

std::optional<color> parse_color(std::string_view t) {
    if (t.size() != 7 || t[0] != '#') return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = hex(t[1 + i])) < 0) return std::nullopt;
    // Two digits make one byte: "1A" gives 1 * 16 + 10 = 26.
    return color{static_cast<std::uint8_t>(v[0] * 16 + v[1]), static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                 static_cast<std::uint8_t>(v[4] * 16 + v[5])};
}

std::string to_hex(color c) {
    // Seven characters and the terminating null.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

}  // namespace rt
