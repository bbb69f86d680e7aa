// The ground walkers on small fixture maps, frame by frame: each behaviour as one table over the
// kinds that have it, and over those that lack it where the lack is what the design says.
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

constexpr double floor_y = 400;  // top of the fixture floors
constexpr double scene_w = 910;

// A walker's collision box about its position, from the manifest the game reads. Walkers' boxes
// lie evenly about the centre, so the facing does not change them.
struct shape {
    double left, top, right, bottom, frame_width;
};

shape shape_of(const std::string& kind) {
    static std::map<std::string, shape> known;
    if (auto it = known.find(kind); it != known.end()) return it->second;
    std::ifstream in(fs::path(ZARVIO_DATA_DIR) / "sprites" / "sprites.json");
    const json s = json::parse(in)["sprites"]["spr_" + kind];
    const double ox = s["origin"][0], oy = s["origin"][1];
    const auto& b = s["bbox"];
    shape out{b[0].get<double>() - ox, b[1].get<double>() - oy, b[2].get<double>() - ox, b[3].get<double>() - oy,
              s["frame_width"].get<double>()};
    return known[kind] = out;
}

// Where a walker stands with its feet `above` pixels over a floor whose top is at floor_top.
double standing_y(const std::string& kind, double floor_top, double above = 0) {
    return floor_top - above - shape_of(kind).bottom;
}

// A walker as the watch saw it at the end of each frame.
using track = std::map<long long, json>;

// Every watched entity of `kind`, by its id.
std::map<long long, track> tracks(const result& r, const std::string& kind) {
    std::map<long long, track> out;
    for (const auto& e : r.trace)
        if (e["event"] == "watch" && e["kind"] == kind) out[e["id"].get<long long>()][e["frame"].get<long long>()] = e;
    return out;
}
track only_track(const result& r, const std::string& kind) {
    auto all = tracks(r, kind);
    EXPECT_EQ(all.size(), 1u) << kind;
    return all.empty() ? track{} : all.begin()->second;
}

double num(const json& e, const char* k) { return e[k].get<double>(); }
bool flag(const json& e, const char* k) { return e["vars"][k].get<bool>(); }

// The frames in which h changed sign.
std::vector<long long> reversals(const track& t) {
    std::vector<long long> out;
    double last = 0;
    for (const auto& [f, e] : t) {
        double h = num(e, "hspeed");
        if (last != 0 && (h > 0) != (last > 0)) out.push_back(f);
        last = h;
    }
    return out;
}

result go(fixture_map& m, const std::string& kind, long long frames, long long seed = 7) {
    auto dir = temp_dir();
    m.at("init_level", 0, 0);
    result r = run(dir).scene_file(m.write(dir, "walkers")).watch(kind).seed(seed).frames(frames).go();
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
}

// Kinds by the steps they have.
const std::vector<std::string> pushed_back{"enemigo_1", "enemigo_2",  "enemigo_3",  "enemigo_4",
                                           "enemigo_6", "enemigo_8", "enemigo_12", "enemigo_prehistorico_2"};
const std::vector<std::string> through_walls{"enemigo_sierra", "enemigo_gallina", "enemigo_tortuguita", "enemigo_egipcio",
                                             "enemigo_zombie", "enemigo_rata",    "enemigo_7",          "enemigo_barril"};
const std::set<std::string> keeps_height{"enemigo_egipcio", "enemigo_zombie", "enemigo_rata", "enemigo_7"};
const std::set<std::string> no_edges{"enemigo_gallina", "enemigo_tortuguita", "enemigo_egipcio",
                                     "enemigo_zombie",  "enemigo_rata",       "enemigo_7"};

std::vector<std::string> all_walkers() {
    std::vector<std::string> out = pushed_back;
    out.insert(out.end(), through_walls.begin(), through_walls.end());
    return out;
}

std::string param_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// ---- walls

class at_a_wall : public ::testing::TestWithParam<std::string> {};

