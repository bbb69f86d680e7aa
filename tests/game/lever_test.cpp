// The lever and the lightning barriers, through the harness on small fixture maps.
#include <algorithm>

#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

constexpr double floor_y = 400;
constexpr double stand_y = floor_y - 24;

json still_at(double frame) {
    return json{{{"name", "image_index"}, {"type", "float"}, {"value", frame}},
                {{"name", "image_speed"}, {"type", "float"}, {"value", 0}}};
}

std::vector<std::string> estados(const result& r) {
    std::vector<std::string> out;
    for (const auto& e : r.events("estado")) out.push_back(e["value"]);
    return out;
}

std::vector<json> effects_of(const result& r, const std::string& type) {
    std::vector<json> out;
    for (const auto& e : r.events("effect"))
        if (e["type"] == type) out.push_back(e);
    return out;
}

struct barrier_case {
    double frame;
    bool kills;
};

class barrier_on_frame : public ::testing::TestWithParam<barrier_case> {};

// Charged only strictly above frame 56, fractions included.
TEST_P(barrier_on_frame, kills_a_hero_in_play_only_when_charged) {
    const barrier_case& c = GetParam();
    auto dir = temp_dir();
    fixture_map m;
    m.level(455, floor_y).wall(0, floor_y, 910, 112).at("enemigo_rayo", 455, floor_y - 64, still_at(c.frame));
    result res = run(dir).scene_file(m.write(dir, "barrier")).frames(20).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto states = estados(res);
    auto dying = std::count(states.begin(), states.end(), "muriendo");
    auto smoke = effects_of(res, "smoke");
    if (c.kills) {
        EXPECT_EQ(dying, 1);
        EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), 1);
        ASSERT_EQ(smoke.size(), 1u);
        // The smoke shows where the barrier stands.
        EXPECT_EQ(smoke[0]["x"], 455);
        EXPECT_EQ(smoke[0]["y"], floor_y - 64);
    } else {
        EXPECT_EQ(dying, 0);
        EXPECT_TRUE(smoke.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(frames, barrier_on_frame,
                         ::testing::Values(barrier_case{0, false}, barrier_case{56, false}, barrier_case{56.5, true},
                                           barrier_case{57, true}, barrier_case{63, true}),
                         [](const auto& info) {
                             std::string s = std::to_string(info.param.frame);
                             s.erase(s.find_last_not_of('0') + 1);
                             if (s.back() == '.') s.pop_back();
                             for (char& ch : s)
                                 if (ch == '.') ch = '_';
                             return "frame_" + s;
                         });

TEST(barrier, its_own_animation_reaches_the_charged_frames) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(455, floor_y).wall(0, floor_y, 910, 112).at("enemigo_rayo", 455, floor_y - 64);
    result res = run(dir).scene_file(m.write(dir, "barrier")).frames(70).go();
    ASSERT_EQ(res.status, 0) << res.err;
    // From frame 0 at one frame a frame: 56 at the end of frame 56, 57 in frame 57.
    EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), 57);
}

struct not_in_play_case {
    const char* name;
    std::function<fixture_map()> scene;
    long long frames;
    std::vector<std::string> estados;
};

class barrier_outside_play : public ::testing::TestWithParam<not_in_play_case> {};

