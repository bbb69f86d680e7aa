/*
 * Replays a route on one session, saving the world and opening a new stretch at each frame where
 * the coin count falls, and gathers the frames, jumps and closest pass on the way. It then returns
 * to each saved state, plays randomly shifted copies of that stretch's pads and turns the takes
 * and deaths into expected attempts. The first pass must leave the level alive, or it throws
 * before any try is made. The tries share one random stream, so their order affects the result.
 */
#include "tools/route/figures.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/random.hpp"
#include "tools/route/lethal.hpp"
#include "tools/route/search.hpp"

namespace route {

namespace {

// Straight distance between the nearest edges; an axis on which the boxes overlap adds 0. Boxes 3
// pixels apart across and 4 down give 5.
double gap(const rt::box& a, const rt::box& b) {
    double dx = std::max({b.left - a.right, 0.0, a.left - b.right});
    double dy = std::max({b.top - a.bottom, 0.0, a.top - b.bottom});
    return std::hypot(dx, dy);
}

// One stretch of the route: from its first frame, the pads up to the frame its coin is taken (or
// the level is left).
struct stretch {
    zv::saved_game start;
    std::vector<pad> pads;
    std::size_t coins;  // left at its start
};

// The route's key changes and presses, each moved by up to `jitter` frames, as pads again.
std::vector<pad> jittered(const std::vector<pad>& pads, int jitter, int slack, rt::random& rng) {
    struct change {
        int frame;
        int dir;
    };
    std::vector<change> dirs;
    std::vector<int> jumps;
    int held = 0;
    int n = static_cast<int>(pads.size());
    for (int f = 0; f < n; ++f) {
        if (pads[f].dir != held) dirs.push_back({f, held = pads[f].dir});
        if (pads[f].jump) jumps.push_back(f);
    }
    // The clamp keeps a moved key inside the stretch's own frames: with n = 10, frame 9 moved by
    // +2 would be 11 and is held to 9.
    auto shift = [&](int f) { return std::clamp(f + rng.whole_range(-jitter, jitter), 0, n - 1); };
    for (auto& c : dirs) c.frame = c.frame == 0 ? 0 : shift(c.frame);  // what is held at the start stays held
    // Two changes can land on one frame. The stable sort keeps them in their old order, so the
    // later one decides the direction held from there.
    std::stable_sort(dirs.begin(), dirs.end(), [](const change& a, const change& b) { return a.frame < b.frame; });
    std::vector<pad> out(static_cast<std::size_t>(n + slack));
    std::size_t next = 0;
    held = pads.empty() ? 0 : 0;
    for (int f = 0; f < n + slack; ++f) {
        while (next < dirs.size() && dirs[next].frame == f) held = dirs[next++].dir;
        // In the slack frames the direction is let go, so the hero only coasts or falls there.
        out[f].dir = f < n ? held : 0;
    }
    // Presses moved onto the same frame merge into one jump.
    for (int j : jumps) out[shift(j)].jump = true;
    return out;
}

}  // namespace

figures measure(const session_options& so, const route_file& r, const figures_options& o) {
    session_options opts = so;
    opts.seed = r.seed;
    session s(opts);
    figures out;
    const std::vector<bool> lethal = lethal_kinds(s.world().kinds());
    const zv::game& g = s.game();

    std::vector<stretch> stretches;
    stretches.push_back({s.save(), {}, s.coins_left()});
    for (const pad& p : r.pads) {
        s.frame(p);
        stretches.back().pads.push_back(p);
        out.jumps += p.jump;
        if (s.dead()) throw std::runtime_error(r.scene + ": the hero dies on the route in frame " +
                                               std::to_string(s.last_frame()));
        if (const rt::entity* hit = s.world().first(*g.k.mascara_heroe_enemigos))
            if (auto hb = hit->bounds())
                for (const auto& e : s.world().entities())
                    if (e->alive() && lethal[e->kind().index])
                        if (auto b = e->bounds()) out.closest = std::min(out.closest.value_or(1e9), gap(*hb, *b));
        if (!s.in_level()) break;
        // Saved after the frame that took the coin, so the next stretch begins with the next pad
        // and its coin count is already the lower one.
        if (s.coins_left() < stretches.back().coins) stretches.push_back({s.save(), {}, s.coins_left()});
    }
    if (s.in_level()) throw std::runtime_error(r.scene + ": the route does not finish the level");
    out.frames = s.last_frame();
    if (stretches.back().pads.empty()) stretches.pop_back();

    rt::random rng(o.seed);
    double through = 1;
    for (const stretch& st : stretches) {
        int takes = 0, deaths = 0;
        for (int t = 0; t < o.trials; ++t) {
            std::vector<pad> pads = jittered(st.pads, o.jitter, o.slack, rng);
            s.restore(st.start);
            for (const pad& p : pads) {
                s.frame(p);
                // Death is looked at before the coin, so a frame with both counts as a death. A
                // try that runs out of pads counts as neither.
                if (s.dead()) {
                    ++deaths;
                    break;
                }
                if (!s.in_level() || s.coins_left() < st.coins) {
                    ++takes;
                    break;
                }
            }
        }
        // With 40 deaths and no take the factor is 0.5 / 40.5, which alone makes 81 attempts; with
        // 40 takes and no death it is exactly 1.
        through *= (takes + 0.5) / (takes + deaths + 0.5);
    }
    out.attempts = 1 / through;
    return out;
}

}  // namespace route