// Between two walls on a floor: the kinds with push-back turn at each wall and never get more
// than a step into it; the others walk through.
TEST_P(at_a_wall, turns_if_its_kind_tests_walls_and_passes_through_if_not) {
    const std::string kind = GetParam();
    const bool turns = std::find(pushed_back.begin(), pushed_back.end(), kind) != pushed_back.end();
    const double left_wall = 300, right_wall = 600;  // the inner faces
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112).wall(left_wall - 32, floor_y - 150, 32, 150).wall(right_wall, floor_y - 150, 32, 150);
    m.at(kind, 450, standing_y(kind, floor_y));
    result r = go(m, kind, 600);
    track t = only_track(r, kind);
    ASSERT_FALSE(t.empty());
    const shape s = shape_of(kind);
    auto turns_at = reversals(t);
    if (turns) {
        EXPECT_GE(turns_at.size(), 2u);
        for (const auto& [f, e] : t) {
            const double x = num(e, "x"), step = std::fabs(num(e, "hspeed"));
            const double into = std::max(0.0, step - 3);  // a step is at most this much past the probe
            EXPECT_GE(x + s.left, left_wall - into) << kind << " in frame " << f;
            EXPECT_LE(x + s.right, right_wall + into) << kind << " in frame " << f;
        }
        for (long long f : turns_at) {
            const double x = num(t.at(f), "x");
            const double margin = 3 + 3 * std::fabs(num(t.at(f), "hspeed"));
            const bool near_a_wall = x + s.left < left_wall + margin || x + s.right > right_wall - margin;
            EXPECT_TRUE(near_a_wall) << kind << " turned at x " << x << " in frame " << f;
        }
    } else {
        bool crossed = false;
        for (const auto& [f, e] : t) {
            const double x = num(e, "x");
            crossed = crossed || x + s.right < left_wall - 32 || x + s.left > right_wall + 32;
        }
        EXPECT_TRUE(crossed) << kind << " never came out through a wall";
        // It turned, if at all, only at a scene edge.
        for (long long f : turns_at) {
            const double x = num(t.at(f), "x");
            EXPECT_TRUE(x < 40 || x > scene_w - 40) << kind << " turned at x " << x << " in frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(walkers, at_a_wall, ::testing::ValuesIn(all_walkers()), param_name);

// ---- the scene's side edges

class at_a_scene_edge : public ::testing::TestWithParam<std::string> {};

// On a floor the width of the scene: the kinds with push-back, a final flip or a first bounce
// turn with their front at an edge; the others walk out of the scene.
TEST_P(at_a_scene_edge, turns_if_its_kind_tests_edges_and_walks_off_if_not) {
    const std::string kind = GetParam();
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112);
    m.at(kind, 455, standing_y(kind, floor_y));
    result r = go(m, kind, 700);
    track t = only_track(r, kind);
    ASSERT_FALSE(t.empty());
    const double half = shape_of(kind).frame_width / 2;
    auto turns_at = reversals(t);
    if (!no_edges.contains(kind)) {
        EXPECT_GE(turns_at.size(), 1u) << kind;
        for (const auto& [f, e] : t) {
            const double x = num(e, "x"), step = std::fabs(num(e, "hspeed"));
            EXPECT_GE(x - half, -2 * step) << kind << " in frame " << f;
            EXPECT_LE(x + half, scene_w + 2 * step) << kind << " in frame " << f;
        }
        for (long long f : turns_at) {
            const double x = num(t.at(f), "x"), step = std::fabs(num(t.at(f), "hspeed"));
            EXPECT_TRUE(x - half < 2 * step || x + half > scene_w - 2 * step)
                << kind << " turned at x " << x << " in frame " << f;
        }
    } else {
        EXPECT_TRUE(turns_at.empty()) << kind;
        const double x = num(t.rbegin()->second, "x");
        EXPECT_TRUE(x < -half || x > scene_w + half) << kind << " is still in the scene at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(walkers, at_a_scene_edge, ::testing::ValuesIn(all_walkers()), param_name);

// ---- the turn and reverse rules at control points

struct marker_case {
    std::string kind, marker;
};

class at_its_control_point : public ::testing::TestWithParam<marker_case> {};

// Between two of its markers on a floor: it turns in the frame it first overlaps one, holds the
// latch while it overlaps it, and lets it go once off it.
TEST_P(at_its_control_point, turns_once_a_visit) {
    const marker_case& c = GetParam();
    const double left_marker = 250, right_marker = 650;
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112);
    m.at(c.marker, left_marker, floor_y - 8).at(c.marker, right_marker, floor_y - 8);
    m.at(c.kind, 450, standing_y(c.kind, floor_y));
    result r = go(m, c.kind, 500);
    track t = only_track(r, c.kind);
    ASSERT_FALSE(t.empty());
    const shape s = shape_of(c.kind);
    auto on_marker = [&](const json& e) {
        const double x = num(e, "x");
        return (x + s.left < left_marker + 8 && x + s.right > left_marker - 8) ||
               (x + s.left < right_marker + 8 && x + s.right > right_marker - 8);
    };
    auto turns_at = reversals(t);
    EXPECT_GE(turns_at.size(), 2u) << c.kind;
    for (long long f : turns_at) {
        EXPECT_TRUE(on_marker(t.at(f))) << c.kind << " turned off its markers in frame " << f;
        EXPECT_FALSE(on_marker(t.at(f - 1))) << c.kind << " turned in frame " << f << ", not at the first touch";
        if (c.kind != "enemigo_7") {
            EXPECT_TRUE(flag(t.at(f), "tocando")) << f;
        }
    }
    for (const auto& [f, e] : t) {
        const double x = num(e, "x");
        EXPECT_TRUE(x > left_marker - 30 && x < right_marker + 30) << c.kind << " got past a marker in frame " << f;
        // The latch is let go by the first update off the marker, so a frame after it is left.
        if (c.kind != "enemigo_7" && t.contains(f - 1) && !on_marker(t.at(f - 1)) && !on_marker(e)) {
            EXPECT_FALSE(flag(e, "tocando")) << c.kind << " kept its latch off the markers in frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    walkers, at_its_control_point,
    ::testing::Values(marker_case{"enemigo_2", "punto_de_control_2"}, marker_case{"enemigo_12", "punto_de_control_2"},
                      marker_case{"enemigo_sierra", "punto_de_control_2"},
                      marker_case{"enemigo_gallina", "punto_de_control_2"},
                      marker_case{"enemigo_tortuguita", "punto_de_control_2"},
                      marker_case{"enemigo_egipcio", "punto_de_control_2"},
                      marker_case{"enemigo_zombie", "punto_de_control_2"}, marker_case{"enemigo_rata", "punto_de_control_2"},
                      marker_case{"enemigo_barril", "punto_de_control_2"}, marker_case{"enemigo_7", "punto_de_control_7"}),
    [](const auto& info) { return info.param.kind; });

class into_a_wide_control_point : public ::testing::TestWithParam<std::string> {};

// Dropped through a wide punto_de_control_2 onto the floor inside it: a walker with the guard
// does not turn while it falls, then turns once on the floor and walks out; enemigo_2, which has
// no guard, turns at once in mid-air; the latch keeps either from turning again inside it.
TEST_P(into_a_wide_control_point, turns_once_on_the_floor_or_at_once_without_a_guard) {
    const std::string kind = GetParam();
    const double left = 400, right = 496;
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112).rect("punto_de_control_2", left, floor_y - 64, right - left, 64);
    // The barrel rolls right from the start, and fast: it starts near the marker's left side.
    m.at(kind, kind == "enemigo_barril" ? left + 12 : 448, standing_y(kind, floor_y, 100));
    result r = go(m, kind, 90);
    track t = only_track(r, kind);
    ASSERT_FALSE(t.empty());
    const shape s = shape_of(kind);
    std::vector<long long> inside;
    for (long long f : reversals(t)) {
        const double x = num(t.at(f), "x");
        if (x + s.right > left && x + s.left < right) inside.push_back(f);
    }
    ASSERT_EQ(inside.size(), 1u) << kind;
    const json& turned = t.at(inside[0]);
    EXPECT_TRUE(flag(turned, "tocando"));
    const bool on_the_floor = num(turned, "vspeed") == 0 && num(turned, "y") + s.bottom > floor_y - 1;
    EXPECT_EQ(on_the_floor, kind != "enemigo_2") << kind << " turned in frame " << inside[0];
    const double x = num(t.rbegin()->second, "x");
    EXPECT_TRUE(x + s.left > right || x + s.right < left) << kind << " is still in the marker at x " << x;
}

INSTANTIATE_TEST_SUITE_P(walkers, into_a_wide_control_point,
                         ::testing::Values("enemigo_2", "enemigo_12", "enemigo_sierra", "enemigo_gallina",
                                           "enemigo_tortuguita", "enemigo_barril"),
                         param_name);

// A marker of another kind is nothing to a walker.
TEST(walkers, pass_the_markers_of_other_kinds) {
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112);
    for (double x : {250.0, 650.0}) m.at("punto_de_control_1", x, floor_y - 8).at("punto_de_control_7", x, floor_y - 24);
    m.at("enemigo_12", 450, standing_y("enemigo_12", floor_y));
    result r = go(m, "enemigo_12", 120);  // past a marker, short of the scene's edge
    track t = only_track(r, "enemigo_12");
    EXPECT_TRUE(reversals(t).empty());
    for (const auto& [f, e] : t) EXPECT_FALSE(flag(e, "tocando")) << f;
}

// enemigo_7 reverses in every frame it touches a punto_de_control_7: at two markers in one place
// it reverses twice, and goes on; at a single one it turns back.
TEST(walkers, enemigo_7_reverses_twice_on_two_markers_and_so_goes_on) {
    fixture_map m;
    const double y = 300;
    for (double x : {300.0, 600.0}) m.at("punto_de_control_7", x, y).at("punto_de_control_7", x, y);
    m.at("punto_de_control_7", 150, y).at("punto_de_control_7", 750, y);
    m.at("enemigo_7", 450, y);
    result r = go(m, "enemigo_7", 200);
    track t = only_track(r, "enemigo_7");
    auto turns_at = reversals(t);
    ASSERT_FALSE(turns_at.empty());
    const double first_turn_x = num(t.at(turns_at.front()), "x");
    EXPECT_TRUE(std::fabs(first_turn_x - 150) < 20 || std::fabs(first_turn_x - 750) < 20)
        << "it turned first at x " << first_turn_x << ", not at a single marker";
    for (const auto& [f, e] : t) EXPECT_EQ(num(e, "y"), y) << f;
}

// ---- the choice rule

struct chooser_case {
    std::string kind, marker;
    double new_lo, new_hi;  // the speed magnitudes a new direction can take (0 for its own, hs)
};

class choosing : public ::testing::TestWithParam<chooser_case> {};

// Between two of its markers, under a low ceiling: every visit takes a new direction at the
// kind's speed or starts a jump; a jump is cut short by the ceiling, which the walker never
// enters, and it lands again and walks on, never carried along the ceiling or the floor.
TEST_P(choosing, takes_a_new_direction_or_jumps_and_bumps_its_head) {
    const chooser_case& c = GetParam();
    const double left_marker = 250, right_marker = 650;
    const shape s = shape_of(c.kind);
    const double stand = standing_y(c.kind, floor_y);
    const double ceiling_bottom = stand + s.top - 60;  // within a jump's second frame of built-in motion
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112).wall(0, ceiling_bottom - 32, scene_w, 32);
    m.at(c.marker, left_marker, floor_y - 8).at(c.marker, right_marker, floor_y - 8);
    m.at(c.kind, 450, stand);
    result r = go(m, c.kind, 900);
    track t = only_track(r, c.kind);
    ASSERT_FALSE(t.empty());
    const double hs = t.begin()->second["vars"].contains("hs") ? t.begin()->second["vars"]["hs"].get<double>() : 0;
    int jumps = 0, new_directions = 0, bumps = 0;
    for (auto it = std::next(t.begin()); it != t.end(); ++it) {
        const auto& [f, e] = *it;
        const json& before = std::prev(it)->second;
        const double h = num(e, "hspeed"), v = num(e, "vspeed"), y = num(e, "y");
        EXPECT_GE(y + s.top, ceiling_bottom) << c.kind << " went into the ceiling in frame " << f;
        EXPECT_LE(y + s.bottom, floor_y) << c.kind << " went into the floor in frame " << f;
        if (std::fabs(num(e, "x") - num(before, "x")) > 2 * std::fabs(h) + 1e-9)
            ADD_FAILURE() << c.kind << " was carried from x " << num(before, "x") << " to " << num(e, "x") << " in frame "
                          << f;
        if (v == 0 && num(before, "vspeed") < 0 && y < stand - 1) ++bumps;
        if (!flag(before, "tocando") && flag(e, "tocando")) {
            if (v == -11.5) {
                ++jumps;
                EXPECT_TRUE(flag(e, "saltando")) << f;
            } else if (v != 0 && h == num(before, "hspeed")) {
                // A jump drawn while falling, which only enemigo_6 may be choosing in: the visit is used up.
                EXPECT_EQ(c.kind, "enemigo_6") << "frame " << f;
            } else {
                ++new_directions;
                const double lo = c.new_lo ? c.new_lo : hs, hi = c.new_hi ? c.new_hi : hs;
                EXPECT_GE(std::fabs(h), lo) << c.kind << " in frame " << f;
                EXPECT_LE(std::fabs(h), hi) << c.kind << " in frame " << f;
            }
        }
    }
    EXPECT_GT(jumps, 0) << c.kind;
    EXPECT_GT(new_directions, 0) << c.kind;
    EXPECT_GT(bumps, 0) << c.kind;
    EXPECT_EQ(num(t.rbegin()->second, "y") + s.bottom <= floor_y, true);
}

INSTANTIATE_TEST_SUITE_P(walkers, choosing,
                         ::testing::Values(chooser_case{"enemigo_1", "punto_de_control_1", 2.5, 2.5},
                                           chooser_case{"enemigo_3", "punto_de_control_3", 2.5, 2.5},
                                           chooser_case{"enemigo_prehistorico_2", "punto_de_control_1", 2.5, 2.5},
                                           chooser_case{"enemigo_4", "punto_de_control_4", 0, 0},
                                           chooser_case{"enemigo_8", "punto_de_control_8", 3, 4.5},
                                           chooser_case{"enemigo_6", "punto_de_control_6", 2.5, 2.5}),
                         [](const auto& info) { return info.param.kind; });

// enemigo_6 jumps keep h or double it, to at most 4, and the doubled speed stays after landing.
TEST(walkers, enemigo_6_jumps_keep_or_double_its_speed_up_to_4) {
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112);
    m.at("punto_de_control_6", 250, floor_y - 8).at("punto_de_control_6", 650, floor_y - 8);
    m.at("enemigo_6", 450, standing_y("enemigo_6", floor_y));
    result r = go(m, "enemigo_6", 1500);
    track t = only_track(r, "enemigo_6");
    std::set<double> after_jumps;
    for (auto it = std::next(t.begin()); it != t.end(); ++it) {
        const json& e = it->second;
        const json& before = std::prev(it)->second;
        if (num(e, "vspeed") != -11.5 || num(before, "vspeed") == -11.5) continue;
        const double was = std::fabs(num(before, "hspeed")), is = std::fabs(num(e, "hspeed"));
        EXPECT_TRUE(is == was || is == std::min(2 * was, 4.0)) << was << " became " << is;
        after_jumps.insert(is);
    }
    EXPECT_TRUE(after_jumps.contains(4)) << "no jump doubled its speed";
}

