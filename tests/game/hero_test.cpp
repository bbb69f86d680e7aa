// The hero's movement, frame by frame, on small fixture maps.
#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

constexpr double floor_y = 400;  // top of the fixture floor
// The hero's y is 24 pixels above its feet, so standing on the floor at 400 gives y 376.
constexpr double stand_y = floor_y - 24;

// A closed room with a floor at 400.
fixture_map room() {
    fixture_map m;
    // Places the hero at x 455 with its feet on the floor. The tests that start it in the air call
    // at() for each object instead.
    m.level(455, floor_y);
    m.wall(0, floor_y, 910, 112);
    return m;
}

// These helpers look up a frame with at(), so a frame the trace lacks throws and fails the test
// rather than reading as zero.
double y_at(const std::map<long long, json>& w, long long f) { return w.at(f)["y"].get<double>(); }
double x_at(const std::map<long long, json>& w, long long f) { return w.at(f)["x"].get<double>(); }
// The result stays json, which compares directly with a plain number; arithmetic and EXPECT_NEAR
// need get<double>(). The name must be one the trace records, since a const lookup of an absent
// key is undefined in nlohmann json.
json var(const std::map<long long, json>& w, long long f, const char* name) { return w.at(f)["vars"][name]; }

// y grows downwards, so the highest point is the smallest y. With no frames it returns 1e9, which
// no height check here would accept.
double highest(const std::map<long long, json>& w) {
    double top = 1e9;
    for (auto& [f, e] : w) top = std::min(top, e["y"].get<double>());
    return top;
}

TEST(hero, standing_still_keeps_speed_and_gravity_at_zero) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(room().write(dir, "room")).watch("heroe").frames(30).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    // Starts at 1 because the scene is built at the end of frame 0.
    for (long long f = 1; f < 30; ++f) {
        EXPECT_EQ(y_at(w, f), stand_y) << f;
        EXPECT_EQ(var(w, f, "vspd"), 0) << f;
        EXPECT_EQ(var(w, f, "grav"), 0) << f;
        EXPECT_EQ(var(w, f, "salto_num"), 1) << f;
        EXPECT_EQ(w.at(f)["sprite"], "sprite_heroe_parado");
        EXPECT_EQ(w.at(f)["image_speed"], 0.25);
    }
}

TEST(hero, a_jump_rises_147_pixels_and_lands_again) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(room().write(dir, "room")).watch("heroe").press(10, "up").release(11, "up")
                     .frames(80).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    EXPECT_EQ(y_at(w, 9), stand_y);
    // The jump sets the speed and moves the hero in the frame of the key press, with no frame of
    // delay.
    EXPECT_EQ(var(w, 10, "vspd"), -13);
    EXPECT_EQ(y_at(w, 10), stand_y - 13);
    EXPECT_EQ(var(w, 10, "salto_num"), 2);
    // Each frame moves by the speed rounded to whole pixels while gravity adds 0.6: 13 + 12 + 12 +
    // 11 + 11 + 10 and so on down to 1 makes 147. Changing the jump speed, gravity or rounding
    // shifts this sum. The key is let go at 11, so an early release does not shorten the rise.
    EXPECT_EQ(highest(w), stand_y - 147);
    EXPECT_EQ(y_at(w, 79), stand_y);
    // salto_num is 1 on the ground, 2 after the first jump and 3 after the second; landing sets it
    // back to 1.
    EXPECT_EQ(var(w, 79, "salto_num"), 1);
    auto sounds = res.events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "snd_salto");
    EXPECT_EQ(sounds[0]["frame"], 10);
}

