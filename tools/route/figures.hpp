#pragma once
// How hard a level is, told from its route: how long it takes, how many jumps, how close it passes
// to what kills, and how many attempts a clumsy player would need to finish it.
//
// The clumsy player plays the route one stretch at a time (from one coin to the next), each key
// pressed or let go up to `jitter` frames early or late at random. A try of a stretch either takes
// its coin, or misses it (the player tries that stretch again), or dies. With s takes and d deaths
// in `trials` tries, the player gets through the stretch without dying with odds (s + 1/2) / (s +
// d + 1/2) (the half keeps a stretch that no try took from counting as certain death, or as
// safe); the level needs every stretch, so the expected attempts are one over the product.
#include <cstdint>
#include <optional>

#include "tools/route/script.hpp"
#include "tools/route/session.hpp"

namespace route {

struct figures_options {
    int trials = 40;   // tries of each stretch
    int jitter = 2;    // frames a key can come early or late
    int slack = 20;    // frames a try may take beyond the route's own to take its coin
    std::uint64_t seed = 1;  // of the clumsy player's errors
};

struct figures {
    std::int64_t frames = 0;   // from the level's first frame to the frame it is left
    int jumps = 0;
    std::optional<double> closest;  // pixels between the hit box and the nearest lethal thing
    double attempts = 1;
};

// Plays the route on a fresh session made with `so` (its seed is the route's).
figures measure(const session_options& so, const route_file& r, const figures_options& o = {});

}  // namespace route
