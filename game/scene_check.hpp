#pragma once
// Checks scenes before anyone plays them: every file loads, every kind it names is known, each
// level has what a level needs, and nothing is placed where it cannot work.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/kind.hpp"
#include "runtime/scene_data.hpp"
#include "runtime/sprite.hpp"
#include "runtime/types.hpp"

namespace zv {

// A loaded scene as the placement rules see it: what stands where, before anything runs.
struct placement_view {
    const rt::scene_data& scene;
    const rt::kind_registry& kinds;
    const rt::sprite_bank& sprites;

    // The collision box of a placed entity as it is created (its kind's sprite, or the sprite
    // its placement values give it), or nothing for a kind without a sprite.
    std::optional<rt::box> box_of(const rt::placed_entity& p) const;
    // The same box with the entity moved to (x, y).
    std::optional<rt::box> box_at(const rt::placed_entity& p, double x, double y) const;
    // Does any placed entity of the kind (or its children) have a box overlapping b?
    bool any_overlaps(const std::string& kind, const rt::box& b) const;
};

// What a level needs (one hero, one set-up, coins, the goal in the last): for room1 ... room46
// only. A map being made may lack these and still be played, with warnings.
std::vector<std::string> check_level(const rt::scene_data& s);
// Placements that cannot work, in any scene; such a scene is never played.
std::vector<std::string> check_placements(const placement_view& v);
// Both, as the shipped scenes must pass them.
std::vector<std::string> check_scene(const placement_view& v);

// Loads and checks data/scenes/*.tmj and data/levels/*.tmj; prints one line per problem on
// `err` and a summary on `out`. True when all is well.
bool check_shipped_scenes(const std::filesystem::path& data, const rt::kind_registry& kinds,
                          const rt::sprite_bank& sprites, std::ostream& out, std::ostream& err);

// The rules of each subsystem, each adding one line per problem, naming the object.
void check_enemy_placements(const placement_view& v, std::vector<std::string>& problems);
void check_device_placements(const placement_view& v, std::vector<std::string>& problems);

}  // namespace zv