TEST(hero, the_second_press_jumps_again_and_the_third_does_nothing) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(room().write(dir, "room")).watch("heroe")
                     .press(10, "up").release(11, "up").press(20, "up").release(21, "up").press(26, "up")
                     .release(27, "up").frames(30).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    // The second jump replaces the speed rather than adding to it: by frame 20 gravity alone would
    // have brought -13 to -7.
    EXPECT_EQ(var(w, 20, "vspd"), -13);
    EXPECT_EQ(var(w, 20, "salto_num"), 3);
    // The third press: gravity goes on as if nothing was pressed.
    EXPECT_NEAR(var(w, 26, "vspd").get<double>(), var(w, 25, "vspd").get<double>() + 0.6, 1e-9);
    EXPECT_EQ(var(w, 26, "salto_num"), 3);
    // One sound for each jump that happened, so the refused press is silent too.
    EXPECT_EQ(res.events("sound").size(), 2u);
}

TEST(hero, walking_off_an_edge_keeps_both_jumps) {
    auto dir = temp_dir();
    fixture_map m;
    // The ledge spans x 400 to 500. At 4 pixels a frame from 455 the hero is at 531 by frame 19,
    // well past its end.
    m.level(455, floor_y).wall(400, floor_y, 100, 32);
    result res = run(dir).scene_file(m.write(dir, "ledge")).watch("heroe").press(1, "right").frames(20).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    EXPECT_GT(var(w, 19, "vspd").get<double>(), 0);
    // Leaving the ground without a jump does not count as one, so the counter keeps its standing
    // value.
    EXPECT_EQ(var(w, 19, "salto_num"), 1);
    EXPECT_EQ(w.at(19)["sprite"], "sprite_heroe_saltando");
}

TEST(hero, a_head_bump_ends_the_rise_and_spends_the_steps_left_falling) {
    auto dir = temp_dir();
    fixture_map m = room();
    // A ceiling whose underside is 30 pixels above the hero's head (head at y - 20).
    m.wall(300, stand_y - 20 - 30 - 32, 300, 32);
    result res = run(dir).scene_file(m.write(dir, "ceiling")).watch("heroe").press(5, "up").frames(12).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    // 30 pixels of room: 13 up in the jump's frame, 12 in the next, and in the third (12
    // steps) 5 more up, the bump, and the 6 steps left spent falling.
    EXPECT_EQ(y_at(w, 5), stand_y - 13);
    EXPECT_EQ(y_at(w, 6), stand_y - 25);
    EXPECT_EQ(var(w, 7, "vspd"), 0);
    // The bump itself uses up one of the 12 steps: 5 up, 1 blocked, 6 down, which ends at 376 - 30
    // + 6 = 352.
    EXPECT_EQ(y_at(w, 7), stand_y - 30 + 6);
    // It then falls back under gravity.
    EXPECT_NEAR(var(w, 8, "vspd").get<double>(), 0.6, 1e-9);
}

TEST(hero, lands_on_a_one_way_platform_from_above) {
    auto dir = temp_dir();
    fixture_map f;
    // The hero starts in the air above the platform. The floor lies beneath it, so a platform that
    // failed to hold would show as y 376 instead of 276.
    f.at("init_level", 0, 0).at("heroe", 455, 200).wall(0, floor_y, 910, 112).platform(380, 300, 160);
    result res = run(dir).scene_file(f.write(dir, "platform")).watch("heroe").frames(40).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    EXPECT_EQ(y_at(w, 39), 300 - 24);
    EXPECT_EQ(var(w, 39, "vspd"), 0);
}

TEST(hero, jumps_up_through_a_one_way_platform_and_stands_on_it) {
    auto dir = temp_dir();
    fixture_map m = room();
    m.platform(380, floor_y - 96, 160);  // 96 above the floor: within a single jump
    result res = run(dir).scene_file(m.write(dir, "through")).watch("heroe").press(5, "up").frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    // The body reaches from y - 20 to y + 24, 44 pixels in all. The full jump peaks at 376 - 147 =
    // 229, under the limit of 260, so the platform did not cut the rise short.
    EXPECT_LT(highest(w), floor_y - 96 - 44);  // its whole body went above the platform
    EXPECT_EQ(y_at(w, 59), floor_y - 96 - 24);
    EXPECT_EQ(var(w, 59, "salto_num"), 1);
}

