// The flower, which spits a shot to the left once per animation cycle, and its shot.
#include "tests/game/scenario.hpp"

#include <algorithm>
#include <cmath>
#include <set>

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// The hero stands at the bottom, below every shot these tests fire, so that no death restarts
// the scene (and the flowers' animations with it).
fixture_map out_of_reach() {
    fixture_map m;
    m.level(60, 504).wall(0, 504, 910, 8);
    return m;
}

json placed_value(const std::string& name, const char* type, double value) {
    return json::array({{{"name", name}, {"type", type}, {"value", value}}});
}

const json& sprite(const std::string& name) {
    static const json manifest = [] {
        std::ifstream in(fs::path(ZARVIO_DATA_DIR) / "sprites" / "sprites.json");
        return json::parse(in)["sprites"];
    }();
    return manifest.at(name);
}

struct box {
    double left, top, right, bottom;
    bool overlaps(const box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};
// The collision box of an entity showing `sprite_name` at (x, y).
box box_at(const std::string& sprite_name, double x, double y) {
    const json& s = sprite(sprite_name);
    double ox = s["origin"][0], oy = s["origin"][1];
    return {x + s["bbox"][0].get<double>() - ox, y + s["bbox"][1].get<double>() - oy,
            x + s["bbox"][2].get<double>() - ox, y + s["bbox"][3].get<double>() - oy};
}

std::vector<json> shots_made(const result& r) {
    std::vector<json> out;
    for (const auto& e : r.events("create"))
        if (e["kind"] == "disparo_flor") out.push_back(e);
    return out;
}

TEST(flower, its_sprite_reaches_frame_25_exactly_at_its_own_speed) {
    const json& s = sprite("spr_enemigo_flor");
    EXPECT_GT(s["frames"].get<int>(), 25);
    // The sum of its steps, as the animation adds them, lands on 25 itself.
    double speed = s["speed"], frame = 0;
    ASSERT_GT(speed, 0);
    while (frame < 25) frame += speed;
    EXPECT_EQ(frame, 25);
}

struct speed_case {
    double speed;
    long long first_shot;  // the frame of the update that first sees the animation at or past 25
};

// The scene is built at the end of frame 0; the update of frame f sees the animation after f - 1
// steps. Speeds that land on 25 fire where "frame equals 25" would; the others fire in the frame
// after the step that passes 25 (0.3: 25.2 after 84 steps), or that reaches it but for the
// rounding of adding 0.1 or 0.2 (25.000000000000085 after 250 steps, 24.999999999999943 after
// 125).
TEST(flower, fires_in_the_frame_its_animation_reaches_or_passes_25_once_a_cycle) {
    const std::vector<speed_case> cases{{0.25, 101}, {0.5, 51}, {0.3, 85}, {0.1, 251}, {0.2, 126},
                                        // backwards: from 0 round to 31.75, and down to 25 after 28 steps
                                        {-0.25, 29}};
    auto dir = temp_dir();
    fixture_map m = out_of_reach();
    for (std::size_t i = 0; i < cases.size(); ++i)
        m.at("enemigo_flor", 700, 40 + 70 * double(i), placed_value("image_speed", "float", cases[i].speed));
    result res = run(dir).scene_file(m.write(dir, "flowers")).frames(900).go();
    ASSERT_EQ(res.status, 0) << res.err;
    ASSERT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), -1)
        << "the hero was hit, and the scene restarted";
    auto shots = shots_made(res);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const speed_case& c = cases[i];
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        double flower_y = 40 + 70 * double(i);
        std::vector<long long> frames;
        for (const auto& s : shots)
            if (s["y"] == flower_y + 48) {
                EXPECT_EQ(s["x"], 700);
                frames.push_back(s["frame"]);
            }
        if (frames.size() < 2) {  // every speed is told, not only the first to fail
            ADD_FAILURE() << "fired " << frames.size() << " times";
            continue;
        }
        EXPECT_EQ(frames[0], c.first_shot);
        // One shot a cycle of the sprite's 32 frames.
        double cycle = 32 / std::abs(c.speed);
        for (std::size_t k = 1; k < frames.size(); ++k) {
            long long gap = frames[k] - frames[k - 1];
            EXPECT_TRUE(gap == std::floor(cycle) || gap == std::ceil(cycle)) << gap;
        }
        EXPECT_EQ(frames.size(), std::size_t(std::floor((900 - c.first_shot) / cycle)) + 1);
    }
}

