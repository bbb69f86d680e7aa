#pragma once
// The facts about a sprite that the simulation needs. They come from data/sprites/sprites.json,
// which headless runs read too; the pictures themselves belong to the drawing side.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "runtime/types.hpp"

namespace rt {

struct sprite_info {
    std::string name;
    std::string image;      // PNG sheet, relative to the manifest's folder
    int frame_width = 0;    // pixels
    int frame_height = 0;
    int frames = 1;
    int columns = 0;        // frames per row of the sheet; 0 = all in one row
    double origin_x = 0;    // pixels from the frame's top-left corner
    double origin_y = 0;
    box bbox;               // collision box in frame pixels, right and bottom exclusive
    double speed = 0;       // default animation speed, frames per game frame
};

class sprite_bank {
public:
    // Reads a manifest. Throws std::runtime_error naming the file and the sprite on bad data.
    static sprite_bank load(const std::filesystem::path& manifest);

    const sprite_info* find(std::string_view name) const;
    const sprite_info& get(std::string_view name) const;  // throws when unknown
    const std::filesystem::path& folder() const { return folder_; }
    template <class F> void each(F&& f) const {
        for (const auto& [name, s] : sprites_) f(s);
    }
    void add(sprite_info s);  // for tests and tools

private:
    std::filesystem::path folder_;
    std::unordered_map<std::string, sprite_info> sprites_;
};

}  // namespace rt
