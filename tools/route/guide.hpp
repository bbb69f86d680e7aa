#pragma once
// A guide for the route search: a way to the nearest coin over the terrain alone, found with the
// hero's own update (the game's code, in a world that holds only the terrain and the hero), so
// that a try costs a microsecond instead of a frame of the whole game. Fixed hazards (lava) kill
// here too; monsters and devices are not there. The search then plays the guide's way in the
// real world: where nothing else gets in the way it holds as it is, and where something does, the
// search looks for its own way with the guide as its estimate.
#include <optional>
#include <vector>

#include "tools/route/session.hpp"

namespace route {

struct guide_path {
    std::vector<pad> pads;         // frame by frame
    std::vector<rt::box> hit_box;  // where the hero's hit box is after each frame
};

// From the session's current state to the first touch of a coin (or, with no coin left, of the
// goal), and on until the hero stands somewhere; nothing when there is no such way within its
// limits.
std::optional<guide_path> plan_guide(const session& s, int block, std::size_t max_nodes);

}  // namespace route
