// The free movers that turn: the maze runner at its junctions, the spinner between its control
// points.
#include <cmath>
#include <set>

#include "tests/game/scenario.hpp"
#include "tests/game/sprite_boxes.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

const sprite_box ghost_box = manifest_box("spr_enemigo_fantasma_blanco");
const sprite_box marker_box = manifest_box("spr_punto_de_control_comecocos1");
const sprite_box saw_box = manifest_box("spr_enemigo_sirerra_redonda");

enum way { left, up, right, down };
struct junction_case {
    std::string kind;
    std::vector<way> exits;  // exit 1 first
};
const std::vector<junction_case> junctions{
    {"punto_de_control_comecocos1", {left, right, down}},
    {"punto_de_control_comecocos2", {right, down}},
    {"punto_de_control_comecocos3", {up, right}},
    {"punto_de_control_comecocos4", {left, up}},
    {"punto_de_control_comecocos5", {left, down}},
    {"punto_de_control_comecocos6", {left, right, up}},
    {"punto_de_control_comecocos7", {left, up, right, down}},
};

std::pair<double, double> speed_of(way w) {
    switch (w) {
        case left: return {-2.5, 0};
        case up: return {0, -2.5};
        case right: return {2.5, 0};
        case down: return {0, 2.5};
    }
    return {0, 0};
}
way way_of(const json& e) {
    double h = e["hspeed"], v = e["vspeed"];
    return h < 0 ? left : h > 0 ? right : v < 0 ? up : down;
}
bool moving(const json& e, way w) {
    auto [h, v] = speed_of(w);
    return e["hspeed"] == h && e["vspeed"] == v;
}

// Every watched entity of a kind, by id and frame.
std::map<long long, std::map<long long, json>> by_id(const result& r, const std::string& kind) {
    std::map<long long, std::map<long long, json>> out;
    for (const auto& e : r.trace)
        if (e["event"] == "watch" && e["kind"] == kind) out[e["id"]][e["frame"]] = e;
    return out;
}

// A maze runner in the middle of four junctions of one kind runs off the way it drew at
// creation, and at the junction it comes to draws one of that kind's exits and turns there, at
// the spot where its shape first touched it; over many runs it takes every exit, the way back
// included. Seven columns of three such crosses, one column a kind.
TEST(maze_runner, at_every_junction_kind_takes_one_of_its_exits_where_it_touches) {
    constexpr double arm = 50;
    fixture_map m;
    std::map<std::pair<double, double>, std::size_t> kind_at;  // a maze runner's start: its column
    for (std::size_t i = 0; i < junctions.size(); ++i)
        for (int j = 0; j < 3; ++j) {
            double cx = 65 + 130.0 * i, cy = 90 + 150.0 * j;
            for (auto [dx, dy] : {std::pair{-arm, 0.0}, {arm, 0.0}, {0.0, -arm}, {0.0, arm}})
                m.at(junctions[i].kind, cx + dx, cy + dy);
            m.at("enemigo_fantasma_blanco", cx, cy);
            kind_at[{cx, cy}] = i;
        }
    std::vector<std::set<way>> taken(junctions.size());
    std::set<way> first_ways;
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto dir = temp_dir() / std::to_string(seed);
        fs::create_directories(dir);
        result res = run(dir).scene_file(m.write(dir, "cross")).seed(seed).watch("enemigo_fantasma_blanco")
                         .frames(40).go();
        ASSERT_EQ(res.status, 0) << res.err;
        for (auto& [id, w] : by_id(res, "enemigo_fantasma_blanco")) {
            double cx = w.at(1)["x"].get<double>() - w.at(1)["hspeed"].get<double>();
            double cy = w.at(1)["y"].get<double>() - w.at(1)["vspeed"].get<double>();
            const junction_case& k = junctions.at(kind_at.at({cx, cy}));
            SCOPED_TRACE(k.kind);
            // At creation: a way drawn from 1 left, 2 up, 3 right, 4 down; the facing as placed.
            int first = w.at(1)["vars"]["dir"];
            ASSERT_GE(first, 1);
            ASSERT_LE(first, 4);
            way start = way(first - 1);
            EXPECT_TRUE(moving(w.at(1), start));
            EXPECT_EQ(w.at(1)["image_xscale"], 1);
            EXPECT_EQ(w.at(1)["vars"]["tocando"], false) << "touching no junction, the latch opens";
            first_ways.insert(start);
            auto [sh, sv] = speed_of(start);
            area target = marker_box.at(cx + sh / 2.5 * arm, cy + sv / 2.5 * arm);
            long long c = 2;
            while (c < 40 && w.at(c)["vars"]["tocando"] == false) ++c;
            ASSERT_LT(c, 40) << "it reaches the junction ahead";
            const json& was = w.at(c - 1);
            const json& now = w.at(c);
            EXPECT_EQ(now["x"], was["x"].get<double>() + sh);
            EXPECT_EQ(now["y"], was["y"].get<double>() + sv);
            EXPECT_FALSE(ghost_box.at(was["x"], was["y"]).overlaps(target));
            EXPECT_TRUE(ghost_box.at(now["x"], now["y"]).overlaps(target));
            int d = now["vars"]["dir"];
            ASSERT_GE(d, 1);
            ASSERT_LE(d, int(k.exits.size()));
            way exit = k.exits[d - 1];
            EXPECT_TRUE(moving(now, exit));
            if (exit == left || exit == right) {
                EXPECT_EQ(now["image_xscale"].get<double>(), exit == left ? -1 : 1);
            } else {
                EXPECT_EQ(now["image_xscale"], was["image_xscale"]);
            }
            taken[kind_at.at({cx, cy})].insert(exit);
            // It turns right there, and draws no more while it still touches that junction.
            for (long long f = c + 1; f < 40; ++f) {
                const json& a = w.at(f - 1);
                const json& b = w.at(f);
                ASSERT_EQ(b["x"], a["x"].get<double>() + a["hspeed"].get<double>());
                ASSERT_EQ(b["y"], a["y"].get<double>() + a["vspeed"].get<double>());
                if (!ghost_box.at(a["x"], a["y"]).overlaps(target)) break;
                EXPECT_EQ(way_of(b), exit) << "frame " << f;
                EXPECT_EQ(b["vars"]["tocando"], true);
            }
        }
    }
    EXPECT_EQ(first_ways.size(), 4u);
    for (std::size_t i = 0; i < junctions.size(); ++i)
        EXPECT_EQ(taken[i], std::set<way>(junctions[i].exits.begin(), junctions[i].exits.end())) << junctions[i].kind;
}