// ---- landing

struct landing_case {
    std::string kind, floor;
};

class landing : public ::testing::TestWithParam<landing_case> {};

// Dropped from several heights onto a 700-pixel floor, each walker lands and walks on at its
// speed: x moves by h in every frame and, once down, y stays where it landed, on the floor (the
// hen and the turtle up to 3 pixels above it). A walker with the push-back steps used to end its
// landing frame sunk into a solid floor and be pushed along it: an enemigo_1 dropped 10 pixels
// jumped 347 pixels in frame 5.
TEST_P(landing, lands_where_it_falls_and_walks_on) {
    const landing_case& c = GetParam();
    const std::vector<double> drops{40, 17, 10, 3, 0};  // the highest drop on the top floor
    fixture_map m;
    const double first_floor = 120, spacing = 90;
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const double top = first_floor + spacing * i;
        m.rect(c.floor, 105, top, 700, 32);
        m.at(c.kind, 455, standing_y(c.kind, top, drops[i]));
    }
    result r = go(m, c.kind, 50);
    auto all = tracks(r, c.kind);
    ASSERT_EQ(all.size(), drops.size());
    const shape s = shape_of(c.kind);
    const double rest = c.kind == "enemigo_gallina" || c.kind == "enemigo_tortuguita" ? 3 : 1;
    bool rested_above = false;
    std::size_t i = 0;
    for (const auto& [id, t] : all) {
        const double top = first_floor + spacing * i, drop = drops[i++];
        SCOPED_TRACE(c.kind + " dropped " + std::to_string(drop) + " onto " + c.floor);
        long long landed = -1;
        for (auto it = std::next(t.begin()); it != t.end(); ++it) {
            const auto& [f, e] = *it;
            const json& before = std::prev(it)->second;
            EXPECT_NEAR(num(e, "x") - num(before, "x"), num(e, "hspeed"), 1e-9) << "frame " << f;
            if (landed < 0 && num(e, "vspeed") == 0 && num(e, "gravity") == 0 && num(e, "y") + s.bottom > top - rest - 1e-9)
                landed = f;
            if (landed >= 0 && f > landed) {
                EXPECT_EQ(num(e, "y"), num(t.at(landed), "y")) << "frame " << f;
                EXPECT_EQ(num(e, "vspeed"), 0) << "frame " << f;
            }
        }
        ASSERT_GE(landed, 0) << "it never came to rest";
        const double feet = num(t.at(landed), "y") + s.bottom;
        EXPECT_LE(feet, top);
        EXPECT_GT(feet, top - rest - 1e-9);
        EXPECT_FALSE(flag(t.rbegin()->second, "saltando"));
        if (rest > 1) rested_above = rested_above || feet < top - 1;
    }
    // The hen and the turtle stop as soon as the floor is 3 pixels below, short of it.
    if (rest > 1) {
        EXPECT_TRUE(rested_above) << c.kind << " always came down onto the floor";
    }
}