TEST(hero, falls_through_the_bottom_and_comes_back_at_the_top) {
    auto dir = temp_dir();
    fixture_map m;
    // No floor at all. From 560 the hero needs about a dozen frames of falling to reach 608, so 30
    // frames are enough to see the wrap.
    m.at("init_level", 0, 0).at("heroe", 455, 560);
    result res = run(dir).scene_file(m.write(dir, "pit")).watch("heroe").frames(30).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    long long wrap = -1;
    // While falling y only grows, so the first frame where it drops is the wrap. The search starts
    // at 2 because it compares with the frame before.
    for (long long f = 2; f < 30; ++f)
        if (y_at(w, f) < y_at(w, f - 1)) {
            wrap = f;
            break;
        }
    // Must stop the test here: with wrap still -1 the lookups below would throw.
    ASSERT_GT(wrap, 0);
    // The hero has to come within one frame's fall of 608 before it wraps; 13 is a generous bound,
    // as its speed is still below that here.
    EXPECT_GE(y_at(w, wrap - 1), 608 - 13);
    // It keeps falling at its speed from -32.
    double v = var(w, wrap, "vspd").get<double>();
    EXPECT_NEAR(y_at(w, wrap), -32 + std::lround(v), 1e-9);
    EXPECT_NEAR(v, var(w, wrap - 1, "vspd").get<double>() + 0.6, 1e-9);
}

TEST(hero, right_wins_over_left_and_walls_stop_it_flush) {
    auto dir = temp_dir();
    fixture_map m = room();
    m.wall(600, floor_y - 64, 32, 64);
    // Both keys go down in the same frame and stay down, so right has to win for the whole run.
    result res = run(dir).scene_file(m.write(dir, "wall")).watch("heroe").press(5, "left").press(5, "right")
                     .frames(80).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    EXPECT_EQ(x_at(w, 5), 459);
    EXPECT_EQ(var(w, 5, "hspd"), 4);
    // From 459, 32 full steps of 4 reach 587, and the next is cut to 3 to end at 590. A move that
    // refused the whole step would leave a gap of 3 pixels.
    EXPECT_EQ(x_at(w, 79), 600 - 10);  // its box's right edge against the wall
    // Pushing against the wall still shows the run, facing right, because the key is held.
    EXPECT_EQ(w.at(79)["sprite"], "sprite_heroe_corriendo");
    EXPECT_EQ(w.at(79)["image_xscale"], 1);
}

TEST(hero, a_jump_while_running_shows_the_running_sprite_first) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(room().write(dir, "room")).watch("heroe").press(5, "right").press(10, "up")
                     .frames(13).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("heroe");
    // The jump has already begun in frame 10, but the sprite changes only in the next one.
    EXPECT_EQ(w.at(10)["sprite"], "sprite_heroe_corriendo");
    EXPECT_EQ(w.at(11)["sprite"], "sprite_heroe_saltando");
    EXPECT_EQ(w.at(11)["image_speed"], 0);
}

TEST(hero, the_hit_box_follows_the_hero_in_the_same_frame) {
    auto dir = temp_dir();
    result res = run(dir).scene_file(room().write(dir, "room")).watch("heroe").watch("mascara_heroe_enemigos")
                     .press(3, "right").press(6, "up").frames(20).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto h = res.watch("heroe");
    auto b = res.watch("mascara_heroe_enemigos");
    for (long long f = 1; f < 20; ++f) {
        EXPECT_EQ(b.at(f)["x"], h.at(f)["x"]) << f;
        EXPECT_EQ(b.at(f)["y"], h.at(f)["y"]) << f;
        EXPECT_EQ(b.at(f)["visible"], false);
    }
}

}  // namespace
