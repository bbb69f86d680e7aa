// Rockets and their spawner: the timeline of one rocket, rocks, and how ending rockets are
// replaced.
#include "tests/game/scenario.hpp"

#include <cmath>

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// The hero stands below the lowest a rocket can fly (height 448 and half its box), where no
// rocket can kill it and restart the scene.
fixture_map out_of_reach() {
    fixture_map m;
    m.level(60, 504).wall(0, 504, 910, 8);
    return m;
}

// Sixteen rock blocks, one above the other, from the top of the screen to its bottom.
void rock_column(fixture_map& m, double x) {
    for (int row = 0; row < 16; ++row) m.rect("roca", x, row * 32, 32, 32);
}

std::vector<json> of_kind(const std::vector<json>& events, const std::string& kind) {
    std::vector<json> out;
    for (const auto& e : events)
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

std::vector<json> named(const std::vector<json>& events, const std::string& name) {
    std::vector<json> out;
    for (const auto& e : events)
        if (e["name"] == name) out.push_back(e);
    return out;
}

std::vector<json> at_frame(const std::vector<json>& events, long long frame) {
    std::vector<json> out;
    for (const auto& e : events)
        if (e["frame"] == frame) out.push_back(e);
    return out;
}

// Every watched entity of a kind, frame by frame, and each entity's own frames by id.
std::map<long long, std::vector<json>> watched_by_frame(const result& r, const std::string& kind) {
    std::map<long long, std::vector<json>> out;
    for (const auto& e : r.trace)
        if (e["event"] == "watch" && e["kind"] == kind) out[e["frame"].get<long long>()].push_back(e);
    return out;
}
std::map<long long, json> watched_entity(const result& r, long long id) {
    std::map<long long, json> out;
    for (const auto& e : r.trace)
        if (e["event"] == "watch" && e["id"] == id) out[e["frame"].get<long long>()] = e;
    return out;
}

void expect_height(const json& v) {
    ASSERT_TRUE(v.is_number());
    double h = v.get<double>();
    EXPECT_EQ(h, std::floor(h));
    EXPECT_GE(h, 32);
    EXPECT_LE(h, 448);
}

// Rockets alive after each frame from the creations and destructions of the trace, and the
// largest number alive at once from frame `from` on.
int most_alive_from(const result& r, long long from) {
    std::map<long long, int> change;
    for (const auto& e : of_kind(r.events("create"), "enemigo_cohete")) ++change[e["frame"]];
    for (const auto& e : of_kind(r.events("destroy"), "enemigo_cohete")) --change[e["frame"]];
    int alive = 0, most = 0;
    for (auto [frame, d] : change) {
        alive += d;
        if (frame >= from) most = std::max(most, alive);
    }
    return most;
}

TEST(rocket, slides_in_hovers_dives_and_is_replaced_a_frame_after_it_ends) {
    auto dir = temp_dir();
    fixture_map m = out_of_reach();
    m.at("timer_cohete", 0, 0);
    result res = run(dir).scene_file(m.write(dir, "rockets")).watch("enemigo_cohete").frames(320).go();
    ASSERT_EQ(res.status, 0) << res.err;
    ASSERT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), -1)
        << "the hero was hit, and the scene restarted";

    // Made at the spawner's creation (the scene is built at the end of frame 0), 120 frames
    // later, and one frame after each rocket ends.
    auto made = of_kind(res.events("create"), "enemigo_cohete");
    auto ended = of_kind(res.events("destroy"), "enemigo_cohete");
    std::vector<long long> made_at, ended_at;
    for (const auto& e : made) made_at.push_back(e["frame"]);
    for (const auto& e : ended) ended_at.push_back(e["frame"]);
    EXPECT_EQ(made_at, (std::vector<long long>{0, 120, 181, 301}));
    EXPECT_EQ(ended_at, (std::vector<long long>{180, 300}));
    for (const auto& e : made) {
        EXPECT_EQ(e["x"], 960);
        expect_height(e["y"]);
    }

    // The first rocket, frame by frame from its creation.
    const double Y = made[0]["y"];
    auto first = watched_entity(res, made[0]["id"]);
    ASSERT_EQ(first.begin()->first, 1);
    ASSERT_EQ(first.rbegin()->first, 179);  // it ends in frame 180, before the watch
    const json desty = first.at(90)["vars"]["desty"];
    expect_height(desty);
    const double D = desty.get<double>();
    for (auto& [t, e] : first) {
        SCOPED_TRACE("frame " + std::to_string(t));
        double x, y;
        if (t <= 60) {  // the entry: linear from 960 to 864
            x = 960 + (864 - 960) * (t / 60.0);
            y = Y;
        } else if (t <= 90) {  // hovering
            x = 864;
            y = Y;
        } else {  // the dive: quadratic-in from where it hovered to (-64, desty)
            double k = std::pow((t - 90) / 90.0, 2);
            x = 864 + (-64 - 864) * k;
            y = Y + (D - Y) * k;
        }
        EXPECT_NEAR(e["x"].get<double>(), x, 1e-9);
        EXPECT_NEAR(e["y"].get<double>(), y, 1e-9);
        EXPECT_EQ(e["hspeed"], 0);
        EXPECT_EQ(e["vspeed"], 0);
        EXPECT_EQ(e["image_xscale"], 1);  // drawn as its sprite stands, nose left
        // The dive's target is drawn when the dive starts, and kept.
        if (t < 90) EXPECT_TRUE(e["vars"]["desty"].is_null());
        else EXPECT_EQ(e["vars"]["desty"], desty);
    }
    EXPECT_EQ(ended[0]["x"], -64);
    EXPECT_EQ(ended[0]["y"], D);

    // Two rockets in the air from frame 120 on, but for the frame between an end and its
    // replacement.
    auto alive = watched_by_frame(res, "enemigo_cohete");
    for (long long f = 1; f < 320; ++f) {
        std::size_t want = f < 120 ? 1 : (f == 180 || f == 300) ? 1 : 2;
        EXPECT_EQ(alive[f].size(), want) << "frame " << f;
    }
}