// Created on a junction, its latch is already closed: it runs off the way drawn at creation,
// which this junction (right or down only) could not have given, and the latch opens in the
// first frame that begins with it clear of every junction.
TEST(maze_runner, created_on_a_junction_does_not_choose_there) {
    fixture_map m;
    for (int i = 0; i < 6; ++i) {
        double x = 100 + 140.0 * i;
        m.at("punto_de_control_comecocos2", x, 256).at("enemigo_fantasma_blanco", x, 256);
    }
    std::set<way> seen;
    for (int seed = 1; seed <= 3; ++seed) {
        auto dir = temp_dir() / std::to_string(seed);
        fs::create_directories(dir);
        result res = run(dir).scene_file(m.write(dir, "latch")).seed(seed).watch("enemigo_fantasma_blanco")
                         .frames(30).go();
        ASSERT_EQ(res.status, 0) << res.err;
        for (auto& [id, w] : by_id(res, "enemigo_fantasma_blanco")) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", id " + std::to_string(id));
            way start = way(w.at(1)["vars"]["dir"].get<int>() - 1);
            seen.insert(start);
            auto [sh, sv] = speed_of(start);
            double x0 = w.at(1)["x"].get<double>() - sh, y0 = w.at(1)["y"].get<double>() - sv;
            area junction = marker_box.at(x0, y0);
            bool opened = false;
            for (long long f = 1; f < 30; ++f) {
                const json& e = w.at(f);
                ASSERT_TRUE(moving(e, start)) << "frame " << f;
                ASSERT_EQ(e["x"], x0 + sh * f);
                ASSERT_EQ(e["y"], y0 + sv * f);
                bool clear_before = !ghost_box.at(x0 + sh * (f - 1), y0 + sv * (f - 1)).overlaps(junction);
                opened = opened || clear_before;
                ASSERT_EQ(e["vars"]["tocando"], !opened) << "frame " << f;
            }
            EXPECT_TRUE(opened);
        }
    }
    EXPECT_TRUE(seen.contains(left) || seen.contains(up)) << "some run must start a way the junction cannot give";
}