// A charged barrier touching the hit box while the hero dies, while the banners run or while it
// is teleported does nothing: no smoke, no sound, no new death.
TEST_P(barrier_outside_play, does_nothing) {
    const not_in_play_case& c = GetParam();
    auto dir = temp_dir();
    result res = run(dir).scene_file(c.scene().write(dir, "barrier")).frames(c.frames).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(estados(res), c.estados);
    bool died = std::find(c.estados.begin(), c.estados.end(), "muriendo") != c.estados.end();
    EXPECT_EQ(effects_of(res, "smoke").size(), died ? 2u : 0u);  // the touch, and the ready banner's
    long long deaths_heard = 0;
    for (const auto& e : res.events("sound")) deaths_heard += e["name"] == "snd_muerte";
    EXPECT_EQ(deaths_heard, died ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    states, barrier_outside_play,
    ::testing::Values(
        // The hero stands in a charged barrier: killed at once, then touched on through its dying
        // and the banners, up to just before the restart.
        not_in_play_case{"dying_and_banners",
                         [] {
                             fixture_map m;
                             m.level(455, floor_y).wall(0, floor_y, 910, 112).at("enemigo_rayo", 455, floor_y - 64, still_at(60));
                             return m;
                         },
                         280, {"vivo", "vivo", "muriendo", "ready"}},
        // A barrier that comes to charge (frame 57 and on) while the hero stands on a
        // teleporter, in frames 47 to 56 of a trip that started in frame 1.
        not_in_play_case{"teleported",
                         [] {
                             fixture_map m;
                             m.level(200, floor_y).wall(0, floor_y, 910, 112);
                             m.at("teletransportador_1", 200, floor_y - 22).at("teletransportador_2", 700, floor_y - 22);
                             m.at("enemigo_rayo", 200, floor_y - 64,
                                  json{{{"name", "image_index"}, {"type", "float"}, {"value", 10}}});
                             return m;
                         },
                         80, {"vivo", "vivo", "teletransportando", "vivo"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct lever_case {
    const char* name;
    int barriers;
    int musica;
};

class lever : public ::testing::TestWithParam<lever_case> {};

// The hero stands on the lever, walks off and comes back: one pull, four orange explosions at
// their fixed points, one explosion sound whatever the sound setting, every barrier gone, and
// the lever upside down. With no barriers, all the rest is the same.
TEST_P(lever, goes_off_once_per_life) {
    const lever_case& c = GetParam();
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, floor_y).wall(0, floor_y, 910, 112).at("palanca1", 300, stand_y);
    for (int i = 0; i < c.barriers; ++i) m.at("enemigo_rayo", 500 + 100 * i, floor_y - 64, still_at(0));
    run r(dir);
    r.progress("[dummy]\nnivel = 1\nmusica = " + std::to_string(c.musica) + "\n");
    result res = r.scene_file(m.write(dir, "lever")).watch("palanca1").press(20, "right").release(30, "right")
                     .press(40, "left").release(50, "left").frames(80).go();
    ASSERT_EQ(res.status, 0) << res.err;

    auto blasts = effects_of(res, "explosion");
    ASSERT_EQ(blasts.size(), 4u);
    const double at[4][2] = {{624, 176}, {624, 16}, {752, 16}, {752, 176}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(blasts[i]["frame"], 1);
        EXPECT_EQ(blasts[i]["x"], at[i][0]);
        EXPECT_EQ(blasts[i]["y"], at[i][1]);
        EXPECT_EQ(blasts[i]["size"], "medium");
        EXPECT_EQ(blasts[i]["color"], "#FF8000");
        EXPECT_EQ(blasts[i]["layer"], "below");
    }
    auto sounds = res.events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "snd_explosion");
    EXPECT_EQ(sounds[0]["frame"], 1);

    long long destroyed = 0;
    for (const auto& e : res.events("destroy")) destroyed += e["kind"] == "enemigo_rayo";
    EXPECT_EQ(destroyed, c.barriers);
    EXPECT_EQ(res.entity("enemigo_rayo"), nullptr);

    auto w = res.watch("palanca1");
    EXPECT_EQ(w.at(1)["vars"]["encendido"], 1);
    EXPECT_EQ(w.at(79)["image_yscale"], -1);
    EXPECT_EQ(w.at(79)["image_xscale"], 1);
    EXPECT_EQ(w.at(79)["image_angle"], 0);
}

INSTANTIATE_TEST_SUITE_P(scenes, lever,
                         ::testing::Values(lever_case{"with_barriers", 2, 1}, lever_case{"without_barriers", 0, 1},
                                           lever_case{"sound_off", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(lever, goes_off_under_a_dying_hero) {
    auto dir = temp_dir();
    fixture_map m;
    // Killed by lava in mid-air at once, the hero falls onto the lever while it dies.
    m.at("init_level", 0, 0).at("heroe", 300, 150).wall(0, floor_y, 910, 112).rect("enemigo_lava", 284, 140, 32, 32);
    m.at("palanca1", 300, stand_y);
    result res = run(dir).scene_file(m.write(dir, "lever")).frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    long long died = res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; });
    ASSERT_EQ(died, 1);
    auto blasts = effects_of(res, "explosion");
    ASSERT_EQ(blasts.size(), 4u);
    EXPECT_GT(blasts[0]["frame"].get<long long>(), died);
    EXPECT_EQ(res.entity("palanca1")->at("image_yscale"), -1);
}

}  // namespace
