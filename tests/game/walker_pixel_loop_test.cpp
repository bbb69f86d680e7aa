// The walkers' pixel loop two ways: stepped one pixel and one overlap test at a time, as the
// design words it, and as the walker update runs it, finding the first floor or ceiling along
// the whole path at once. On random terrain, from random starts and speeds, rising and falling,
// slow and after hours of falling, they must leave every walker in the same place to the bit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/enemies/walker.hpp"
#include "game/rules.hpp"
#include "runtime/random.hpp"
#include "tests/game/game_world.hpp"

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// Every kind whose update has the pixel loop, for their different shapes.
const std::vector<std::string> looping_kinds{"enemigo_1", "enemigo_2", "enemigo_3", "enemigo_4", "enemigo_6",
                                             "enemigo_8", "enemigo_12", "enemigo_sierra", "enemigo_prehistorico_2",
                                             "enemigo_barril"};

// Terrain blocks of every kind the loop tests (and rock, which a fall passes into), stretched
// and squeezed, thick in a band of the scene and a few far below it. `blocks` below the
// broad phase's plain-scan limit tests the scan, above it the grid.
rt::scene_data random_terrain(rt::random& rng, int blocks) {
    static constexpr const char* kinds[] = {"solidos", "roca", "jumpthru"};
    static constexpr double scales[] = {0.125, 0.25, 0.5, 1, 1, 2, 3, 8, 20};
    rt::scene_data s;
    s.name = "terrain";
    for (int i = 0; i < blocks; ++i) {
        rt::placed_entity p;
        p.kind = kinds[rng.whole(2)];
        p.x = rng.range(150, 450);
        p.y = rng.unit() < 0.1 ? rng.range(1000, 180000) : rng.range(-300, 900);
        p.xscale = scales[rng.whole(8)];
        p.yscale = scales[rng.whole(8)];
        s.entities.push_back(p);
    }
    return s;
}

double random_speed(rt::random& rng) {
    if (rng.unit() < 0.003) return rng.range(172800, 173000);  // an hour of falling
    switch (rng.whole(5)) {
        case 0: return rng.range(-0.6, 0.6);                 // around nothing, and 0.5 itself
        case 1: return rng.whole_range(-30, 30) + 0.5;         // halves, as a jump's -11.5
        case 2: return rng.range(-14, 30);                    // a jump, a fall
        case 3: return rng.range(500, 3000);                  // a long fall
        default: return rng.whole(1) ? 0.0 : -rng.range(20, 400);
    }
}

TEST(walker_pixel_loop, puts_the_walker_where_single_pixel_steps_put_it) {
    std::vector<std::string> mismatches;
    int stopped = 0, went_all_the_way = 0;
    for (int fixture = 0; fixture < 16; ++fixture) {
        zt::game_world t;
        rt::random rng(4000 + fixture);
        t.w->add_scene(random_terrain(rng, fixture % 2 ? 20 : 160));
        t.w->start("terrain");
        for (const std::string& kind : looping_kinds) {
            auto& w = rt::world::as<zv::walker>(t.make(kind, rng.range(150, 450), rng.range(-300, 900)));
            if (rng.whole(1)) w.head(-w.hspeed);
            for (int round = 0; round < 30; ++round) {
                const double x = w.x, y = w.y, v = random_speed(rng), g = rng.whole(1) ? 0.8 : 0.0;
                w.vspeed = v;
                w.gravity = g;
                zv::pixel_loop_one_step_at_a_time(*t.g, w);
                const double ly = w.y, lv = w.vspeed, lg = w.gravity;
                w.y = y;
                w.vspeed = v;
                w.gravity = g;
                zv::pixel_loop(*t.g, w);
                if (w.y != ly || w.vspeed != lv || w.gravity != lg) {
                    std::ostringstream o;
                    o.precision(17);
                    o << kind << " at (" << x << ", " << y << ") facing " << w.facing() << " with v " << v << ", g "
                      << g << ": one pixel at a time to y " << ly << " v " << lv << " g " << lg << ", at once to y "
                      << w.y << " v " << w.vspeed << " g " << w.gravity << " (fixture " << fixture << ")";
                    if (mismatches.size() < 5) mismatches.push_back(o.str());
                }
                const double moved = std::fabs(ly - y);
                if (moved < zv::pixel_steps(v) || lv != v) ++stopped;
                else if (moved > 0) ++went_all_the_way;
                // On from where it got to, or from somewhere else.
                w.y = rng.unit() < 0.3 ? rng.range(-300, 900) : ly;
                if (rng.unit() < 0.3) w.x = rng.range(150, 450);
            }
        }
    }
    EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
    // Both outcomes were tried: loops stopped by terrain and loops that went their whole way.
    EXPECT_GT(stopped, 0);
    EXPECT_GT(went_all_the_way, 0);
}

}  // namespace
