// The teleporter pair, frame by frame through the harness, on small fixture maps.
#include <algorithm>
#include <set>

#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

constexpr double floor_y = 400;
constexpr double stand_y = floor_y - 24;  // the hero's y standing on the floor
constexpr double pad_y = floor_y - 22;    // a pad standing on the floor: the hero arrives at y - 2

const char* const t1 = "teletransportador_1";
const char* const t2 = "teletransportador_2";

// A floor, the hero standing at hero_x, pad 1 at x1 and pad 2 at x2; pad `first` is placed first.
fixture_map pads(double hero_x, double x1, double x2, const char* first = t1) {
    fixture_map m;
    m.level(hero_x, floor_y).wall(0, floor_y, 910, 112);
    if (first == t1) m.at(t1, x1, pad_y).at(t2, x2, pad_y);
    else m.at(t2, x2, pad_y).at(t1, x1, pad_y);
    return m;
}

double num(const json& j) { return j.get<double>(); }

// Frames of the play-state changes to `value`.
std::vector<long long> estado_frames(const result& r, const std::string& value) {
    std::vector<long long> out;
    for (const auto& e : r.events("estado"))
        if (e["value"] == value) out.push_back(e["frame"].get<long long>());
    return out;
}

struct trip_case {
    const char* from;
    const char* to;
    double from_x, to_x;
};

class trip : public ::testing::TestWithParam<trip_case> {};

// The hero stands on a pad from the start: the trip starts in the first frame, hands the hero
// over in frame 56, both pads are deaf for 240 frames after their latch, and the trip back
// starts when the arrival pad is free again, 296 frames after the start.
TEST_P(trip, runs_frame_by_frame_and_back_again) {
    const trip_case& c = GetParam();
    auto dir = temp_dir();
    double x1 = c.from == t1 ? c.from_x : c.to_x, x2 = c.from == t1 ? c.to_x : c.from_x;
    result res = run(dir).scene_file(pads(c.from_x, x1, x2).write(dir, "pads")).watch("heroe").watch(t1).watch(t2)
                     .frames(360).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe"), from = res.watch(c.from), to = res.watch(c.to);
    const long long s = 1;

    EXPECT_EQ(estado_frames(res, "teletransportando"), (std::vector<long long>{s, s + 296}));
    EXPECT_EQ(estado_frames(res, "vivo"), (std::vector<long long>{0, 0, s + 56, s + 352}));
    EXPECT_EQ(from.at(s)["vars"]["tocado"], 1);
    EXPECT_EQ(from.at(s)["timers"], (json{240, 56, 120}));
    EXPECT_EQ(hero.at(s)["sprite"], "sprite_heroe_parado");
    for (long long f = s; f < s + 56; ++f) EXPECT_EQ(num(hero.at(f)["x"]), c.from_x) << f;

    // The hand-over: at the partner, 2 pixels above it, which is standing on its floor.
    EXPECT_EQ(num(hero.at(s + 56)["x"]), c.to_x);
    EXPECT_EQ(num(hero.at(s + 56)["y"]), stand_y);
    EXPECT_EQ(hero.at(s + 57)["vars"]["vspd"], 0);
    EXPECT_EQ(hero.at(s + 57)["vars"]["grav"], 0);
    EXPECT_EQ(to.at(s + 55)["vars"]["tocado"], 0);
    EXPECT_EQ(to.at(s + 56)["vars"]["tocado"], 1);
    EXPECT_EQ(to.at(s + 56)["timers"][0], 240);

    // Latches run out 240 frames after they were set; the hero standing on the arrival pad is
    // sent back in the frame that pad is free.
    EXPECT_EQ(from.at(s + 239)["vars"]["tocado"], 1);
    EXPECT_EQ(from.at(s + 240)["vars"]["tocado"], 0);
    EXPECT_EQ(to.at(s + 295)["vars"]["tocado"], 1);
    EXPECT_EQ(to.at(s + 296)["vars"]["tocado"], 1);  // free, and at once latched by the trip back
    EXPECT_EQ(to.at(s + 296)["timers"], (json{240, 56, 120}));
    EXPECT_EQ(num(hero.at(s + 352)["x"]), c.from_x);
}

INSTANTIATE_TEST_SUITE_P(both_ways, trip,
                         ::testing::Values(trip_case{t1, t2, 200, 600}, trip_case{t2, t1, 600, 200}),
                         [](const auto& info) { return std::string("from_") + info.param.from; });

TEST(teleporter, the_first_writes_the_trace_line_in_every_frame_of_contact) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(pads(200, 200, 600).write(dir, "pads")).frames(120).verbose().go();
    ASSERT_EQ(res.status, 0) << res.err;
    std::set<long long> frames;
    for (const auto& e : res.events("debug")) {
        frames.insert(e["frame"].get<long long>());
        EXPECT_EQ(e["text"], "teletransportador_1: heroe vspd = 0");
    }
    // Frames 1 to 56 on teleporter 1; none on teleporter 2, where the hero stands afterwards.
    std::set<long long> expected;
    for (long long f = 1; f <= 56; ++f) expected.insert(f);
    EXPECT_EQ(frames, expected);
    EXPECT_NE(res.err.find("teletransportador_1: heroe vspd = 0\n"), std::string::npos);
}

