// Coins, their value, the popups and the bits a pickup throws.
#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// The y of the floor's top. The walls below are 112 high, so they reach down to 512.
constexpr double floor_y = 400;

// Picks the trace's create events of one kind, so a test can count what appeared and read where
// and in which frame.
std::vector<json> creates(const result& r, const std::string& kind) {
    std::vector<json> out;
    for (const auto& e : r.events("create"))
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

// The hero starts at 300 and runs right into the coin at 400. The coin at 800, 100 stays out of
// reach, so the score shows the value of one coin alone.
TEST(coins, an_untouched_coin_is_worth_1000_and_bursts) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(400, floor_y - 24).coin(800, 100);
    result res = run(dir).scene_file(m.write(dir, "coin")).press(2, "right").frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto bits = creates(res, "coin");
    ASSERT_EQ(bits.size(), 6u);
    // The first bit's frame stands for the pickup, so the test does not depend on how long the run
    // to the coin takes. The other bits, the popup and the sound must all share it.
    long long pickup = bits[0]["frame"];
    for (const auto& b : bits) {
        EXPECT_EQ(b["frame"], pickup);
        EXPECT_NEAR(b["x"].get<double>(), 400, 10);
        EXPECT_NEAR(b["y"].get<double>(), floor_y - 24, 10);
    }
    auto popups = creates(res, "puntos_subiendo");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["frame"], pickup);
    EXPECT_EQ(popups[0]["x"], 400);
    // 50 pixels above the coin: 400 - 24 - 50 = 326.
    EXPECT_EQ(popups[0]["y"], floor_y - 24 - 50);
    EXPECT_EQ(res.dump["score"], 1000);
    EXPECT_EQ(res.dump["globals"]["puntos"], 1000);
    EXPECT_EQ(res.first_frame("sound", [](const json& e) { return e["name"] == "snd_recoger_moneda"; }), pickup);
}

TEST(coins, with_the_sound_off_the_pickup_is_silent_but_the_same) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(300, floor_y - 24).coin(800, 100);
    run r(dir);
    // The progress file turns the sound off before the game starts. The coin lies where the hero
    // stands, so five frames without a key are enough to take it.
    r.progress("[dummy]\nnivel = 1\nmusica = 0\n");
    result res = r.scene_file(m.write(dir, "coin")).frames(5).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_TRUE(res.events("sound").empty());
    EXPECT_EQ(creates(res, "coin").size(), 6u);
    EXPECT_EQ(res.dump["score"], 1000);
}

TEST(coins, a_coin_a_monster_touched_is_worth_500_and_shows_the_penalty) {
    auto dir = temp_dir();
    fixture_map m;
    // A monster shuttles across the coin between two markers, far from the hero.
    m.level(100, floor_y).wall(0, floor_y, 910, 112).coin(600, 200).coin(880, 100);
    m.at("punto_de_control_7", 520, 200).at("punto_de_control_7", 680, 200).at("enemigo_7", 600, 200);
    result res = run(dir).scene_file(m.write(dir, "steal")).watch("moneda1").frames(80).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto fireworks = res.events("effect");
    ASSERT_EQ(fireworks.size(), 1u);  // one touch counts, however many frames it lasts
    EXPECT_EQ(fireworks[0]["type"], "firework");
    EXPECT_EQ(fireworks[0]["size"], "small");
    EXPECT_EQ(fireworks[0]["color"], "#FF0000");
    EXPECT_EQ(fireworks[0]["x"], 600);
    EXPECT_EQ(fireworks[0]["y"], 200 - 12);
    long long t = fireworks[0]["frame"];
    auto steal_sounds = res.events("sound");
    ASSERT_EQ(steal_sounds.size(), 1u);
    EXPECT_EQ(steal_sounds[0]["name"], "snd_mostruo_coge_moneda");

    auto w = res.watch("moneda1");
    // Searches the trace itself because the map from res.watch has one entry for a frame, while
    // two coins are watched. A frame without the stolen coin gives a null json, which equals none
    // of the expected numbers.
    auto coin_at = [&](long long f) {
        // The watch lists both coins each frame; the stolen one is the one at x 600.
        for (const auto& e : res.trace)
            if (e["event"] == "watch" && e["frame"] == f && e["x"] == 600) return e;
        return json();
    };
    // Counted from the touch in frame t, the coin keeps its width at first, is wider at t + 30,
    // and has shrunk to 0.75 by t + 42, where it still is at t + 60.
    EXPECT_EQ(coin_at(t)["vars"]["tocando"], 1);
    EXPECT_EQ(coin_at(t)["image_xscale"], 1);
    EXPECT_EQ(coin_at(t + 30)["image_xscale"], 1.25);
    EXPECT_EQ(coin_at(t + 42)["image_xscale"], 0.75);
    EXPECT_EQ(coin_at(t + 60)["image_xscale"], 0.75);
    auto penalties = creates(res, "puntos_monstruos_subiendo");
    ASSERT_EQ(penalties.size(), 1u);
    // The penalty appears 30 frames after the touch, at the moment the coin is checked at its
    // widest, and 50 pixels above it: 200 - 50 = 150.
    EXPECT_EQ(penalties[0]["frame"], t + 30);
    EXPECT_EQ(penalties[0]["y"], 150);
    // Gone 40 frames later, and no score changes for it.
    EXPECT_EQ(res.first_frame("destroy", [](const json& e) { return e["kind"] == "puntos_monstruos_subiendo"; }),
              t + 70);
    // The hero stays at 100, far from both coins, so a theft by itself neither adds nor takes away
    // points.
    EXPECT_EQ(res.dump["score"], 0);
}

