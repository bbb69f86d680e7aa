// The level sequence and the death cycle: clearing a level, the map, dying and the restart.
#include "tests/game/scenario.hpp"

#include "game/flow/progress.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

constexpr double floor_y = 400;

long long scene_frame(const result& r, const std::string& name, bool restart = false) {
    return r.first_frame("scene", [&](const json& e) {
        return e["name"] == name && (!restart || (e.contains("restart") && e["restart"] == true));
    });
}

// The level starts at the end of frame 0; the hero drops from y 100 and its hit box first
// touches the lava (top at 200) in frame 16, while it shows animation frame 0. On the way down
// it takes a coin; another is left so that the level does not clear.
constexpr long long lava_touch = 16;
fixture_map lava_drop() {
    fixture_map m;
    m.at("init_level", 0, 0).at("heroe", 455, 100).rect("enemigo_lava", 439, 194, 32, 32);
    m.coin(455, 150).coin(800, 60);
    return m;
}

std::vector<std::string> estados(const result& r) {
    std::vector<std::string> out;
    for (const auto& e : r.events("estado")) out.push_back(e["value"]);
    return out;
}

TEST(level_clear, comes_40_frames_after_the_last_pickup_and_saves) {
    auto dir = temp_dir();
    fixture_map m;
    // Far enough apart that the first popup has gone before the second pickup.
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(340, floor_y - 24).coin(600, floor_y - 24);
    run r(dir);
    r.progress("[dummy]\nnivel = 1\nscore = 7000\nmusica = 1\nnum = 3\n");
    result res = r.scene_file(m.write(dir, "room1")).press(2, "right").frames(120).go();
    ASSERT_EQ(res.status, 0) << res.err;
    long long last_pickup = -1;
    for (const auto& e : res.events("destroy"))
        if (e["kind"] == "moneda1") last_pickup = e["frame"];
    ASSERT_GT(last_pickup, 0);
    EXPECT_EQ(scene_frame(res, "room_mapa"), last_pickup + 40);
    auto file = read_progress(r.save_dir());
    EXPECT_EQ(file["nivel"], "2");
    EXPECT_EQ(file["score"], "9000");
    EXPECT_EQ(file["musica"], "1");
    EXPECT_EQ(file["num"], "4");
    EXPECT_EQ(file["md5"], zv::score_digest(9000, 1707));
    auto files = res.events("file");
    ASSERT_EQ(files.size(), 2u);  // start-up, then the clear
    EXPECT_EQ(files[1]["frame"], last_pickup + 40);
    EXPECT_EQ(files[1]["keys"]["nivel"], "2");
}

TEST(level_clear, two_last_coins_in_one_frame_clear_once) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(295, floor_y - 24).coin(305, floor_y - 24);
    run r(dir);
    r.progress("[dummy]\nnivel = 5\nscore = 1000\n");
    result res = r.scene_file(m.write(dir, "room5")).frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.events("file").size(), 2u);
    EXPECT_EQ(read_progress(r.save_dir())["nivel"], "6");
    EXPECT_EQ(res.dump["globals"]["nivel"], 6);
}

TEST(level_clear, does_not_happen_while_a_coin_is_left_nor_on_the_last_level) {
    for (std::string level : {"3", "46"}) {
        auto dir = temp_dir() / level;
        fixture_map m;
        m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(300, floor_y - 24);
        if (level == "3") m.coin(800, 100);
        run r(dir);
        r.progress("[dummy]\nnivel = " + level + "\n");
        result res = r.scene_file(m.write(dir, "room" + level)).frames(60).go();
        ASSERT_EQ(res.status, 0) << res.err;
        EXPECT_EQ(scene_frame(res, "room_mapa"), -1) << level;
        EXPECT_EQ(read_progress(r.save_dir())["nivel"], level);
    }
}

