#pragma once
// Collision boxes as the sprite manifest gives them, for tests that check where a touch begins.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace scenario {

struct area {
    double left, top, right, bottom;  // half-open, as the game's boxes
    bool overlaps(const area& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    // From the box to a point; 0 inside.
    double distance_to(double px, double py) const {
        double dx = std::max({left - px, 0.0, px - right});
        double dy = std::max({top - py, 0.0, py - bottom});
        return std::hypot(dx, dy);
    }
};

struct sprite_box {
    double left, top, right, bottom, origin_x, origin_y;

    // The box of an entity of this sprite at (x, y), unscaled.
    area at(double x, double y) const {
        return {x + left - origin_x, y + top - origin_y, x + right - origin_x, y + bottom - origin_y};
    }
};

inline sprite_box manifest_box(const std::string& sprite) {
    std::ifstream in(std::filesystem::path(ZARVIO_DATA_DIR) / "sprites" / "sprites.json");
    auto s = nlohmann::json::parse(in).at("sprites").at(sprite);
    return {s["bbox"][0], s["bbox"][1], s["bbox"][2], s["bbox"][3], s["origin"][0], s["origin"][1]};
}

inline double manifest_speed(const std::string& sprite) {
    std::ifstream in(std::filesystem::path(ZARVIO_DATA_DIR) / "sprites" / "sprites.json");
    return nlohmann::json::parse(in).at("sprites").at(sprite).at("speed");
}

}  // namespace scenario
