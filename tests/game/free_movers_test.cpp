// The free movers that glide and bounce: wanderers with their target markers, bouncers inside
// their margin, and what all the free movers do to the hero and the coins.
#include "game/local_game.hpp"
#include "tests/game/scenario.hpp"
#include "tests/game/sprite_boxes.hpp"

#include "game/enemies/wanderers.hpp"
#include "game/game.hpp"
#include "game/registry.hpp"
#include "runtime/sound.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

double cubic_out(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
double quint_in(double t) { return t * t * t * t * t; }

const sprite_box marker_box = manifest_box("spr_punto_de_control_5");

// Each move starts where the wanderer stands and ends at its target, along its curve, over the
// distance from its box to the target divided by its speed; it draws the next target in the
// frame its box touches the marker, which has moved there first.
TEST(wanderer, glides_to_each_target_along_its_curve_and_draws_the_next_at_the_marker) {
    struct wanderer_case {
        std::string kind;
        double (*first_curve)(double);
        double vel_min, vel_max;
    };
    const std::vector<wanderer_case> cases{
        {"enemigo_5", cubic_out, 1, 1},
        {"enemigo_9", quint_in, 1, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto dir = temp_dir() / c.kind;
        fs::create_directories(dir);
        fixture_map m;
        m.at(c.kind, 455, 256);
        result res = run(dir).scene_file(m.write(dir, "wander")).watch(c.kind).watch("punto_de_control_5")
                         .frames(2500).go();
        ASSERT_EQ(res.status, 0) << res.err;
        auto w = res.watch(c.kind);
        auto mk = res.watch("punto_de_control_5");
        const sprite_box box = manifest_box("spr_" + c.kind);

        double vel = w.at(1)["vars"]["vel"];
        if (c.vel_min == c.vel_max) {
            EXPECT_EQ(vel, c.vel_min);
        }
        EXPECT_GE(vel, c.vel_min);
        EXPECT_LE(vel, c.vel_max);
        std::vector<json> made;
        for (const auto& e : res.events("create"))
            if (e["kind"] == "punto_de_control_5") made.push_back(e);
        ASSERT_EQ(made.size(), 1u) << "one marker, made at creation and moved after";
        // The move under way: where and when it began, where it goes, how long it takes, how.
        double sx = 455, sy = 256;
        long long start = 0;
        int destx = made[0]["x"], desty = made[0]["y"];
        double tiempo = box.at(sx, sy).distance_to(destx, desty) / vel;
        auto curve = c.first_curve;
        int moves = 0;
        for (long long f = 1; f < 2500; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const json& now = w.at(f);
            double k = double(f - start) / tiempo;
            double ex = k >= 1 ? destx : sx + (destx - sx) * curve(k);
            double ey = k >= 1 ? desty : sy + (desty - sy) * curve(k);
            ASSERT_NEAR(now["x"].get<double>(), ex, 1e-6);
            ASSERT_NEAR(now["y"].get<double>(), ey, 1e-6);
            bool touching = box.at(now["x"], now["y"]).overlaps(marker_box.at(destx, desty));
            int nx = now["vars"]["destx"], ny = now["vars"]["desty"];
            ASSERT_EQ(touching, nx != destx || ny != desty);
            if (!touching) continue;
            // A new move from here, cubic-out for both kinds; the marker is there first.
            ++moves;
            sx = now["x"];
            sy = now["y"];
            start = f;
            destx = nx;
            desty = ny;
            tiempo = now["vars"]["tiempo"];
            curve = cubic_out;
            EXPECT_GE(destx, 0);
            EXPECT_LE(destx, 910);
            EXPECT_GE(desty, 0);
            EXPECT_LE(desty, 512);
            EXPECT_NEAR(tiempo, box.at(sx, sy).distance_to(destx, desty) / vel, 1e-9);
            ASSERT_EQ(mk.at(f)["id"], now["vars"]["e"]);
            EXPECT_EQ(mk.at(f)["x"], destx);
            EXPECT_EQ(mk.at(f)["y"], desty);
        }
        EXPECT_GE(moves, 3) << "the run should see next moves, not only the first";
    }
}

// A wanderer whose box holds the whole screen finds every target inside it: each move lasts 0
// frames, ends on the next frame, and there it touches the marker again. Touching another
// wanderer's marker moves only its own.
TEST(wanderer, a_target_inside_its_box_is_a_move_of_0_frames_ended_on_the_next_frame) {
    auto dir = temp_dir();
    fixture_map m;
    // 75 times the 40 x 32 frame: the box runs from (-550, -325) to (1550, 1100).
    m.rect("enemigo_5", -1000, -1000, 40 * 75, 32 * 75).at("enemigo_9", 455, 256);
    result res = run(dir).scene_file(m.write(dir, "zero")).watch("enemigo_5").watch("enemigo_9")
                     .watch("punto_de_control_5").frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto big = res.watch("enemigo_5");
    auto small = res.watch("enemigo_9");
    std::map<long long, std::map<long long, json>> markers;  // frame, id
    for (const auto& e : res.trace)
        if (e["event"] == "watch" && e["kind"] == "punto_de_control_5") markers[e["frame"]][e["id"]] = e;
    for (long long f = 2; f < 60; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const json& now = big.at(f);
        const json& was = big.at(f - 1);
        EXPECT_EQ(now["vars"]["tiempo"], 0);
        EXPECT_EQ(now["x"], was["vars"]["destx"]);
        EXPECT_EQ(now["y"], was["vars"]["desty"]);
        EXPECT_NE(now["vars"], was["vars"]) << "a new target every frame";
        const json& own = markers[f].at(now["vars"]["e"]);
        EXPECT_EQ(own["x"], now["vars"]["destx"]);
        const json& other = markers[f].at(small.at(f)["vars"]["e"]);
        EXPECT_EQ(other["x"], small.at(f)["vars"]["destx"]);
        EXPECT_EQ(other["y"], small.at(f)["vars"]["desty"]);
    }
}

// Nothing in the game removes a wanderer's marker; should one be gone all the same, the next
// touch of a marker marks the new target with a new one, rather than act on the one gone.
TEST(wanderer, whose_marker_is_gone_marks_its_next_target_with_a_new_one) {
    rt::scene_data s;
    s.name = "scene";
    rt::placed_entity big, placed;
    big.kind = "enemigo_5";  // a box over the whole screen
    big.x = 500;
    big.y = 200;
    big.xscale = big.yscale = 75;
    placed.kind = "punto_de_control_5";  // as a designer may place one
    placed.x = placed.y = 100;
    s.entities = {big, placed};
    zv::local_game game(fs::path(ZARVIO_DATA_DIR));
    game.start(std::move(s));
    auto* wd = game.w->first<zv::enemigo_5>();
    ASSERT_NE(wd, nullptr);
    rt::entity_id gone = wd->e;
    game.w->destroy(*game.w->find(gone));
    game.w->step();  // touches the placed marker, its own being gone
    rt::entity* fresh = game.w->find(wd->e);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(wd->e, gone);
    EXPECT_EQ(fresh->kind().name, "punto_de_control_5");
    EXPECT_EQ(fresh->x, wd->destx);
    EXPECT_EQ(fresh->y, wd->desty);
    double tx = fresh->x, ty = fresh->y;
    game.w->step();
    EXPECT_EQ(wd->x, tx) << "and goes there";
    EXPECT_EQ(wd->y, ty);
}

// Speeds drawn at creation, right and down; each frame it moves by its speed, except in a frame
// that begins past the line of its margin, where that speed is reversed and it moves twice it.
TEST(bouncer, reverses_past_its_45_pixel_margin_moving_2_speeds_back_inside) {
    struct bouncer_case {
        std::string kind;
        double h_min, h_max, v_min, v_max, image_speed;
    };
    const std::vector<bouncer_case> cases{
        {"enemigo_10", 4, 5, 3, 4, manifest_speed("spr_enemigo_10")},
        {"enemigo_11", 2, 4, 2, 3, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto dir = temp_dir() / c.kind;
        fs::create_directories(dir);
        fixture_map m;
        m.at(c.kind, 300, 200);
        result res = run(dir).scene_file(m.write(dir, "bounce")).watch(c.kind).frames(800).go();
        ASSERT_EQ(res.status, 0) << res.err;
        auto w = res.watch(c.kind);
        const json& first = w.at(1);
        double h = first["hspeed"], v = first["vspeed"];
        EXPECT_GE(h, c.h_min);
        EXPECT_LT(h, c.h_max);
        EXPECT_GE(v, c.v_min);
        EXPECT_LT(v, c.v_max);
        EXPECT_EQ(first["x"], 300 + h);
        EXPECT_EQ(first["y"], 200 + v);
        EXPECT_EQ(first["image_speed"], c.image_speed);
        auto past_x = [](double x) { return x - 45 < 0 || x + 45 > 910; };
        auto past_y = [](double y) { return y - 45 < 0 || y + 45 > 512; };
        int turns_x = 0, turns_y = 0;
        for (long long f = 2; f < 800; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const json& was = w.at(f - 1);
            const json& now = w.at(f);
            double x0 = was["x"], y0 = was["y"], h0 = was["hspeed"], v0 = was["vspeed"];
            bool tx = past_x(x0), ty = past_y(y0);
            turns_x += tx;
            turns_y += ty;
            ASSERT_EQ(now["hspeed"].get<double>(), tx ? -h0 : h0);
            ASSERT_EQ(now["vspeed"].get<double>(), ty ? -v0 : v0);
            ASSERT_DOUBLE_EQ(now["x"].get<double>(), tx ? x0 - 2 * h0 : x0 + h0);
            ASSERT_DOUBLE_EQ(now["y"].get<double>(), ty ? y0 - 2 * v0 : y0 + v0);
            // Never past the line two frames running: it does not jitter.
            ASSERT_FALSE(tx && past_x(now["x"]));
            ASSERT_FALSE(ty && past_y(now["y"]));
        }
        EXPECT_GE(turns_x, 2);
        EXPECT_GE(turns_y, 2);
    }
}

TEST(bouncer, placed_within_its_margin_is_refused_naming_the_object) {
    struct placement_case {
        std::string kind;
        double x, y;
        bool refused;
    };
    const std::vector<placement_case> cases{
        {"enemigo_10", 44, 256, true},  {"enemigo_10", 866, 256, true}, {"enemigo_11", 455, 44, true},
        {"enemigo_11", 455, 468, true}, {"enemigo_10", 1200, 256, true}, {"enemigo_10", 45, 45, false},
        {"enemigo_11", 865, 467, false},
    };
    for (const auto& c : cases) {
        std::string name = c.kind + "_" + std::to_string(int(c.x)) + "_" + std::to_string(int(c.y));
        SCOPED_TRACE(name);
        auto dir = temp_dir() / name;
        fs::create_directories(dir);
        fixture_map m;
        m.coin(100, 100).at(c.kind, c.x, c.y);
        result res = run(dir).scene_file(m.write(dir, "margin")).frames(3).go();
        if (!c.refused) {
            EXPECT_EQ(res.status, 0) << res.err;
            continue;
        }
        EXPECT_EQ(res.status, 1);
        EXPECT_NE(res.err.find("margin.tmj, object 2"), std::string::npos) << res.err;
        EXPECT_NE(res.err.find(c.kind), std::string::npos) << res.err;
        EXPECT_NE(res.err.find("45-pixel margin"), std::string::npos) << res.err;
    }
}

// The bouncers show the death smoke at the hero's hit box; the other free movers at themselves.
TEST(free_movers, kill_with_the_smoke_at_the_hit_box_for_the_bouncers_and_at_themselves_otherwise) {
    struct kill_case {
        std::string kind;
        bool at_hit_box;
    };
    const std::vector<kill_case> cases{
        {"enemigo_10", true},
        {"enemigo_11", true},
        {"enemigo_5", false},
        {"enemigo_9", false},
        {"enemigo_fantasma_blanco", false},
        {"enemigo_sirerra_redonda", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto dir = temp_dir() / c.kind;
        fs::create_directories(dir);
        fixture_map m;
        // Placed on the hero, a little above its middle, so that monster and hit box stand apart.
        m.level(300, 400).wall(0, 400, 910, 112).coin(800, 100).at(c.kind, 300, 370);
        result res = run(dir).scene_file(m.write(dir, "kill")).watch(c.kind).watch("mascara_heroe_enemigos")
                         .frames(10).go();
        ASSERT_EQ(res.status, 0) << res.err;
        std::vector<json> smoke;
        for (const auto& e : res.events("effect"))
            if (e["type"] == "smoke") smoke.push_back(e);
        ASSERT_EQ(smoke.size(), 1u);
        long long f = smoke[0]["frame"];
        const json monster = res.watch(c.kind).at(f);
        const json hit_box = res.watch("mascara_heroe_enemigos").at(f);
        ASSERT_NE(monster["y"], hit_box["y"]);
        const json& where = c.at_hit_box ? hit_box : monster;
        EXPECT_EQ(smoke[0]["x"], where["x"]);
        EXPECT_EQ(smoke[0]["y"], where["y"]);
        EXPECT_EQ(smoke[0]["size"], "large");
        EXPECT_EQ(smoke[0]["color"], "#FFFFFF");
        EXPECT_EQ(res.events("estado").back()["value"], "muriendo");
    }
}

// The maze runner kills but steals nothing: a coin it ran over is still worth 1000, where one
// a bouncer ran over is worth 500.
TEST(free_movers, a_coin_touched_only_by_the_maze_runner_still_gives_1000) {
    struct coin_case {
        std::string kind;
        int points;
    };
    const std::vector<coin_case> cases{{"enemigo_fantasma_blanco", 1000}, {"enemigo_10", 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto dir = temp_dir() / c.kind;
        fs::create_directories(dir);
        fixture_map m;
        // The monster starts on the coin; the hero jumps for it at once from under it.
        m.level(600, 400).wall(0, 400, 910, 112).coin(600, 320).coin(880, 100).at(c.kind, 600, 320);
        result res = run(dir).scene_file(m.write(dir, "coin")).watch("moneda1").watch(c.kind).press(1, "up")
                         .frames(40).go();
        ASSERT_EQ(res.status, 0) << res.err;
        const json monster = res.watch(c.kind).at(1);
        const json* coin = nullptr;
        for (const auto& e : res.trace)
            if (e["event"] == "watch" && e["frame"] == 1 && e["kind"] == "moneda1" && e["x"] == 600) coin = &e;
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ((*coin)["vars"]["tocando"], c.points == 1000 ? 0 : 1);
        ASSERT_TRUE(manifest_box("spr_" + c.kind).at(monster["x"], monster["y"])
                        .overlaps(manifest_box("spr_moneda1").at(600, 320)))
            << "the monster touches the coin before the hero takes it";
        EXPECT_EQ(res.dump["globals"]["puntos"], c.points);
        EXPECT_EQ(res.dump["score"], c.points);
    }
}

}  // namespace
