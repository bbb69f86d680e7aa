// Touch regions, keys and the gamepad, mapped to the hero's actions and to Back.
#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// The y of the floor's top; the hero stands on it in these tests.
constexpr double floor_y = 400;

// The hero starts at 455, the middle of the 910 pixel floor, with room to move either way. The
// three buttons are all put at 300, 300, away from their touch regions, so a test that finds them
// or their regions elsewhere shows that the map's positions do not decide.
fixture_map room() {
    fixture_map m;
    m.level(455, floor_y).wall(0, floor_y, 910, 112);
    m.at("vk_back", 0, 0).at("btn_izq", 300, 300).at("btn_der", 300, 300).at("btn_salto", 300, 300);
    return m;
}

// One finger put down at a point of the room, and what the hero must do because of it.
struct touch_case {
    double x, y;
    const char* acts_as;  // "left", "right", "jump" or "none"
};

// Judges the action by where the hero has moved between two watched frames. Height is tested
// first, so a jump that also drifts sideways counts as a jump. Going from x 455 to 427 at the same
// y is "left". Both frames must have been watched, or at() throws.
std::string action_of(const std::map<long long, json>& w, long long from, long long to) {
    double dx = w.at(to)["x"].get<double>() - w.at(from)["x"].get<double>();
    double dy = w.at(to)["y"].get<double>() - w.at(from)["y"].get<double>();
    if (dy < 0) return "jump";
    if (dx < 0) return "left";
    if (dx > 0) return "right";
    return "none";
}

class touch_regions : public ::testing::TestWithParam<touch_case> {};

TEST_P(touch_regions, act_as_their_keys_up_to_their_edges) {
    const auto& c = GetParam();
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(12);
    // The finger goes down in frame 5 and stays down. Frame 4 is thus the last one before it, and
    // frame 11 the last of the 12 run.
    r.input("5 touch down 3 " + std::to_string(c.x) + " " + std::to_string(c.y));
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(action_of(res.watch("heroe"), 4, 11), c.acts_as) << c.x << "," << c.y;
}

// The points come in pairs on either side of an edge. At y 460, x 97.5 is still left and 98 is
// nothing; 219.5 is still right and 220 is nothing. At x 0, y 414 is inside, while 413 at x 60 is
// outside. The jump region takes in the room's corner, 910, 512.
INSTANTIATE_TEST_SUITE_P(edges, touch_regions,
                         ::testing::Values(touch_case{0, 511, "left"}, touch_case{0, 414, "left"},
                                           touch_case{97.5, 460, "left"}, touch_case{98, 460, "none"},
                                           touch_case{110, 460, "none"}, touch_case{120, 460, "right"},
                                           touch_case{219.5, 511, "right"}, touch_case{220, 460, "none"},
                                           touch_case{500, 460, "none"}, touch_case{814, 460, "jump"},
                                           touch_case{910, 512, "jump"}, touch_case{909, 511, "jump"},
                                           touch_case{60, 413, "none"}, touch_case{860, 413.5, "none"}));

TEST(controls, one_finger_runs_while_another_jumps) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(20);
    // Finger 1 rests in the right region throughout, while finger 2 taps the jump region in frame
    // 8 and lifts in frame 9.
    r.input("3 touch down 1 170 464").input("8 touch down 2 864 464").input("9 touch up 2");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    // Both speeds are read in the frame of the second touch: the jump starts at once and does not
    // interrupt the run.
    EXPECT_EQ(w.at(8)["vars"]["vspd"], -13);
    EXPECT_EQ(w.at(8)["vars"]["hspd"], 4);
    EXPECT_GT(w.at(19)["x"].get<double>(), w.at(8)["x"].get<double>());
}

// The finger stays down for the rest of the 120 frames, long enough for a second jump to show if
// holding repeated it.
TEST(controls, a_resting_finger_jumps_once) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(120);
    r.input("3 touch down 1 864 464");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.events("sound").size(), 1u);
    // The counter reads 2 after one jump and 3 after a double jump, as the keyboard test further
    // down checks. Back at 1, it shows a hero who has landed and has not jumped again.
    EXPECT_EQ(res.watch("heroe").at(119)["vars"]["salto_num"], 1);
}

TEST(controls, the_icons_stand_over_their_regions_and_show_without_a_gamepad) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(room().write(dir, "room")).frames(2).go();
    ASSERT_EQ(res.status, 0) << res.err;
    struct where {
        const char* kind;
        double x, y;
    };
    // These positions differ from the 300, 300 given in the map, so the game must have moved the
    // icons there itself.
    for (where w : {where{"btn_izq", 48, 464}, where{"btn_der", 160, 464}, where{"btn_salto", 864, 464}}) {
        const json* e = res.entity(w.kind);
        ASSERT_NE(e, nullptr) << w.kind;
        EXPECT_EQ((*e)["x"], w.x) << w.kind;
        EXPECT_EQ((*e)["y"], w.y) << w.kind;
        EXPECT_EQ((*e)["visible"], true) << w.kind;
    }
}