struct rock_case {
    const char* name;
    double column_x;      // where the column of rock stands
    int musica;
    long long earliest, latest;  // when the first rocket meets it
};

TEST(rocket, blows_up_with_the_rock_it_meets_and_the_next_comes_a_frame_later) {
    const std::vector<rock_case> cases{
        {"on_its_way_in", 880, 1, 1, 59}, {"in_its_dive", 400, 1, 91, 179}, {"with_the_sound_off", 880, 0, 1, 59}};
    for (const rock_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = temp_dir() / c.name;
        fixture_map m = out_of_reach();
        m.at("timer_cohete", 0, 0);
        rock_column(m, c.column_x);
        run r(dir);
        r.progress("[dummy]\nnivel = 1\nmusica = " + std::to_string(c.musica) + "\n");
        result res = r.scene_file(m.write(dir, "rock")).watch("enemigo_cohete").frames(300).go();
        ASSERT_EQ(res.status, 0) << res.err;

        auto made = of_kind(res.events("create"), "enemigo_cohete");
        auto ended = of_kind(res.events("destroy"), "enemigo_cohete");
        auto rocks = of_kind(res.events("destroy"), "roca");
        auto blasts = res.events("effect");
        auto booms = named(res.events("sound"), "snd_explosion");
        ASSERT_GE(ended.size(), 1u);
        long long t = ended[0]["frame"];
        EXPECT_GE(t, c.earliest);
        EXPECT_LE(t, c.latest);

        // Each rocket that meets the column takes one rock with it, with one red explosion
        // at the rock's centre, heard only with the sound on.
        for (const auto& end : ended) {
            long long f = end["frame"];
            if (end["x"] == -64) continue;  // one through a gap blown earlier, ended by its dive
            SCOPED_TRACE("rocket ended in frame " + std::to_string(f));
            auto rock = at_frame(rocks, f);
            auto blast = at_frame(blasts, f);
            ASSERT_EQ(rock.size(), 1u);
            ASSERT_EQ(blast.size(), 1u);
            EXPECT_EQ(blast[0]["type"], "explosion");
            EXPECT_EQ(blast[0]["size"], "large");
            EXPECT_EQ(blast[0]["color"], "#FF0000");
            EXPECT_EQ(blast[0]["layer"], "below");
            EXPECT_EQ(blast[0]["x"], rock[0]["x"].get<double>() + 16);
            EXPECT_EQ(blast[0]["y"], rock[0]["y"].get<double>() + 16);
            EXPECT_EQ(rock[0]["x"], c.column_x);
            // The rock is the one in the rocket's way.
            EXPECT_LE(std::abs(end["y"].get<double>() - (rock[0]["y"].get<double>() + 16)), 16 + 8);
            EXPECT_EQ(at_frame(booms, f).size(), c.musica == 1 ? 1u : 0u);
            // Its replacement comes one frame later, from the spawner's timer.
            EXPECT_EQ(at_frame(made, f + 1).size(), 1u);
        }
        EXPECT_EQ(booms.size(), c.musica == 1 ? blasts.size() : 0u);
        // A blast before the spawner's own 120-frame rocket means that rocket is never made:
        // one rocket at a time from then on. After it, two stay in the air.
        EXPECT_EQ(most_alive_from(res, t), t < 120 ? 1 : 2);
        // The rocks that were hit stay gone.
        int left = 0;
        for (const auto& e : res.dump["entities"]) left += e["kind"] == "roca";
        EXPECT_EQ(left, 16 - int(rocks.size()));
    }
}

