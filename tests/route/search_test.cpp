// The route search on small fixture maps: it finds a way the game itself then plays to the end
// with no death, over terrain and lava and past a monster that moves; it says so when a coin is
// out of reach; and the clumsy player, played through the hero's own code with other numbers,
// needs more room than the hero.
#include <gtest/gtest.h>

#include "tests/game/scenario.hpp"
#include "tools/route/figures.hpp"
#include "tools/route/script.hpp"
#include "tools/route/search.hpp"
#include "tools/route/session.hpp"

namespace {

using scenario::fixture_map;
namespace fs = std::filesystem;

constexpr double floor_top = 480;  // the top of the floor every fixture stands on

route::session_options on(const fs::path& map, std::uint64_t seed = 7) {
    route::session_options o;
    o.data = ZARVIO_DATA_DIR;
    o.scene_file = map;
    o.seed = seed;
    return o;
}

// Two side walls and the hero standing at x 80; a floor all along, or one with a lava pit from
// x 320 to 448.
fixture_map room(bool pit = false) {
    fixture_map m;
    m.level(80, floor_top).wall(0, 0, 32, floor_top).wall(896, 0, 32, floor_top);
    if (!pit) return m.wall(0, floor_top, 928, 32);
    return m.wall(0, floor_top, 320, 32).rect("enemigo_lava", 320, floor_top, 128, 32).wall(448, floor_top, 480, 32);
}

// Plays the pads on a fresh session.
route::replay_result play(const route::session_options& o, const std::vector<route::pad>& pads) {
    route::session s(o);
    return route::replay(s, pads);
}

class route_search : public ::testing::Test {
protected:
    fs::path dir = scenario::temp_dir();
};

TEST_F(route_search, finds_a_way_up_steps_and_ledges_that_the_game_then_plays_to_the_clear) {
    // A coin on the floor, one on a step, one on a ledge that takes both jumps.
    fs::path map = room()
                       .wall(300, 416, 96, 64)
                       .wall(560, 256, 128, 32)
                       .coin(200, 456)
                       .coin(348, 392)
                       .coin(624, 232)
                       .write(dir, "steps");
    route::session s(on(map));
    route::search_result r = route::find_route(s);
    ASSERT_TRUE(r.ok) << r.failure;
    route::replay_result p = play(on(map), r.pads);
    EXPECT_TRUE(p.cleared);
    EXPECT_FALSE(p.died);
    EXPECT_EQ(p.end_frame, r.end_frame);

    // Written as an input script and read back, the route is the same.
    route::route_file f{"steps", 7, r.end_frame, r.pads};
    fs::path file = dir / "steps.txt";
    std::ofstream(file) << route::write_route(f);
    route::route_file back = route::read_route(file);
    EXPECT_EQ(back.seed, 7u);
    EXPECT_EQ(back.end_frame, r.end_frame);
    EXPECT_EQ(back.pads, r.pads);
}

TEST_F(route_search, jumps_the_lava_on_the_way) {
    fs::path map = room(true).coin(600, 456).write(dir, "lava");
    route::session s(on(map));
    route::search_result r = route::find_route(s);
    ASSERT_TRUE(r.ok) << r.failure;
    route::replay_result p = play(on(map), r.pads);
    EXPECT_TRUE(p.cleared);
    EXPECT_FALSE(p.died);
    // The way runs over the pit: the hero was never put down into it, so a jump was needed.
    int jumps = 0;
    for (const auto& pad : r.pads) jumps += pad.jump;
    EXPECT_GT(jumps, 0);
}

TEST_F(route_search, says_where_it_is_stuck_when_a_coin_is_out_of_reach) {
    // The second coin is walled in.
    fs::path map = room().coin(200, 456).wall(560, 300, 128, 32).wall(560, 396, 128, 32).wall(560, 300, 32, 128)
                       .wall(656, 300, 32, 128).coin(624, 364).write(dir, "walled");
    route::session s(on(map));
    route::search_options o;
    o.max_expansions = 1500;
    o.guide_nodes = 20000;
    o.retries = 1;
    route::search_result r = route::find_route(s, o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.failure.find("1 coin(s) left (624, 364)"), std::string::npos) << r.failure;
}

TEST_F(route_search, the_clumsy_player_needs_more_room_than_the_hero) {
    // A coin on a ledge, its top this far above the floor: the hero's two jumps rise 294 pixels,
    // the clumsy player's 252.
    struct ledge {
        double rise;
        bool clumsy_gets_there;
    };
    for (const ledge& l : {ledge{224, true}, ledge{256, false}}) {
        SCOPED_TRACE("a ledge " + std::to_string(int(l.rise)) + " pixels up");
        fs::path map = room().wall(500, floor_top - l.rise, 160, 32).coin(580, floor_top - l.rise - 24).write(dir, "ledge");
        {
            route::session s(on(map));
            route::search_result r = route::find_route(s);
            EXPECT_TRUE(r.ok) << r.failure;
        }
        route::session_options clumsy = on(map);
        clumsy.clumsy = true;
        route::session s(clumsy);
        EXPECT_EQ(s.hero()->moves.jump_speed, route::clumsy_numbers::jump_speed);
        route::search_options o;
        o.max_expansions = 4000;
        o.guide_nodes = 40000;
        route::search_result r = route::find_route(s, o);
        EXPECT_EQ(r.ok, l.clumsy_gets_there) << r.failure;
        if (r.ok) {
            route::session again(clumsy);
            route::replay_result p = route::replay(again, r.pads);
            EXPECT_TRUE(p.cleared && !p.died);
        }
    }
}

// A walker patrols the floor between the hero and the coin. A way found with the walker frozen
// where it starts dies in the real game, where it walks; the search's own way, found with it
// walking, does not.
TEST_F(route_search, gets_past_a_monster_that_moves_where_a_way_found_with_it_frozen_dies) {
    const double walker_y = floor_top - 12;  // its feet on the floor
    fs::path map = room()
                       .at("punto_de_control_7", 280, walker_y)
                       .at("punto_de_control_7", 600, walker_y)
                       .at("enemigo_7", 440, walker_y)
                       .coin(800, 456)
                       .write(dir, "walker");
    const route::session_options o = on(map, 2);  // the walker sets off towards the hero

    std::vector<route::pad> frozen_way;
    {
        route::session s(o);
        s.world().each(s.world().kind("enemigo_7"), [](rt::entity& e) { e.hspeed = 0; });
        route::search_result r = route::find_route(s);
        ASSERT_TRUE(r.ok) << r.failure;
        frozen_way = r.pads;
    }
    route::replay_result frozen = play(o, frozen_way);
    EXPECT_TRUE(frozen.died) << "the fixture does not show the walker's motion: a way found with it frozen holds";

    route::session s(o);
    route::search_result r = route::find_route(s);
    ASSERT_TRUE(r.ok) << r.failure;
    // The way over the terrain alone runs into the walker: the search played tries of its own.
    EXPECT_GT(r.expansions, 0u);
    route::replay_result p = play(o, r.pads);
    EXPECT_TRUE(p.cleared);
    EXPECT_FALSE(p.died);
}

// Past the bound on saved states, a try's world is made again from the nearest one saved: held
// strictly to its bound, or saving one every few tries, the search finds the very way it finds
// with room for all, and holds no more than it may.
TEST_F(route_search, holds_no_more_saved_states_than_its_bound_and_finds_the_same_way) {
    fs::path map = room()
                       .at("punto_de_control_7", 280, floor_top - 12)
                       .at("punto_de_control_7", 600, floor_top - 12)
                       .at("enemigo_7", 440, floor_top - 12)
                       .coin(800, 456)
                       .wall(560, 256, 128, 32)
                       .coin(624, 232)
                       .write(dir, "bounded");
    const route::session_options so = on(map, 2);
    route::session free_session(so);
    route::search_result all = route::find_route(free_session);
    ASSERT_TRUE(all.ok) << all.failure;
    constexpr std::size_t bound = 3;
    ASSERT_GT(all.most_states, 4 * bound) << "the fixture never holds many more states than the bound";

    struct bounded_case {
        int max_replay;
        std::size_t most_allowed;
    };
    for (const bounded_case& c : {bounded_case{1000000, bound}, bounded_case{2, all.most_states - 1}}) {
        SCOPED_TRACE("a state saved at least every " + std::to_string(c.max_replay) + " tries");
        route::session s(so);
        route::search_options o;
        o.max_states = bound;
        o.max_replay = c.max_replay;
        route::search_result r = route::find_route(s, o);
        ASSERT_TRUE(r.ok) << r.failure;
        EXPECT_LE(r.most_states, c.most_allowed);
        EXPECT_EQ(r.expansions, all.expansions);
        EXPECT_EQ(r.pads, all.pads);
        route::replay_result p = play(so, r.pads);
        EXPECT_TRUE(p.cleared && !p.died);
    }
}

TEST_F(route_search, figures_of_a_route) {
    fs::path map = room(true).coin(600, 456).write(dir, "figures");
    route::session s(on(map));
    route::search_result r = route::find_route(s);
    ASSERT_TRUE(r.ok) << r.failure;
    route::figures f = route::measure(on(map), {"figures", 7, r.end_frame, r.pads});
    EXPECT_EQ(f.frames, r.end_frame);
    int jumps = 0;
    for (const auto& pad : r.pads) jumps += pad.jump;
    EXPECT_EQ(f.jumps, jumps);
    // The lava is the only lethal thing: the hero passes over it, closer than the room is wide.
    ASSERT_TRUE(f.closest.has_value());
    EXPECT_GE(*f.closest, 0);
    EXPECT_LT(*f.closest, 100);
    EXPECT_GE(f.attempts, 1);
}

}  // namespace