TEST(flower, fires_and_its_shots_fly_in_every_play_state) {
    auto dir = temp_dir();
    fixture_map m;
    // The hero drops onto lava in frame 16: dying until 117, the banners until the restart at
    // the end of frame 307. One flower starts a step short of 25, the other at 0; their shots
    // fly left at rows the falling hero never reaches.
    m.at("init_level", 0, 0).at("heroe", 455, 100).rect("enemigo_lava", 439, 194, 32, 32).coin(800, 60);
    m.at("enemigo_flor", 300, 250, placed_value("image_index", "float", 24.75));
    m.at("enemigo_flor", 300, 330);
    result res = run(dir).scene_file(m.write(dir, "states")).watch("disparo_flor").frames(300).go();
    ASSERT_EQ(res.status, 0) << res.err;

    // The play state of each frame, from its changes.
    std::map<long long, std::string> changes;
    for (const auto& e : res.events("estado")) changes[e["frame"]] = e["value"];
    auto state_at = [&](long long f) { return std::prev(changes.upper_bound(f))->second; };
    ASSERT_EQ(changes.rbegin()->second, "ready");

    std::vector<long long> frames;
    std::set<std::string> states;
    for (const auto& s : shots_made(res)) {
        frames.push_back(s["frame"]);
        states.insert(state_at(s["frame"]));
    }
    std::sort(frames.begin(), frames.end());
    // Each flower on its own cycle of 128 frames, as if nothing happened to the hero.
    EXPECT_EQ(frames, (std::vector<long long>{2, 101, 130, 229, 258}));
    EXPECT_EQ(states, (std::set<std::string>{"vivo", "muriendo", "ready"}));
    // The first shot, fired in play, flies on while the hero is dying until it is past the left
    // edge: from x 300, below -64 after 73 steps.
    long long gone = res.first_frame("destroy", [](const json& e) { return e["kind"] == "disparo_flor"; });
    EXPECT_EQ(gone, 2 + 73);
    EXPECT_EQ(state_at(gone), "muriendo");
}

struct shot_case {
    bool placed;       // placed in the map, rather than fired by a flower
    double x;          // where it starts
    long long made;
    double last_x;     // where it is removed: its first x below -64
};

TEST(flower_shot, flies_left_through_walls_and_is_removed_once_past_x_minus_64) {
    const std::vector<shot_case> cases{
        {false, 100, 101, -65},
        {false, 101, 101, -69},  // it stands at exactly -64 for a frame and is kept
        {true, 30, 0, -65},      // placed, it flies the same from the scene's first frame
    };
    auto dir = temp_dir();
    fixture_map m = out_of_reach();
    auto row = [](std::size_t i) { return 60 + 120 * double(i); };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].placed) m.at("disparo_flor", cases[i].x, row(i) + 48);
        else m.at("enemigo_flor", cases[i].x, row(i));
    }
    // A wall across the shots' way, and rock beside it.
    m.wall(20, 0, 40, 400);
    for (std::size_t i = 0; i < cases.size(); ++i) m.rect("roca", 60, row(i) + 32, 32, 32);
    result res = run(dir).scene_file(m.write(dir, "shots")).watch("disparo_flor").frames(150).go();
    ASSERT_EQ(res.status, 0) << res.err;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const shot_case& c = cases[i];
        SCOPED_TRACE((c.placed ? "placed at x " : "fired from x ") + std::to_string(c.x));
        double y = row(i) + 48;
        long long made = -1, gone = -1;
        for (const auto& e : res.events("create"))
            if (e["kind"] == "disparo_flor" && e["y"] == y) made = e["frame"];
        json end;
        for (const auto& e : res.events("destroy"))
            if (e["kind"] == "disparo_flor" && e["y"] == y) {
                gone = e["frame"];
                end = e;
            }
        ASSERT_EQ(made, c.made);
        ASSERT_GT(gone, made);
        EXPECT_EQ(end["x"], c.last_x);
        // 5 pixels a frame to the left, straight through the wall. A fired shot takes its first
        // step in the frame it is made; a placed one is made as the scene is built, after the
        // steps of that frame.
        long long first_step = c.placed ? made + 1 : made;
        std::map<long long, json> path;
        for (const auto& e : res.trace)
            if (e["event"] == "watch" && e["kind"] == "disparo_flor" && e["y"] == y) path[e["frame"]] = e;
        ASSERT_EQ(path.begin()->first, first_step);
        ASSERT_EQ(path.rbegin()->first, gone - 1);
        for (auto& [f, e] : path) {
            EXPECT_EQ(e["x"], c.x - 5 * double(f - first_step + 1)) << f;
            EXPECT_EQ(e["hspeed"], -5);
        }
    }
}