TEST(goal, opens_the_ending_only_with_no_coin_left_and_saves_nothing) {
    struct goal_case {
        bool coin_left;
        long long ending;  // -1: none
    };
    for (goal_case c : {goal_case{true, -1}, goal_case{false, 1}}) {
        auto dir = temp_dir() / (c.coin_left ? "left" : "none");
        fixture_map m;
        m.level(300, floor_y).wall(0, floor_y, 910, 112).at("oni", 330, floor_y - 32);
        m.coin(c.coin_left ? 800 : 300, c.coin_left ? 100 : floor_y - 24);
        run r(dir);
        r.progress("[dummy]\nnivel = 46\nscore = 90000\n");
        result res = r.scene_file(m.write(dir, "room46")).press(10, "right").frames(40).go();
        ASSERT_EQ(res.status, 0) << res.err;
        EXPECT_EQ(scene_frame(res, "room_final") >= 0, !c.coin_left);
        EXPECT_EQ(res.events("file").size(), 1u);  // start-up's write only
    }
}

TEST(map, the_sign_shows_the_level_and_opens_it_after_120_frames) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = 3\n");
    result res = r.scene("room_mapa").frames(130).go();
    ASSERT_EQ(res.status, 0) << res.err;
    long long map = scene_frame(res, "room_mapa");
    EXPECT_EQ(map, 0);
    // A scene built at the end of frame 0 runs its 120th frame as frame 120.
    EXPECT_EQ(scene_frame(res, "room3"), map + 120);
    auto sounds = res.events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "snd_bg");
    EXPECT_EQ(sounds[0]["loop"], true);
    EXPECT_EQ(sounds[0]["frame"], map + 120);
}

// The sign carries the title the level's map gives it, read from the map as the sign is made.
TEST(map, the_sign_names_the_level_it_opens) {
    for (auto [nivel, title] : {std::pair{5, "Hot floor"}, std::pair{1, "First steps"}, std::pair{46, "The goal"}}) {
        auto dir = temp_dir();
        run r(dir);
        r.progress("[dummy]\nnivel = " + std::to_string(nivel) + "\n");
        result res = r.scene("room_mapa").frames(3).go();
        ASSERT_EQ(res.status, 0) << res.err;
        const json* sign = res.entity("cartel_level");
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ((*sign)["vars"]["title"], title) << "level " << nivel;
    }
}

TEST(death, lava_kills_and_the_cycle_restarts_the_level_291_frames_later) {
    auto dir = temp_dir();
    fixture_map m = lava_drop();
    run r(dir);
    r.progress("[dummy]\nnivel = 2\nscore = 4000\n");
    result res = r.scene_file(m.write(dir, "room2")).watch("heroe").watch("ready").watch("go").frames(320).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe");
    long long t = res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; });
    ASSERT_EQ(t, lava_touch);
    EXPECT_EQ(hero.at(t)["image_index"], 0);
    EXPECT_EQ(hero.at(t)["sprite"], "spr_heroe_muriendo");
    long long ready = t + 101;
    EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "ready"; }), ready);
    EXPECT_EQ(hero.at(ready)["image_index"], 100);
    EXPECT_EQ(hero.at(ready)["visible"], false);
    EXPECT_EQ(hero.at(ready - 1)["visible"], true);
    EXPECT_EQ(scene_frame(res, "room2", true), t + 291);
    EXPECT_EQ(res.first_frame("estado", [&](const json& e) { return e["value"] == "vivo" && e["frame"] > t; }),
              t + 291);

    auto effects = res.events("effect");
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ(effects[0]["frame"], t);
    EXPECT_EQ(effects[0]["type"], "smoke");
    EXPECT_EQ(effects[0]["size"], "large");
    EXPECT_EQ(effects[0]["color"], "#FFFFFF");
    EXPECT_EQ(effects[0]["layer"], "below");
    EXPECT_EQ(effects[0]["x"], 439);  // the lava's own position
    EXPECT_EQ(effects[1]["frame"], ready);

    auto at = [&](const char* kind, long long f) { return res.watch(kind).at(f); };
    EXPECT_EQ(at("ready", ready)["x"], 455);
    EXPECT_EQ(at("ready", ready + 60)["x"], 455);
    EXPECT_EQ(at("go", ready + 60)["x"], 1184);
    EXPECT_EQ(at("ready", ready + 99)["x"].get<double>() > -288, true);
    EXPECT_EQ(at("go", ready + 100)["x"], 455);
    EXPECT_EQ(res.watch("ready").count(ready + 100), 0u);  // destroyed in that frame's timer pass
    EXPECT_EQ(at("go", ready + 150)["x"], 455);
    EXPECT_EQ(at("go", ready + 190)["x"], -288);

    std::vector<std::pair<long long, std::string>> sounds;
    for (const auto& e : res.events("sound")) sounds.emplace_back(e["frame"], e["name"]);
    using p = std::pair<long long, std::string>;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), p{t, "snd_muerte"}), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), p{ready, "snd_ready"}), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), p{ready + 150, "snd_go"}), sounds.end());
}

