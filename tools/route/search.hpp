#pragma once
// The search for a way through a level, in the game itself: from the level's start, it tries the
// player's inputs on the real world, every monster, shot, device and random draw moving as in play,
// going back to saved states of the world to try other inputs. A way counts only if the hero is
// never killed.
//
// The level is taken one stretch at a time: from where the last stretch ended, the nearest way to
// take some coin and come to stand again; after the last coin, a way to stay alive until the level
// clears (or, on the last level, to the goal). Within a stretch the search is best-first on the
// frames played plus an estimate of the frames to the nearest coin. Each try holds one action for
// a few frames: stand, run either way, each with or without a jump press, or wait a while. Two
// tries that leave the hero in the same place and motion, with the same coins and everything else
// that moves in about the same places, count as one. When a stretch finds no way, the one before
// it is searched again for another way to end.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/route/session.hpp"

namespace route {

struct search_options {
    int block = 3;                       // frames an action is held
    int wait = 15;                       // frames of the waiting action
    int max_waits = 8;                   // waits in a row
    double greed = 2;                    // weight of the estimate against the frames played
    std::size_t max_expansions = 150000; // per search of a stretch
    int retries = 3;                     // other ends tried for a stretch when the next finds no way
    std::size_t total_expansions = 2000000;
    std::size_t guide_nodes = 1500000;   // tries of the guide over the terrain alone, per stretch
    // Saved states of the world a stretch's search keeps at once before it saves only some: past
    // it, a try's world is made again from the nearest one saved (slower, the same result), and
    // one is saved only where it would otherwise be made again through max_replay tries. Bounds
    // the memory of long levels (a saved world of a factory level is about 30 KiB).
    std::size_t max_states = 25000;
    int max_replay = 8;
    std::ostream* log = nullptr;         // a line for each stretch searched
};

struct search_result {
    bool ok = false;
    std::vector<pad> pads;         // one for each frame from frame 1 on
    std::int64_t end_frame = 0;    // the frame at whose end the level was left
    std::string failure;           // why no way was found
    std::size_t expansions = 0;    // tries expanded, over every stretch
    std::size_t stretches = 0;     // stretches searched, again ones included
    std::size_t most_states = 0;   // saved states of the world held at once, at the most
};

// Searches from the session's current state (a fresh session: the level's start). Leaves the
// session wherever the search left it.
search_result find_route(session& s, const search_options& o = {});

// Plays pads from the level's start of a fresh session. The result tells whether the level was
// left cleared (the map or the ending opened) with no death on the way.
struct replay_result {
    bool cleared = false;
    bool died = false;
    std::int64_t end_frame = 0;       // the frame the level was left in, or the last played
    std::int64_t death_frame = -1;
};
replay_result replay(session& s, const std::vector<pad>& pads, int extra_frames = 0);

}  // namespace route