std::vector<landing_case> landing_cases() {
    std::vector<landing_case> out;
    for (const std::string kind : {"enemigo_1", "enemigo_2", "enemigo_3", "enemigo_6", "enemigo_8", "enemigo_12",
                                   "enemigo_prehistorico_2", "enemigo_sierra", "enemigo_gallina", "enemigo_tortuguita",
                                   "enemigo_barril"})
        for (const std::string floor : {"solidos", "roca", "jumpthru"}) out.push_back({kind, floor});
    return out;
}

INSTANTIATE_TEST_SUITE_P(walkers, landing, ::testing::ValuesIn(landing_cases()),
                         [](const auto& info) { return info.param.kind + "_on_" + info.param.floor; });

// enemigo_4 never comes to rest: each landing lifts it until it is 4 pixels clear of the floor,
// and it falls again a few frames later; it is never pushed along the floor.
TEST(walkers, enemigo_4_hops_for_ever) {
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112).wall(0, floor_y - 200, 100, 200).wall(810, floor_y - 200, 100, 200);
    const double stand = standing_y("enemigo_4", floor_y);
    m.at("enemigo_4", 455, stand - 20);
    result r = go(m, "enemigo_4", 600);
    track t = only_track(r, "enemigo_4");
    int landings = 0;
    for (auto it = std::next(t.begin()); it != t.end(); ++it) {
        const auto& [f, e] = *it;
        const json& before = std::prev(it)->second;
        if (num(e, "vspeed") == 0 && num(before, "vspeed") > 0) ++landings;
        EXPECT_FALSE(num(e, "vspeed") == 0 && num(before, "vspeed") == 0) << "at rest in frame " << f;
        EXPECT_LE(std::fabs(num(e, "x") - num(before, "x")), 2 * std::fabs(num(e, "hspeed"))) << f;
        if (f > 40) {
            EXPECT_GT(num(e, "y"), stand - 6) << f;
        }
        EXPECT_LE(num(e, "y"), stand) << f;
    }
    EXPECT_GT(landings, 100);
}