TEST(death, the_restart_brings_back_the_stored_score) {
    auto dir = temp_dir();
    fixture_map m = lava_drop();
    run r(dir);
    r.progress("[dummy]\nnivel = 2\nscore = 4000\n");
    // The coin taken on the way down is lost with the attempt.
    result after = r.scene_file(m.write(dir, "room2")).frames(lava_touch + 291 + 1).go();
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.dump["score"], 4000);
    EXPECT_EQ(after.dump["globals"]["estado"], 1);
    EXPECT_EQ(after.dump["globals"]["nivel_superado"], false);
    // Every coin is back, untouched.
    int coins = 0;
    for (const auto& e : after.dump["entities"])
        if (e["kind"] == "moneda1") {
            ++coins;
            EXPECT_EQ(e["vars"]["tocando"], 0);
        }
    EXPECT_EQ(coins, 2);
}

TEST(death, touches_while_not_in_play_do_nothing) {
    auto dir = temp_dir();
    fixture_map m;
    // Two lava pools one under the other: the dying hero falls through the second.
    m.at("init_level", 0, 0).at("heroe", 455, 100).rect("enemigo_lava", 439, 194, 32, 32);
    m.rect("enemigo_lava", 439, 320, 32, 32).coin(800, 60);
    result res = run(dir).scene_file(m.write(dir, "room2")).frames(100).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.events("effect").size(), 1u);
    auto e = estados(res);
    EXPECT_EQ(std::count(e.begin(), e.end(), "muriendo"), 1);
}

// A pool on a floor: the dead hero sinks to the floor and lies in the lava through the whole
// cycle, and is still there when the go banner sets the state back to vivo for the restart.
TEST(death, a_hero_lying_in_lava_dies_once_per_attempt) {
    auto dir = temp_dir();
    fixture_map m;
    m.at("init_level", 0, 0).at("heroe", 455, 100).rect("enemigo_lava", 407, 368, 96, 32);
    m.wall(0, 400, 910, 112).coin(800, 60);
    run r(dir);
    r.progress("[dummy]\nnivel = 5\nmusica = 1\n");
    result res = r.scene_file(m.write(dir, "room5")).frames(700).go();
    ASSERT_EQ(res.status, 0) << res.err;
    std::vector<long long> restarts, deaths, smokes_at_lava, muriendo;
    for (const auto& e : res.events("scene"))
        if (e.contains("restart")) restarts.push_back(e["frame"]);
    for (const auto& e : res.events("sound"))
        if (e["name"] == "snd_muerte") deaths.push_back(e["frame"]);
    for (const auto& e : res.events("effect"))
        if (e["x"] == 407) smokes_at_lava.push_back(e["frame"]);
    for (const auto& e : res.events("estado"))
        if (e["value"] == "muriendo") muriendo.push_back(e["frame"]);
    ASSERT_EQ(restarts.size(), 2u);
    ASSERT_EQ(deaths.size(), 3u) << "one death before each restart and one after the last";
    EXPECT_LT(deaths[0], restarts[0]);
    EXPECT_GT(deaths[1], restarts[0]);
    EXPECT_LT(deaths[1], restarts[1]);
    EXPECT_GT(deaths[2], restarts[1]);
    EXPECT_EQ(smokes_at_lava, deaths);
    EXPECT_EQ(muriendo, deaths);
    // Each attempt takes the same time: a death in the restart frame would have shifted nothing
    // else, only doubled the sound and the smoke.
    EXPECT_EQ(restarts[0] - deaths[0], restarts[1] - deaths[1]);
}

TEST(death, with_the_sound_off_the_cycle_is_silent_and_the_same) {
    auto dir = temp_dir();
    fixture_map m = lava_drop();
    run r(dir);
    r.progress("[dummy]\nnivel = 2\nmusica = 0\n");
    result res = r.scene_file(m.write(dir, "room2")).frames(310).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_TRUE(res.events("sound").empty());
    EXPECT_EQ(scene_frame(res, "room2", true), lava_touch + 291);
}

}  // namespace