TEST(rocket, of_two_meeting_one_rock_in_one_frame_the_second_flies_on) {
    auto dir = temp_dir();
    fixture_map m = out_of_reach();
    // Placed on top of each other, they reach the rock together.
    m.at("enemigo_cohete", 960, 216).at("enemigo_cohete", 960, 216).rect("roca", 896, 200, 32, 32);
    result res = run(dir).scene_file(m.write(dir, "two")).watch("enemigo_cohete").frames(120).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto ended = of_kind(res.events("destroy"), "enemigo_cohete");
    ASSERT_EQ(ended.size(), 1u);
    long long t = ended[0]["frame"];
    EXPECT_EQ(res.events("effect").size(), 1u);
    EXPECT_EQ(named(res.events("sound"), "snd_explosion").size(), 1u);
    EXPECT_EQ(of_kind(res.events("destroy"), "roca").size(), 1u);
    // The other goes on to hover, unharmed.
    auto rockets = watched_by_frame(res, "enemigo_cohete");
    ASSERT_EQ(rockets[t - 1].size(), 2u);
    ASSERT_EQ(rockets[t].size(), 1u);
    EXPECT_NEAR(rockets[t][0]["x"].get<double>(), 960 - 96.0 * t / 60, 1e-9);
    ASSERT_EQ(rockets[80].size(), 1u);
    EXPECT_EQ(rockets[80][0]["x"], 864);
}

struct ending_case {
    const char* name;
    int spawners;
    int placed;                 // rockets placed beside the spawners, ending with the first
    bool rocks_off_screen;      // a rock column just past the dive's target
    std::size_t made_at_181;    // rockets made the frame after the first ones end
};

TEST(rocket, rockets_ending_together_are_replaced_once_by_each_spawner) {
    const std::vector<ending_case> cases{
        // Two ending in one frame re-arm the one spawner once: one rocket fewer.
        {"two_ends_one_spawner", 1, 1, false, 1},
        // Every spawner is re-armed, and each makes one.
        {"two_spawners", 2, 0, false, 2},
        // A rocket that has ended meets nothing, though its last place touches a rock.
        {"ended_beside_a_rock", 1, 0, true, 1},
    };
    for (const ending_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = temp_dir() / c.name;
        fixture_map m = out_of_reach();
        for (int i = 0; i < c.spawners; ++i) m.at("timer_cohete", 0, 0);
        for (int i = 0; i < c.placed; ++i) m.at("enemigo_cohete", 960, 100);
        if (c.rocks_off_screen) rock_column(m, -100);
        result res = run(dir).scene_file(m.write(dir, "ends")).watch("enemigo_cohete").frames(200).go();
        ASSERT_EQ(res.status, 0) << res.err;
        auto made = of_kind(res.events("create"), "enemigo_cohete");
        auto ended = of_kind(res.events("destroy"), "enemigo_cohete");
        std::size_t first = std::size_t(c.spawners + c.placed);
        EXPECT_EQ(at_frame(made, 0).size(), first);
        EXPECT_EQ(at_frame(ended, 180).size(), first);
        EXPECT_EQ(at_frame(made, 181).size(), c.made_at_181);
        EXPECT_TRUE(at_frame(made, 180).empty());
        EXPECT_TRUE(at_frame(made, 182).empty());
        EXPECT_TRUE(res.events("effect").empty());
        EXPECT_TRUE(of_kind(res.events("destroy"), "roca").empty());
        // Those made at 120 are still in the air with the new ones.
        EXPECT_EQ(watched_by_frame(res, "enemigo_cohete")[181].size(), std::size_t(c.spawners) + c.made_at_181);
    }
}

TEST(rocket, kills_with_the_smoke_at_the_hit_box_and_steals_the_coins_it_crosses) {
    auto dir = temp_dir();
    fixture_map m;
    // The hero stands in the way of a rocket coming in; a coin lies between them.
    m.level(880, 324).wall(840, 324, 80, 16).coin(930, 300).at("enemigo_cohete", 960, 300);
    result res =
        run(dir).scene_file(m.write(dir, "kill")).watch("mascara_heroe_enemigos").watch("enemigo_cohete").frames(60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    long long t = res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; });
    ASSERT_GT(t, 0);
    std::vector<json> smoke, fireworks;
    for (const auto& e : res.events("effect")) (e["type"] == "smoke" ? smoke : fireworks).push_back(e);
    ASSERT_EQ(smoke.size(), 1u);
    EXPECT_EQ(smoke[0]["frame"], t);
    const json box = res.watch("mascara_heroe_enemigos").at(t);
    const json rocket = res.watch("enemigo_cohete").at(t);
    EXPECT_EQ(smoke[0]["x"], box["x"]);
    EXPECT_EQ(smoke[0]["y"], box["y"]);
    EXPECT_NE(smoke[0]["x"], rocket["x"]);
    // On its way it took half the coin's value.
    ASSERT_EQ(fireworks.size(), 1u);
    EXPECT_LT(fireworks[0]["frame"].get<long long>(), t);
    EXPECT_EQ(fireworks[0]["x"], 930);
    ASSERT_NE(res.entity("moneda1"), nullptr);
    EXPECT_EQ((*res.entity("moneda1"))["vars"]["tocando"], 1);
}

}  // namespace
