#pragma once
// Checks the shipped scenes before anyone plays them: every file loads, every kind it names is
// known, and each level has what a level needs.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/kind.hpp"
#include "runtime/scene_data.hpp"
#include "runtime/sprite.hpp"

namespace zv {

// Problems of one loaded scene, each naming the file (and the object where there is one).
std::vector<std::string> check_scene(const rt::scene_data& s);
// Loads and checks data/scenes/*.tmj and data/levels/*.tmj; prints one line per problem on
// `err` and a summary on `out`. True when all is well.
bool check_shipped_scenes(const std::filesystem::path& data, const rt::kind_registry& kinds,
                          const rt::sprite_bank& sprites, std::ostream& out, std::ostream& err);

}  // namespace zv