struct untouched_case {
    const char* toucher;
    double flower_x, flower_y, coin_x, coin_y;
    double hero_x, hero_y;
    const char* jump_at;  // frame of a jump to the coin, or empty
    long long frames;
};

TEST(coins, a_coin_touched_only_by_a_flower_or_its_shot_still_gives_1000) {
    const std::vector<untouched_case> cases{
        // The shot flies across the coin at y 250; later the hero jumps up to it.
        {"shot", 600, 202, 300, 250, 300, 376, "100", 130},
        // The coin lies against the flower from the start; the hero drops onto it.
        {"flower", 600, 300, 596, 360, 590, 250, "", 40},
    };
    for (const untouched_case& c : cases) {
        SCOPED_TRACE(c.toucher);
        auto dir = temp_dir() / c.toucher;
        fixture_map m;
        m.at("init_level", 0, 0).at("heroe", c.hero_x, c.hero_y).wall(0, 400, 910, 112);
        // A flower starting a step short of its spit, and the coin.
        m.at("enemigo_flor", c.flower_x, c.flower_y, placed_value("image_index", "float", 24.75));
        m.coin(c.coin_x, c.coin_y).coin(880, 40);
        box coin = box_at("spr_moneda1", c.coin_x, c.coin_y);
        if (std::string(c.toucher) == "flower") {
            ASSERT_TRUE(box_at("spr_enemigo_flor", c.flower_x, c.flower_y).overlaps(coin));
        } else {
            ASSERT_FALSE(box_at("spr_enemigo_flor", c.flower_x, c.flower_y).overlaps(coin));
        }
        run r(dir);
        r.scene_file(m.write(dir, "untouched")).watch("disparo_flor").watch("moneda1").frames(c.frames);
        if (*c.jump_at) r.press(std::stoll(c.jump_at), "up").release(std::stoll(c.jump_at) + 1, "up");
        result res = r.go();
        ASSERT_EQ(res.status, 0) << res.err;

        long long taken = res.first_frame("create", [](const json& e) { return e["kind"] == "puntos_subiendo"; });
        ASSERT_GT(taken, 0);
        if (std::string(c.toucher) == "shot") {
            bool crossed = false;
            for (const auto& e : res.trace)
                if (e["event"] == "watch" && e["kind"] == "disparo_flor" && e["frame"] < taken)
                    crossed = crossed || box_at("spr_disparo_flor", e["x"], e["y"]).overlaps(coin);
            ASSERT_TRUE(crossed);
        }
        for (const auto& e : res.trace)
            if (e["event"] == "watch" && e["kind"] == "moneda1") {
                EXPECT_EQ(e["vars"]["tocando"], 0);
            }
        EXPECT_TRUE(res.events("effect").empty());  // no firework of a stolen coin, and no death
        EXPECT_EQ(res.dump["globals"]["puntos"], 1000);
        EXPECT_EQ(res.dump["score"], 1000);
    }
}

}  // namespace