TEST(coins, the_stolen_coin_then_taken_gives_500) {
    auto dir = temp_dir();
    fixture_map m;
    // The monster crosses the coin early; the hero comes for it later from below.
    m.level(600, floor_y).wall(0, floor_y, 910, 112).coin(600, 300).coin(880, 100);
    m.at("punto_de_control_7", 520, 300).at("punto_de_control_7", 680, 300).at("enemigo_7", 600, 300);
    // The jump waits until frame 50 so that the monster, which starts on the coin, has touched it
    // first. An untouched coin would give 1000 here.
    result res = run(dir).scene_file(m.write(dir, "steal")).press(50, "up").frames(70).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.dump["globals"]["puntos"], 500);
    EXPECT_EQ(res.dump["score"], 500);
}

TEST(coins, two_coins_in_one_frame_make_two_popups_and_add_both) {
    auto dir = temp_dir();
    fixture_map m;
    // The two coins lie 5 pixels to either side of the hero's start, so both are taken at once
    // without a key.
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(295, floor_y - 24).coin(305, floor_y - 30).coin(800, 100);
    result res = run(dir).scene_file(m.write(dir, "two")).frames(5).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto popups = creates(res, "puntos_subiendo");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]["frame"], popups[1]["frame"]);
    // Six bits for each of the two coins, and 1000 points each.
    EXPECT_EQ(creates(res, "coin").size(), 12u);
    EXPECT_EQ(res.dump["score"], 2000);
}

TEST(coins, a_popup_rises_2_pixels_a_frame_for_40_frames) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(300, floor_y - 24).coin(800, 100);
    result res = run(dir).scene_file(m.write(dir, "popup")).watch("puntos_subiendo").frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto w = res.watch("puntos_subiendo");
    // The map is ordered by frame, so its ends are the popup's first and last frames.
    long long first = w.begin()->first, last = w.rbegin()->first;
    // 40 frames counted inclusively span 39 steps, and 39 steps of 2 pixels are the 78 below: y
    // goes from 326 to 248.
    EXPECT_EQ(last - first, 39);
    EXPECT_EQ(w.at(first)["y"], floor_y - 24 - 50);
    EXPECT_EQ(w.at(last)["y"], floor_y - 24 - 50 - 78);
}

TEST(coin_bits, settle_on_a_platform_then_fade_and_end) {
    auto dir = temp_dir();
    fixture_map m;
    // The platform's top is at 360 and the coin at 370, so the bits have to rise past the platform
    // before they can come to rest on it.
    m.level(300, floor_y).wall(0, floor_y, 910, 112).platform(0, floor_y - 40, 910).coin(300, floor_y - 30);
    m.coin(800, 100);
    result res = run(dir).scene_file(m.write(dir, "bits")).watch("coin").frames(200).go();
    ASSERT_EQ(res.status, 0) << res.err;
    // Keyed by bit id, then by frame, because six bits are watched at the same time.
    std::map<long long, std::map<long long, json>> by_bit;
    for (const auto& e : res.trace)
        if (e["event"] == "watch" && e["kind"] == "coin") by_bit[e["id"]][e["frame"]] = e;
    ASSERT_EQ(by_bit.size(), 6u);
    int settled = 0;
    for (auto& [id, frames] : by_bit) {
        long long s = -1;
        // Finds the first frame at rest. A bit at the top of its flight can also have no vertical
        // speed, so gravity must be zero as well.
        for (auto& [f, e] : frames)
            if (e["gravity"] == 0 && e["vspeed"] == 0) {
                s = f;
                break;
            }
        // A bit that does not come to rest is skipped; the check after the loop makes sure that at
        // least one did.
        if (s < 0) continue;
        ++settled;
        // Resting on the platform's top.
        EXPECT_LE(frames.at(s)["y"].get<double>(), floor_y - 40 + 2);
        // Full opacity lasts through s + 38, the fade starts at s + 39 and reaches zero at s + 55,
        // one frame before the bit is destroyed.
        for (long long f = s; f <= s + 38; ++f) EXPECT_EQ(frames.at(f)["image_alpha"], 1) << id << " " << f;
        EXPECT_LT(frames.at(s + 39)["image_alpha"].get<double>(), 1);
        EXPECT_EQ(frames.at(s + 55)["image_alpha"], 0);
        EXPECT_EQ(frames.rbegin()->first, s + 55);  // destroyed in the timer pass of s + 56
        long long end = res.first_frame("destroy", [&](const json& e) { return e["id"] == id; });
        EXPECT_EQ(end, s + 56);
    }
    EXPECT_GT(settled, 0);
}

TEST(coin_bits, rise_85_to_150_pixels_before_falling) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(300, floor_y - 24).coin(800, 100);
    result res = run(dir).scene_file(m.write(dir, "rise")).watch("coin").frames(40).go();
    ASSERT_EQ(res.status, 0) << res.err;
    // For each bit, the y it was created at and the smallest y seen so far. Smaller y is higher,
    // so the difference is the rise.
    std::map<long long, std::pair<double, double>> start_top;
    for (const auto& e : res.events("create"))
        if (e["kind"] == "coin") start_top[e["id"]] = {e["y"], e["y"]};
    for (const auto& e : res.trace)
        if (e["event"] == "watch" && e["kind"] == "coin") {
            // A watched id without a create event would add an entry here and upset the count of
            // six below.
            auto& st = start_top[e["id"]];
            st.second = std::min(st.second, e["y"].get<double>());
        }
    ASSERT_EQ(start_top.size(), 6u);
    for (auto& [id, st] : start_top) {
        // The limits leave 5 pixels of slack on each side of the 85 to 150 in the test's name. A
        // bit created at 376 that gets up to 276 has risen 100.
        EXPECT_GE(st.first - st.second, 80) << id;
        EXPECT_LE(st.first - st.second, 155) << id;
    }
}

}  // namespace