// ---- wrapping and falling

class falling : public ::testing::TestWithParam<std::string> {};

// With nothing below: a wrapping walker comes back at y -32 as fast as it went out, and falls on
// for ever; the other falling kinds fall below the scene for ever; the level walkers keep their
// height.
TEST_P(falling, wraps_falls_or_keeps_its_height_by_its_kind) {
    const std::string kind = GetParam();
    const bool wraps = std::find(pushed_back.begin(), pushed_back.end(), kind) != pushed_back.end();
    fixture_map m;
    m.at(kind, 455, 200);
    result r = go(m, kind, 300);
    track t = only_track(r, kind);
    ASSERT_FALSE(t.empty());
    int wraps_seen = 0;
    bool airborne = false;
    for (auto it = std::next(t.begin()); it != t.end(); ++it) {
        const auto& [f, e] = *it;
        const json& before = std::prev(it)->second;
        const double y = num(e, "y"), was = num(before, "y");
        if (keeps_height.contains(kind)) {
            EXPECT_EQ(y, num(t.begin()->second, "y")) << f;
            EXPECT_EQ(num(e, "vspeed"), 0) << f;
            continue;
        }
        if (num(before, "vspeed") > 0) {
            airborne = true;
            EXPECT_NEAR(num(e, "vspeed"), num(before, "vspeed") + 0.8, 1e-9) << kind << " in frame " << f;
        }
        if (y < was) {
            ++wraps_seen;
            EXPECT_GE(was, 608) << f;
            EXPECT_NEAR(y, -32 + 2 * num(e, "vspeed") - 0.8, 1) << f;  // the pixel loop's |v| and the built-in motion's
        }
    }
    if (keeps_height.contains(kind)) return;
    EXPECT_TRUE(airborne) << kind << " never fell";
    if (wraps) {
        EXPECT_GE(wraps_seen, 3) << kind;
    } else {
        EXPECT_EQ(wraps_seen, 0) << kind;
        EXPECT_GT(num(t.rbegin()->second, "y"), 10000) << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(walkers, falling, ::testing::ValuesIn(all_walkers()), param_name);

// ---- barrels

// The spawner makes its first barrel one frame after its own creation, at (336, 0), then one
// every 180 frames; barrels that never meet a destroy marker pile up.
TEST(barrels, come_a_frame_after_the_spawner_then_every_180_and_pile_up) {
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112);
    m.at("timer_barriles", 40, 40);
    result r = go(m, "enemigo_barril", 560);
    const long long made = r.first_frame("create", [](const json& e) { return e["kind"] == "timer_barriles"; });
    ASSERT_GE(made, 0);
    std::vector<long long> barrels;
    for (const auto& e : r.events("create"))
        if (e["kind"] == "enemigo_barril") {
            barrels.push_back(e["frame"]);
            EXPECT_EQ(e["x"], 336);
            EXPECT_EQ(e["y"], 0);
        }
    EXPECT_EQ(barrels, (std::vector<long long>{made + 1, made + 181, made + 361, made + 541}));
    EXPECT_TRUE(r.events("destroy").empty());
    std::size_t alive = 0;
    for (const auto& e : r.dump["entities"]) alive += e["kind"] == "enemigo_barril";
    EXPECT_EQ(alive, 4u);
}

// A barrel rolls to the right from where it lands and ends in the frame it first touches a
// punto_de_control_barril_destroy.
TEST(barrels, end_at_the_first_touch_of_a_destroy_marker) {
    fixture_map m;
    m.wall(0, floor_y, scene_w, 112);
    m.at("timer_barriles", 40, 40).at("punto_de_control_barril_destroy", 600, floor_y - 8);
    result r = go(m, "enemigo_barril", 150);
    track t = only_track(r, "enemigo_barril");
    ASSERT_FALSE(t.empty());
    const long long gone = r.first_frame("destroy", [](const json& e) { return e["kind"] == "enemigo_barril"; });
    ASSERT_GE(gone, 0);
    const shape s = shape_of("enemigo_barril");
    // The watch last saw it at the end of the frame before: clear of the marker, one step short.
    const json& last = t.rbegin()->second;
    EXPECT_EQ(t.rbegin()->first, gone - 1);
    EXPECT_LE(num(last, "x") + s.right, 600 - 8);
    EXPECT_GT(num(last, "x") + num(last, "hspeed") + s.right, 600 - 8);
    EXPECT_LE(num(last, "y") + s.bottom, floor_y);  // on the floor, where its landing lifted it
    EXPECT_GT(num(last, "y") + s.bottom, floor_y - 1);
}

}  // namespace