TEST(controls, the_gamepad_steers_once_a_scan_selects_it) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(20);
    // The pad connects in frame 2 and is first used in frame 5, which leaves time for a scan to
    // select it.
    r.input("2 pad connect 1").input("5 pad down 1 dpright").input("10 pad down 1 a");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.dump["globals"]["gamepad_device"], 1);
    auto w = res.watch("heroe");
    EXPECT_EQ(w.at(5)["vars"]["hspd"], 4);
    EXPECT_EQ(w.at(10)["vars"]["vspd"], -13);
}

TEST(controls, unplugged_pad_stays_selected_until_the_next_scan) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).frames(10);
    // The run goes on to frame 9, so a scan can follow the unplugging in frame 6. A choice stuck
    // on the lost pad would show as 2.
    r.input("2 pad connect 0").input("2 pad connect 2").input("6 pad disconnect 2");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    // The highest connected slot is chosen; after the unplug the next scan falls back to slot 0.
    EXPECT_EQ(res.dump["globals"]["gamepad_device"], 0);
}

// Input lines that may or may not count as Back. The name becomes part of the test's name, so it
// must be unique and made of letters, digits and underscores.
struct back_case {
    std::string name;
    std::vector<std::string> lines;
    long long frame;  // of the switch to the menu, or -1
};

class back : public ::testing::TestWithParam<back_case> {};

TEST_P(back, leaves_the_level_for_the_menu_at_the_end_of_the_frame) {
    const auto& c = GetParam();
    auto dir = temp_dir();
    run r(dir);
    // The last input of the cases comes in frame 9, so 15 frames leave time for an unwanted switch
    // to show.
    r.scene_file(room().write(dir, "room")).frames(15);
    for (const auto& l : c.lines) r.input(l);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    // The search gives -1 when no event matches, which is what the cases that must stay in the
    // level expect.
    EXPECT_EQ(res.first_frame("scene", [](const json& e) { return e["name"] == "room_menu"; }), c.frame);
}

// Where a switch is expected, it comes in the very frame of the input. The pad's b button counts
// only with a pad connected beforehand: with the connect line it leaves in frame 6, without it the
// level goes on.
INSTANTIATE_TEST_SUITE_P(inputs, back,
                         ::testing::Values(back_case{"backspace", {"7 key down backspace"}, 7},
                                           back_case{"pad_b", {"1 pad connect 0", "6 pad down 0 b"}, 6},
                                           back_case{"b_without_a_selected_pad", {"6 pad down 0 b"}, -1},
                                           back_case{"escape", {"6 key down escape"}, 6},
                                           back_case{"escape_held_leaves_once", {"6 key down escape", "9 key up escape"}, 6},
                                           back_case{"other_keys_are_not_back", {"6 key down q", "7 key down return", "8 key down tab"}, -1}),
                         [](const auto& info) { return info.param.name; });

// ---- the keyboard in play

struct key_case {
    const char* key;
    const char* acts_as;
};

class play_keys : public ::testing::TestWithParam<key_case> {};

// Uses the same window as the touch test: the key goes down in frame 5, and the hero's place in
// frame 4 is compared with that in frame 11.
TEST_P(play_keys, steer_and_jump_as_the_arrows_do) {
    const auto& c = GetParam();
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(12);
    r.press(5, c.key);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(action_of(res.watch("heroe"), 4, 11), c.acts_as) << c.key;
}

// Each key's name also names its case, so a key listed twice, or one whose name has a space or a
// sign in it, would not be accepted as a test name.
INSTANTIATE_TEST_SUITE_P(keys, play_keys,
                         ::testing::Values(key_case{"left", "left"}, key_case{"a", "left"}, key_case{"right", "right"},
                                           key_case{"d", "right"}, key_case{"up", "jump"}, key_case{"space", "jump"},
                                           key_case{"w", "jump"}, key_case{"z", "jump"}, key_case{"down", "none"},
                                           key_case{"s", "none"}, key_case{"return", "none"},
                                           key_case{"x", "none"}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(play_keys, a_jump_key_held_jumps_once_and_two_keys_give_the_double_jump) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(60);
    r.press(5, "space").press(15, "w");  // space is still held when w goes down
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    // The counter goes up in the frame of the press itself. It must stand still through frame 14
    // while space is held, then go up again in frame 15, when the second key starts a new jump at
    // full speed.
    EXPECT_EQ(w.at(5)["vars"]["salto_num"], 2);
    EXPECT_EQ(w.at(14)["vars"]["salto_num"], 2) << "holding space is one jump";
    EXPECT_EQ(w.at(15)["vars"]["salto_num"], 3);
    EXPECT_EQ(w.at(15)["vars"]["vspd"], -13);
}

TEST(play_keys, right_and_a_held_together_move_right) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(12);
    // Both keys go down in the same frame. If they cancelled each other out, the action would be
    // "none"; right has to win.
    r.press(5, "a").press(5, "right");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(action_of(res.watch("heroe"), 4, 11), "right");
}

