// Touch regions, keys and the gamepad, mapped to the hero's actions and to Back.
#include "tests/game/scenario.hpp"

using namespace scenario;

namespace {

constexpr double floor_y = 400;

fixture_map room() {
    fixture_map m;
    m.level(455, floor_y).wall(0, floor_y, 910, 112);
    m.at("vk_back", 0, 0).at("btn_izq", 300, 300).at("btn_der", 300, 300).at("btn_salto", 300, 300);
    return m;
}

struct touch_case {
    double x, y;
    const char* acts_as;  // "left", "right", "jump" or "none"
};

std::string action_of(const std::map<long long, json>& w, long long from, long long to) {
    double dx = w.at(to)["x"].get<double>() - w.at(from)["x"].get<double>();
    double dy = w.at(to)["y"].get<double>() - w.at(from)["y"].get<double>();
    if (dy < 0) return "jump";
    if (dx < 0) return "left";
    if (dx > 0) return "right";
    return "none";
}

}  // namespace

class touch_regions : public ::testing::TestWithParam<touch_case> {};

TEST_P(touch_regions, act_as_their_keys_up_to_their_edges) {
    const auto& c = GetParam();
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(12);
    r.input("5 touch down 3 " + std::to_string(c.x) + " " + std::to_string(c.y));
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(action_of(res.watch("heroe"), 4, 11), c.acts_as) << c.x << "," << c.y;
}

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
    r.input("3 touch down 1 170 464").input("8 touch down 2 864 464").input("9 touch up 2");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    EXPECT_EQ(w.at(8)["vars"]["vspd"], -13);
    EXPECT_EQ(w.at(8)["vars"]["hspd"], 4);
    EXPECT_GT(w.at(19)["x"].get<double>(), w.at(8)["x"].get<double>());
}

TEST(controls, a_resting_finger_jumps_once) {
    auto dir = temp_dir();
    run r(dir);
    r.scene_file(room().write(dir, "room")).watch("heroe").frames(120);
    r.input("3 touch down 1 864 464");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.events("sound").size(), 1u);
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
    r.input("2 pad connect 0").input("2 pad connect 2").input("6 pad disconnect 2");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    // The highest connected slot is chosen; after the unplug the next scan falls back to slot 0.
    EXPECT_EQ(res.dump["globals"]["gamepad_device"], 0);
}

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
    r.scene_file(room().write(dir, "room")).frames(15);
    for (const auto& l : c.lines) r.input(l);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.first_frame("scene", [](const json& e) { return e["name"] == "room_menu"; }), c.frame);
}

INSTANTIATE_TEST_SUITE_P(inputs, back,
                         ::testing::Values(back_case{"backspace", {"7 key down backspace"}, 7},
                                           back_case{"pad_b", {"1 pad connect 0", "6 pad down 0 b"}, 6},
                                           back_case{"b_without_a_selected_pad", {"6 pad down 0 b"}, -1},
                                           back_case{"escape_is_not_back", {"6 key down escape"}, -1}),
                         [](const auto& info) { return info.param.name; });
