// One-way platforms, the floating box and the code of single levels, through the harness.
#include <algorithm>
#include <set>

#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

constexpr double floor_y = 400;

double num(const json& j) { return j.get<double>(); }

// A box at (300, box_y) between control points that turn it when it reaches x 384 and x 216
// (its 64-pixel body overlaps a 16-pixel marker once its edge is past the marker's).
constexpr double box_x = 300, box_y = 300;
constexpr double box_top = box_y - 16;
constexpr double ride_y = box_top - 24;  // a hero standing on it
fixture_map box_scene() {
    fixture_map m;
    m.at("init_level", 0, 0).at("heroe", box_x, ride_y).wall(0, floor_y, 910, 112);
    m.at("caja_flota_por_lava", box_x, box_y);
    m.at("punto_de_control_2", 420, box_y).at("punto_de_control_2", 180, box_y);
    return m;
}

struct ride_case {
    const char* name;
    bool dies;
};

class ride : public ::testing::TestWithParam<ride_case> {};

// The hero standing on the box moves 6 pixels a frame with it, keeps standing through the
// turns, and is carried on in the same way while it dies.
TEST_P(ride, the_box_carries_the_hero_through_its_turns) {
    auto dir = temp_dir();
    fixture_map m = box_scene();
    if (GetParam().dies)
        m.at("enemigo_rayo", 340, ride_y,
             json{{{"name", "image_index"}, {"type", "float"}, {"value", 60}},
                  {{"name", "image_speed"}, {"type", "float"}, {"value", 0}}});
    result res = run(dir).scene_file(m.write(dir, "ride")).watch("heroe").watch("caja_flota_por_lava").frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe"), box = res.watch("caja_flota_por_lava");
    std::vector<double> steps;
    for (long long f = 1; f < 60; ++f) {
        steps.push_back(num(hero.at(f)["x"]) - (f == 1 ? box_x : num(hero.at(f - 1)["x"])));
        EXPECT_EQ(num(hero.at(f)["x"]) - num(box.at(f)["x"]), 0) << f;
        EXPECT_EQ(num(hero.at(f)["y"]), ride_y) << f;
        EXPECT_EQ(hero.at(f)["vars"]["vspd"], 0) << f;
    }
    // Right to x 384 (frame 14), back left to 216 (frame 42), and right again.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        long long f = static_cast<long long>(i) + 1;
        double want = f <= 14 ? 6 : f <= 42 ? -6 : 6;
        EXPECT_EQ(steps[i], want) << "frame " << f;
    }
    EXPECT_EQ(num(box.at(14)["x"]), 384);
    EXPECT_EQ(num(box.at(42)["x"]), 216);
    auto died = res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; });
    if (GetParam().dies) {
        // The hit box copies the hero before the box carries it, so it is a frame behind: at
        // x 330 in frame 6 it reaches the barrier.
        EXPECT_EQ(died, 6);
        EXPECT_EQ(hero.at(59)["sprite"], "spr_heroe_muriendo");
    } else {
        EXPECT_EQ(died, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(alive_or_dying, ride,
                         ::testing::Values(ride_case{"in_play", false}, ride_case{"while_dying", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class pushed : public ::testing::TestWithParam<const char*> {};

// A wall over the box's way stops the carried hero flush against it, where it stands on what is
// left of the box under it, and the box takes it back when it turns.
TEST_P(pushed, the_carried_hero_stops_at_a_wall_and_rides_back) {
    auto dir = temp_dir();
    fixture_map m = box_scene();
    // From the ceiling down to 14 pixels above the box: the box passes under, the hero does not.
    m.rect(GetParam(), 360, 0, 32, box_top - 14);
    result res = run(dir).scene_file(m.write(dir, "wall")).watch("heroe").frames(30).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe");
    // The hero's body is 20 pixels wide: flush at x 350.
    double furthest = 0;
    for (auto& [f, e] : hero) furthest = std::max(furthest, num(e["x"]));
    EXPECT_EQ(furthest, 350);
    EXPECT_EQ(num(hero.at(9)["x"]), 350);   // 300 + 6 * 8 = 348, then 2 more
    EXPECT_EQ(num(hero.at(14)["x"]), 350);  // held there while the box goes on to 384
    EXPECT_EQ(num(hero.at(15)["x"]), 344);  // and carried back from the turn on
    for (long long f = 1; f < 30; ++f) EXPECT_EQ(num(hero.at(f)["y"]), ride_y) << f;
}

INSTANTIATE_TEST_SUITE_P(walls, pushed, ::testing::Values("solidos", "roca"),
                         [](const auto& info) { return std::string(info.param); });

struct onto_case {
    const char* name;
    double hero_y;
    bool jump;
};

class onto_the_box : public ::testing::TestWithParam<onto_case> {};

// For the hero the box is a one-way platform: landed on from above, jumped up through from below.
TEST_P(onto_the_box, the_hero_ends_standing_on_its_top) {
    const onto_case& c = GetParam();
    auto dir = temp_dir();
    fixture_map m;
    m.at("init_level", 0, 0).at("heroe", box_x, c.hero_y).wall(0, floor_y, 910, 112);
    // Control points flush with its sides: the box rocks 6 pixels to and fro and stays put.
    m.at("caja_flota_por_lava", box_x, box_y).at("punto_de_control_2", box_x + 32 + 8 + 1, box_y);
    m.at("punto_de_control_2", box_x - 32 - 8 - 6, box_y);
    run r(dir);
    if (c.jump) r.press(5, "up").release(6, "up");
    result res = r.scene_file(m.write(dir, "onto")).watch("heroe").frames(90).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto hero = res.watch("heroe");
    EXPECT_EQ(num(hero.at(89)["y"]), ride_y);
    EXPECT_EQ(hero.at(89)["vars"]["vspd"], 0);
    EXPECT_EQ(hero.at(89)["vars"]["grav"], 0);
    if (c.jump) {
        double top = 1e9;
        for (auto& [f, e] : hero) top = std::min(top, num(e["y"]));
        EXPECT_LT(top, ride_y) << "it rose past the box's top";
    }
}

INSTANTIATE_TEST_SUITE_P(ways, onto_the_box,
                         ::testing::Values(onto_case{"from_above", 150, false},
                                           onto_case{"from_below", floor_y - 24, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(floating_box, placed_on_a_control_point_is_refused) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(100, floor_y).wall(0, floor_y, 910, 112).at("caja_flota_por_lava", 400, 300).at("punto_de_control_2", 420, 300);
    result res = run(dir).scene_file(m.write(dir, "jitter")).frames(5).go();
    EXPECT_EQ(res.status, 1);
    EXPECT_NE(res.err.find("jitter.tmj, object 4: caja_flota_por_lava stands on a punto_de_control_2"),
              std::string::npos)
        << res.err;
}

struct depth_case {
    double x, y, depth;
};

class platform_depth : public ::testing::TestWithParam<depth_case> {};

// Further right or further down is drawn on top, at -(x + y) / 64, never made whole.
TEST_P(platform_depth, is_minus_x_plus_y_over_64) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(100, floor_y).wall(0, floor_y, 910, 112).rect("jumpthru", GetParam().x, GetParam().y, 32, 32);
    result res = run(dir).scene_file(m.write(dir, "planks")).frames(2).go();
    ASSERT_EQ(res.status, 0) << res.err;
    ASSERT_NE(res.entity("jumpthru"), nullptr);
    EXPECT_EQ(res.entity("jumpthru")->at("depth").get<double>(), GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(places, platform_depth,
                         ::testing::Values(depth_case{0, 0, 0}, depth_case{64, 32, -1.5}, depth_case{640, 320, -15},
                                           depth_case{100, 37, -137.0 / 64}, depth_case{37, 100, -137.0 / 64}));

// ---- the code of single levels

TEST(room19, its_red_star_squares_turn_blue_where_they_stand) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(100, floor_y).wall(0, floor_y, 910, 112).coin(800, 300);
    m.at("cuadrado_estrella_rojo", 300, 200).at("cuadrado_estrella_azul", 400, 200).at("cuadrado_estrella_rojo", 500, 200);
    result res = run(dir).scene_file(m.write(dir, "room19")).frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    std::map<long long, json> made;  // the red squares as created, by id
    for (const auto& e : res.events("create"))
        if (e["kind"] == "cuadrado_estrella_rojo") made[e["id"].get<long long>()] = e;
    ASSERT_EQ(made.size(), 2u);
    std::set<double> blue_x;
    for (const auto& e : res.dump["entities"]) {
        EXPECT_NE(e["kind"], "cuadrado_estrella_rojo");
        if (e["kind"] != "cuadrado_estrella_azul") continue;
        blue_x.insert(num(e["x"]));
        EXPECT_EQ(e["sprite"], "spr_cuadrado_estrella_azul");
        // The same entity, of the new kind: it kept its id and its place.
        if (auto it = made.find(e["id"].get<long long>()); it != made.end()) {
            EXPECT_EQ(e["x"], it->second["x"]);
            EXPECT_EQ(e["y"], it->second["y"]);
        }
    }
    EXPECT_EQ(blue_x, (std::set<double>{300, 400, 500}));
    long long blue_made = 0;
    for (const auto& e : res.events("create")) blue_made += e["kind"] == "cuadrado_estrella_azul";
    EXPECT_EQ(blue_made, 1) << "only the one placed blue: nothing is made anew";
    EXPECT_TRUE(res.events("destroy").empty());
}

class coin_faces : public ::testing::TestWithParam<const char*> {};

// In room20 every coin shows the ninth picture, still; elsewhere each keeps its random one.
TEST_P(coin_faces, in_room20_every_coin_shows_frame_8) {
    const std::string level = GetParam();
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = " + level.substr(4) + "\n");
    result res = r.scene(level).seed(11).frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    std::set<double> frames;
    int coins = 0;
    for (const auto& e : res.dump["entities"]) {
        if (e["kind"] != "moneda1") continue;
        ++coins;
        frames.insert(num(e["image_index"]));
        EXPECT_EQ(e["image_speed"], 0);
    }
    ASSERT_GT(coins, 4);
    if (level == "room20") {
        EXPECT_EQ(frames, (std::set<double>{8}));
    } else {
        EXPECT_GT(frames.size(), 1u);
        EXPECT_LE(*frames.rbegin(), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(levels, coin_faces, ::testing::Values("room20", "room21"),
                         [](const auto& info) { return std::string(info.param); });

TEST(shipped_rooms, room19_shows_only_blue_star_squares) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = 19\n");
    result res = r.scene("room19").frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    int red_made = 0, blue = 0;
    for (const auto& e : res.events("create")) red_made += e["kind"] == "cuadrado_estrella_rojo";
    for (const auto& e : res.dump["entities"]) {
        EXPECT_NE(e["kind"], "cuadrado_estrella_rojo");
        blue += e["kind"] == "cuadrado_estrella_azul";
    }
    EXPECT_GT(red_made, 0) << "room19 places red star squares";
    EXPECT_EQ(blue, red_made);
}

TEST(shipped_rooms, room44_sets_four_pieces_behind_everything) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = 44\n");
    result res = r.scene("room44").frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    int behind = 0;
    for (const auto& e : res.dump["entities"]) {
        if (num(e["depth"]) == 5000) {
            ++behind;
            EXPECT_TRUE(e["visible"].get<bool>());
        } else {
            EXPECT_LT(num(e["depth"]), 5000) << e["kind"];
        }
    }
    EXPECT_EQ(behind, 4);
}

}  // namespace