TEST(controls, the_left_stick_steers_as_the_d_pad) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(30);
    // Left is held from frame 5 to 10 and right from frame 15. The check in frame 12 falls in the
    // gap, where the hero must have stopped.
    r.input("1 pad connect 0").input("5 pad down 0 stickleft").input("10 pad up 0 stickleft");
    r.input("15 pad down 0 stickright");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    EXPECT_EQ(w.at(5)["vars"]["hspd"], -4);
    EXPECT_EQ(w.at(12)["vars"]["hspd"], 0);
    EXPECT_EQ(w.at(20)["vars"]["hspd"], 4);
}

// ---- the touch pads: shown on a phone; on a desktop only while the player plays by touch

struct pads_case {
    std::string name;
    std::string platform;
    std::vector<std::string> lines;
    std::map<long long, bool> shown;  // frame: the pads are drawn at its end
};
// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the raw bytes. It has to stay in the same namespace as pads_case.
void PrintTo(const pads_case& c, std::ostream* os) { *os << c.name; }

class touch_pads : public ::testing::TestWithParam<pads_case> {};

TEST_P(touch_pads, show_and_hide_by_the_way_of_playing) {
    const auto& c = GetParam();
    auto dir = temp_dir();
    run r(dir);
    r.platform(c.platform).scene_file(room().write(dir, "room")).frames(40);
    // All three buttons are watched, since they must show and hide together.
    for (const char* k : {"btn_izq", "btn_der", "btn_salto"}) r.watch(k);
    for (const auto& l : c.lines) r.input(l);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    for (const char* k : {"btn_izq", "btn_der", "btn_salto"}) {
        auto w = res.watch(k);
        for (auto [frame, shown] : c.shown) {
            // Two separate values: shown follows the way of playing, while visible must stay true
            // throughout, even in frames where the pads are hidden.
            EXPECT_EQ(w.at(frame)["vars"]["shown"], shown) << k << " at " << frame;
            EXPECT_EQ(w.at(frame)["visible"], true) << k << ": the gamepad's rule alone hides an icon";
        }
    }
}

// "other" stands for a desktop. There a touch shows the pads even outside the three regions, as at
// 500, 200, and finger -1 is the mouse. A key or a pad button hides them in its own frame, but
// connecting a pad does not: it connects in frame 2 and the pads still show in frames 5 and 11. On
// android and ios the same inputs change nothing.
INSTANTIATE_TEST_SUITE_P(
    platforms, touch_pads,
    ::testing::Values(
        pads_case{"desktop_hidden_until_a_touch", "other", {"10 touch down 1 500 200", "11 touch up 1"},
                  {{1, false}, {9, false}, {10, true}, {30, true}}},
        pads_case{"desktop_the_mouse_shows_them_as_a_finger", "other", {"10 touch down -1 864 464"},
                  {{9, false}, {10, true}}},
        pads_case{"desktop_hidden_again_by_a_key", "other",
                  {"5 touch down 1 170 464", "8 touch up 1", "12 key down right", "20 touch down 2 864 464"},
                  {{5, true}, {11, true}, {12, false}, {19, false}, {20, true}}},
        pads_case{"desktop_hidden_again_by_a_pad_button", "other",
                  {"2 pad connect 0", "5 touch down 1 170 464", "8 touch up 1", "12 pad down 0 x"},
                  {{5, true}, {11, true}, {12, false}, {13, false}}},
        pads_case{"android_shown_throughout", "android",
                  {"5 touch down 1 170 464", "8 touch up 1", "12 key down right", "14 pad connect 0",
                   "16 pad down 0 a"},
                  {{1, true}, {12, true}, {20, true}}},
        pads_case{"ios_shown_throughout", "ios", {"12 key down space"}, {{1, true}, {12, true}}}),
    [](const auto& info) { return info.param.name; });

// The hidden pads stay hidden through the next levels, and a touch in any of them brings them back.
TEST(touch_pads, the_way_of_playing_carries_over_to_the_next_attempt) {
    auto dir = temp_dir();
    fixture_map m = room();
    // The lava stands on the floor, from y 368 to 400. From 455 to its edge at 700 is 245 pixels,
    // about 61 frames at 4 pixels a frame, so the 400 frames leave ample time for the death and
    // the restart.
    m.rect("enemigo_lava", 700, 368, 96, 32);
    run r(dir);
    r.scene_file(m.write(dir, "room")).watch("btn_izq").frames(400);
    r.input("5 touch down 1 170 464").input("6 touch up 1");
    r.press(10, "right");  // walks into the lava, dies; the restart builds the pads anew
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    // Only a scene event with a restart entry counts, not the first loading of the room. A result
    // of -1 would mean the hero did not die, and the checks below would have nothing to look at.
    long long restart = res.first_frame("scene", [](const json& e) { return e.contains("restart"); });
    ASSERT_GT(restart, 0);
    auto w = res.watch("btn_izq");
    // The touch in frame 5 has shown the pads and the key in frame 10 hides them. The buttons
    // built by the restart must begin hidden as well, though they are new objects.
    EXPECT_EQ(w.at(9)["vars"]["shown"], true);
    EXPECT_EQ(w.at(10)["vars"]["shown"], false);
    EXPECT_EQ(w.at(restart + 1)["vars"]["shown"], false);
}

}  // namespace