TEST(teleporter, the_trace_line_stays_off_standard_error_unless_asked_for) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(pads(200, 200, 600).write(dir, "pads")).frames(30).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_FALSE(res.events("debug").empty());
#ifdef NDEBUG
    EXPECT_EQ(res.err.find("teletransportador_1"), std::string::npos) << res.err;
#else
    EXPECT_NE(res.err.find("teletransportador_1"), std::string::npos) << "a debug build writes it";
#endif
}

struct landing_case {
    const char* pad;
    bool waits_for_standing;
};

class landing_on : public ::testing::TestWithParam<landing_case> {};

// Falling onto teleporter 1 starts nothing until the hero stands (vspd 0); teleporter 2 sends
// the hero off at the first touch, in mid-air.
TEST_P(landing_on, a_pad_starts_when_its_rule_says) {
    const landing_case& c = GetParam();
    auto dir = temp_dir();
    fixture_map m;
    m.at("init_level", 0, 0).at("heroe", 200, stand_y - 120).wall(0, floor_y, 910, 112);
    m.at(t1, c.pad == t1 ? 200 : 700, pad_y).at(t2, c.pad == t2 ? 200 : 700, pad_y);
    result res = run(dir).scene_file(m.write(dir, "fall")).watch("heroe").frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe");
    auto starts = estado_frames(res, "teletransportando");
    ASSERT_EQ(starts.size(), 1u);
    long long s = starts[0];
    long long first_touch = c.pad == t1 ? res.events("debug").at(0)["frame"].get<long long>() : s;
    if (c.waits_for_standing) {
        // The hero was touching the pad, falling, for some frames before it stood.
        EXPECT_LT(first_touch, s);
        EXPECT_NE(hero.at(first_touch)["vars"]["vspd"], 0);
        EXPECT_NE(hero.at(s - 1)["vars"]["vspd"], 0);
        EXPECT_EQ(hero.at(s)["vars"]["vspd"], 0);
        for (const auto& e : res.events("debug"))
            if (e["frame"].get<long long>() < s) {
                EXPECT_NE(e["text"], "teletransportador_1: heroe vspd = 0");
            }
    } else {
        EXPECT_GT(num(hero.at(s)["vars"]["vspd"]), 0);
        EXPECT_LT(num(hero.at(s)["y"]), stand_y);
        EXPECT_TRUE(res.events("debug").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(both, landing_on,
                         ::testing::Values(landing_case{t1, true}, landing_case{t2, false}),
                         [](const auto& info) { return std::string(info.param.pad); });

TEST(teleporter, steering_is_ignored_until_the_hand_over_and_obeyed_in_its_frame) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(pads(200, 200, 600).write(dir, "pads")).watch("heroe")
                     .press(5, "right").press(20, "up").release(21, "up").press(40, "up").release(41, "up")
                     .frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe");
    for (long long f = 1; f < 57; ++f) {
        EXPECT_EQ(num(hero.at(f)["x"]), 200) << f;
        EXPECT_EQ(num(hero.at(f)["y"]), stand_y) << f;
        EXPECT_EQ(hero.at(f)["vars"]["vspd"], 0) << f;
    }
    // Frame 57 is the hand-over (the trip started in frame 1): the hero's update in that very
    // frame runs right already.
    EXPECT_EQ(num(hero.at(57)["x"]), 604);
    EXPECT_EQ(num(hero.at(58)["x"]), 608);
    EXPECT_TRUE(res.events("sound").empty()) << "no jump while teleported";
}

class latch_order : public ::testing::TestWithParam<const char*> {};

// A trip from pad 1 in the very frame pad 1 is free again (frame 241, the first trip having
// started in frame 1) hands over in frame 297, the frame in which pad 2's latch from the first
// hand-over runs out. Pad 2 ends that frame latched afresh, whichever timer runs first.
TEST_P(latch_order, a_trip_started_as_a_latch_ends_lands_on_a_freshly_latched_pad) {
    auto dir = temp_dir();
    // The hero walks back from pad 2 to pad 1 (200 pixels, 50 frames) and waits there.
    result res = run(dir).scene_file(pads(200, 200, 400, GetParam()).write(dir, "latch")).watch("heroe").watch(t1)
                     .watch(t2).press(60, "left").release(110, "left").frames(545).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe"), pad1 = res.watch(t1), pad2 = res.watch(t2);
    ASSERT_EQ(num(hero.at(110)["x"]), 200);
    EXPECT_EQ(pad1.at(240)["vars"]["tocado"], 1);
    EXPECT_EQ(estado_frames(res, "teletransportando"), (std::vector<long long>{1, 241, 537}));
    EXPECT_EQ(num(hero.at(297)["x"]), 400);
    EXPECT_EQ(pad2.at(296)["vars"]["tocado"], 1);
    EXPECT_EQ(pad2.at(297)["vars"]["tocado"], 1);
    EXPECT_EQ(pad2.at(297)["timers"][0], 240);
    EXPECT_EQ(pad2.at(536)["vars"]["tocado"], 1);
}

INSTANTIATE_TEST_SUITE_P(either_pad_first, latch_order, ::testing::Values(t1, t2),
                         [](const auto& info) { return std::string(info.param) + "_placed_first"; });

// A dying hero is not sent anywhere: it would come back to life in the middle of its death.
TEST(teleporter, starts_no_trip_while_the_hero_is_dying_or_the_banners_run) {
    auto dir = temp_dir();
    fixture_map m;
    m.at("init_level", 0, 0).at("heroe", 600, 200).wall(0, floor_y, 910, 112).at(t1, 200, pad_y).at(t2, 600, pad_y);
    // A charged barrier where the hero starts: it dies at once and falls onto pad 2.
    m.at("enemigo_rayo", 600, 200,
         json{{{"name", "image_index"}, {"type", "float"}, {"value", 60}},
              {{"name", "image_speed"}, {"type", "float"}, {"value", 0}}});
    result res = run(dir).scene_file(m.write(dir, "dying")).watch("heroe").frames(280).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe");
    EXPECT_EQ(estado_frames(res, "muriendo"), (std::vector<long long>{1}));
    EXPECT_EQ(estado_frames(res, "ready").size(), 1u);
    EXPECT_TRUE(estado_frames(res, "teletransportando").empty());
    EXPECT_EQ(num(hero.at(279)["y"]), stand_y);  // it lay on pad 2 all along
    EXPECT_EQ(num(hero.at(279)["x"]), 600);
}

struct refused_case {
    const char* name;
    std::function<void(fixture_map&)> place;
    std::vector<std::string> message;  // each part must be in the error
};

class refused : public ::testing::TestWithParam<refused_case> {};

// The hero would be sent to nobody, to a guess, or into a wall: such a scene is not played.
TEST_P(refused, a_scene_whose_pads_cannot_work) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(100, floor_y).wall(0, floor_y, 910, 112);
    GetParam().place(m);
    result res = run(dir).scene_file(m.write(dir, "pads")).frames(5).go();
    EXPECT_EQ(res.status, 1);
    for (const auto& part : GetParam().message) EXPECT_NE(res.err.find(part), std::string::npos) << res.err;
    EXPECT_TRUE(res.events("scene").empty() || res.events("scene").back()["name"] != "pads");
}

INSTANTIATE_TEST_SUITE_P(
    placements, refused,
    ::testing::Values(
        refused_case{"pad_1_alone", [](fixture_map& m) { m.at(t1, 300, pad_y); },
                     {"pads.tmj, object 4", "teletransportador_1 has no teletransportador_2"}},
        refused_case{"pad_2_alone", [](fixture_map& m) { m.at(t2, 300, pad_y); },
                     {"object 4", "teletransportador_2 has no teletransportador_1"}},
        refused_case{"a_pair_and_a_pad", [](fixture_map& m) { m.at(t1, 300, pad_y).at(t2, 500, pad_y).at(t1, 700, pad_y); },
                     {"at most one pair", "2 teletransportador_1 and 1 teletransportador_2", "object 6"}},
        refused_case{"two_pairs",
                     [](fixture_map& m) { m.at(t1, 300, pad_y).at(t2, 500, pad_y).at(t1, 700, pad_y).at(t2, 800, pad_y); },
                     {"2 teletransportador_1 and 2 teletransportador_2"}},
        refused_case{"pad_sunk_into_the_floor", [](fixture_map& m) { m.at(t1, 300, pad_y + 8).at(t2, 500, pad_y); },
                     {"object 4", "arriving at teletransportador_1", "inside a solidos"}},
        refused_case{"pad_under_a_rock", [](fixture_map& m) { m.at(t1, 300, pad_y).at(t2, 500, pad_y).rect("roca", 484, 340, 32, 32); },
                     {"object 5", "arriving at teletransportador_2", "inside a roca"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(teleporter, a_pad_standing_on_its_floor_under_a_low_ceiling_is_accepted) {
    auto dir = temp_dir();
    fixture_map m = pads(100, 300, 500);
    // The ceiling's underside is flush with the top of an arriving hero's box.
    m.rect("roca", 484, stand_y - 20 - 32, 32, 32);
    result res = run(dir).scene_file(m.write(dir, "snug")).frames(5).go();
    EXPECT_EQ(res.status, 0) << res.err;
}

}  // namespace