// The angle grows by 8 degrees a frame and wraps at a full turn or more, so that a starting
// angle that is no multiple of 8 turns round too instead of growing for ever.
TEST(spinner, turns_8_degrees_a_frame_and_wraps_at_360_or_more) {
    struct turn_case {
        double start;
        std::map<long long, double> angle;  // at the end of these frames
    };
    const std::vector<turn_case> cases{
        {0, {{1, 8}, {44, 352}, {45, 0}, {46, 8}, {90, 0}}},
        {4, {{1, 12}, {44, 356}, {45, 4}, {46, 12}, {90, 4}}},
        {90, {{1, 98}, {33, 354}, {34, 2}, {45, 90}}},
        {720, {{1, 8}, {44, 352}, {45, 0}}},
        {-12, {{1, -4}, {2, 4}, {46, 356}, {47, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        auto dir = temp_dir() / std::to_string(int(c.start));
        fs::create_directories(dir);
        fixture_map m;
        m.at("enemigo_sirerra_redonda", 455, 256, json::array({{{"name", "image_angle"}, {"type", "float"}, {"value", c.start}}}));
        result res = run(dir).scene_file(m.write(dir, "spin")).watch("enemigo_sirerra_redonda").frames(200).go();
        ASSERT_EQ(res.status, 0) << res.err;
        auto w = res.watch("enemigo_sirerra_redonda");
        for (auto [f, a] : c.angle) EXPECT_EQ(w.at(f)["image_angle"], a) << "frame " << f;
        for (auto& [f, e] : w) {
            double a = e["image_angle"];
            EXPECT_LT(a, 360) << "frame " << f;
            EXPECT_GE(a, std::min(c.start, 0.0)) << "frame " << f;
        }
    }
}

// It moves up or down by its own speed; in every frame its box overlaps a punto_de_control_2 it
// turns back, with no latch, so one that stays inside one turns in every frame.
TEST(spinner, reverses_in_every_frame_it_touches_a_control_point) {
    struct reversal_case {
        std::string name;
        std::function<void(fixture_map&)> points;
        bool every_frame;  // stuck inside, turning back each frame
    };
    const std::vector<reversal_case> cases{
        {"between_two",
         [](fixture_map& m) { m.at("punto_de_control_2", 455, 100).at("punto_de_control_2", 455, 420); }, false},
        {"inside_one", [](fixture_map& m) { m.rect("punto_de_control_2", 423, 156, 64, 200); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = temp_dir() / c.name;
        fs::create_directories(dir);
        fixture_map m;
        c.points(m);
        m.at("enemigo_sirerra_redonda", 455, 256);
        result res = run(dir).scene_file(m.write(dir, "saw")).watch("enemigo_sirerra_redonda")
                         .watch("punto_de_control_2").frames(400).go();
        ASSERT_EQ(res.status, 0) << res.err;
        auto w = res.watch("enemigo_sirerra_redonda");
        std::vector<area> points;
        for (const auto& e : res.trace)
            if (e["event"] == "watch" && e["kind"] == "punto_de_control_2" && e["frame"] == 1) {
                double sx = e["image_xscale"], sy = e["image_yscale"], x = e["x"], y = e["y"];
                points.push_back({x + (marker_box.left - marker_box.origin_x) * sx,
                                  y + (marker_box.top - marker_box.origin_y) * sy,
                                  x + (marker_box.right - marker_box.origin_x) * sx,
                                  y + (marker_box.bottom - marker_box.origin_y) * sy});
            }
        ASSERT_FALSE(points.empty());
        double v = w.at(1)["vspeed"];
        EXPECT_GE(std::abs(v), 2.5);
        EXPECT_LT(std::abs(v), 3.75);
        EXPECT_EQ(w.at(1)["hspeed"], 0);
        int turns = 0;
        for (long long f = 2; f < 400; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const json& was = w.at(f - 1);
            const json& now = w.at(f);
            double v0 = was["vspeed"];
            ASSERT_EQ(now["x"], 455);
            ASSERT_EQ(now["y"], was["y"].get<double>() + v0);
            bool touching = false;
            for (const area& p : points) touching = touching || saw_box.at(now["x"], now["y"]).overlaps(p);
            ASSERT_EQ(now["vspeed"].get<double>(), touching ? -v0 : v0);
            turns += touching;
            if (c.every_frame) {
                ASSERT_TRUE(touching);
            }
        }
        EXPECT_GE(turns, 4);
    }
}

}  // namespace
