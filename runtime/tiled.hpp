#pragma once
// Scenes are Tiled JSON maps (.tmj). Terrain is a tile layer whose tiles carry their kind (the
// tile's class) and the frame of that kind's sprite; every other entity is an object whose
// class is its kind. docs/levels.md gives the whole convention.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "runtime/kind.hpp"
#include "runtime/scene_data.hpp"
#include "runtime/sprite.hpp"

namespace rt {

// A scene file that cannot be used; the message names the file and, where it can, the object.
class scene_error final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a map. Kinds are checked against the registry; sizes of rectangle and tile objects are
// turned into scales of the kind's sprite. Throws scene_error.
scene_data load_tiled_scene(const std::filesystem::path& file, const kind_registry& kinds, const sprite_bank& sprites);

}  // namespace rt
