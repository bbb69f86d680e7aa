// The outside services: the advert pacing and the map's advert rule, the achievement and score
// posts of each map visit, and this desktop build's own services behind them (the placeholder
// advert the game waits under, the achievements file, the rating prompt's answers).
#include "tests/game/scenario.hpp"

using namespace scenario;

namespace {

constexpr long long interval = 10800;  // frames between two ticks of the pacing timer
// The pacing entity is made with start-up, in frame 0, so its ticks come in these frames (while
// no advert holds the game).
constexpr long long first_tick = interval, second_tick = 2 * interval;

std::vector<long long> frames_of(const result& r, const std::string& event, const std::string& key,
                                 const std::string& value) {
    std::vector<long long> out;
    for (const auto& e : r.events(event))
        if (e.contains(key) && e[key] == value) out.push_back(e["frame"]);
    return out;
}

std::vector<long long> calls(const result& r, const std::string& call) { return frames_of(r, "service", "call", call); }
std::vector<long long> desktop(const result& r, const std::string& what) {
    return frames_of(r, "desktop", "what", what);
}

std::vector<long long> scene_frames(const result& r, const std::string& name) {
    return frames_of(r, "scene", "name", name);
}

using script = std::vector<std::pair<long long, std::string>>;

// Map visits with the gamepad, between a small level and the map: B leaves the level for the
// menu, A on the highlighted play button opens the map at the end of frame `at`, and the
// map's sign opens the level again 120 frames later. A key press right after closes any
// advert the map put up.
void add_visit(script& lines, long long at) {
    for (auto [f, l] : {std::pair{at - 2, "pad down 0 b"}, std::pair{at - 1, "pad up 0 b"},
                        std::pair{at, "pad down 0 a"}, std::pair{at + 1, "pad up 0 a"},
                        std::pair{at + 1, "key down space"}, std::pair{at + 2, "key up space"}})
        lines.emplace_back(f, l);
}

// The level the visits start from and come back to: room2, or whatever the level is.
run& between_level_and_map(run& r, const fs::path& dir, const std::string& room, script lines) {
    fixture_map level;
    level.at("init_level", 0, 0).at("vk_back", 0, 0);
    r.scene_file(level.write(dir, room)).input("0 pad connect 0");
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [f, l] : lines) r.input(std::to_string(f) + " " + l);
    return r;
}


// ---- the pacing and the map's advert rule

struct pacing_case {
    std::string name;
    std::string progress;
    script commands;                 // service lines
    std::vector<long long> visits;   // frames the map opens
    std::vector<long long> adverts;  // frames an advert is shown
    bool flag_after;                 // minutospasados at the end
};
void PrintTo(const pacing_case& c, std::ostream* os) { *os << c.name; }

class advert_pacing : public ::testing::TestWithParam<pacing_case> {};

TEST_P(advert_pacing, shows_at_most_one_advert_per_tick_from_level_two_on) {
    const auto& c = GetParam();
    auto dir = temp_dir();
    script lines = c.commands;
    for (long long at : c.visits) add_visit(lines, at);
    run r(dir);
    r.progress(c.progress).frames(c.visits.back() + 10);
    result res = between_level_and_map(r, dir, "room2", lines).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(scene_frames(res, "room_mapa"), c.visits);
    EXPECT_EQ(calls(res, "ads_show"), c.adverts);
    EXPECT_EQ(res.dump["globals"]["minutospasados"], c.flag_after);
}

const std::string at_level_2 = "[dummy]\nnivel = 2\nscore = 3000\n";

INSTANTIATE_TEST_SUITE_P(
    cases, advert_pacing,
    ::testing::Values(
        // An advert is loaded from the start, but none shows before the first tick.
        // (The tick comes after the last visit, and its flag waits unspent.)
        pacing_case{"none_before_the_first_tick", at_level_2, {{1, "ads loaded"}}, {3000, first_tick - 5}, {}, true},
        pacing_case{"one_after_the_tick_then_none_until_the_next",
                    at_level_2,
                    {{1, "ads loaded"}, {interval + 300, "ads loaded"}},
                    {first_tick + 100, interval + 500},
                    {first_tick + 100},
                    false},
        pacing_case{"the_tick_frame_itself_counts", at_level_2, {{1, "ads loaded"}}, {first_tick}, {first_tick}, false},
        pacing_case{"two_ticks_without_a_visit_give_one_advert",
                    at_level_2,
                    {{1, "ads loaded"}, {second_tick + 300, "ads loaded"}},
                    {second_tick + 100, second_tick + 500},
                    {second_tick + 100},
                    false},
        pacing_case{"none_loaded_keeps_the_flag_for_the_next_visit",
                    at_level_2,
                    {{0, "ads failed"}, {first_tick + 300, "ads loaded"}},
                    {first_tick + 100, first_tick + 500},
                    {first_tick + 500},
                    false},
        pacing_case{"none_loaded_at_all", at_level_2, {{0, "ads failed"}}, {first_tick + 100}, {}, true},
        pacing_case{"none_at_level_1", "[dummy]\nnivel = 1\n", {{1, "ads loaded"}}, {first_tick + 100}, {}, true}),
    [](const auto& info) { return info.param.name; });

// The pacing entity is made with start-up in frame 0, as the design counts, and like every other
// timer its first tick comes 10800 frames later: not one frame early for being built before the
// run's first frame.
TEST(advert_pacing, the_first_tick_comes_in_frame_10800) {
    for (long long frames : {interval, interval + 1}) {
        auto dir = temp_dir() / std::to_string(frames);
        run r(dir);
        result res = r.progress(at_level_2).watch("minutos_publi").frames(frames).go();
        ASSERT_EQ(res.status, 0) << res.err;
        auto pacing = res.watch("minutos_publi");
        EXPECT_EQ(pacing.at(0)["timers"][0], interval);  // armed in frame 0: nothing counted yet
        bool ticked = frames > interval;  // frame 10800 ran
        EXPECT_EQ(res.dump["globals"]["minutospasados"], ticked) << frames << " frames";
        EXPECT_EQ(pacing.rbegin()->second["timers"][0], ticked ? interval : 1) << frames << " frames";
    }
}

TEST(advert_pacing, a_flag_raised_at_level_1_is_spent_on_the_first_map_visit_at_level_2) {
    auto dir = temp_dir();
    fixture_map level;
    // Level 1: the hero walks to its only coin when asked; the clear opens the map at level 2.
    level.at("init_level", 0, 0).at("vk_back", 0, 0).at("heroe", 300, 376).wall(0, 400, 910, 112).coin(420, 376);
    run r(dir);
    r.progress("[dummy]\nnivel = 1\n").scene_file(level.write(dir, "room1")).frames(11400);
    r.input("0 pad connect 0").input("1 ads loaded");
    r.input("10998 pad down 0 b").input("10999 pad up 0 b").input("11000 pad down 0 a").input("11001 pad up 0 a");
    r.press(11200, "right");  // back in room1 since 11120: to the coin
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto maps = scene_frames(res, "room_mapa");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0], 11000);
    EXPECT_GT(maps[1], 11200);
    // The level-1 visit leaves the flag and the advert for the first visit at level 2.
    EXPECT_EQ(calls(res, "ads_show"), (std::vector<long long>{maps[1]}));
    EXPECT_EQ(res.dump["globals"]["nivel"], 2);
}

// ---- the window away

// A script's "focus lost" stands for the window losing the focus: the game holds still (frames
// pass, nothing moves, no timer counts) until "focus gained", and then goes on where it was.
TEST(window_away, the_game_holds_still_until_the_window_is_back) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = 3\nmusica = 1\n").scene("room_mapa").watch("cartel_level").frames(200);
    r.input("20 focus lost").input("60 focus gained");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto sign = res.watch("cartel_level");
    EXPECT_EQ(sign.at(19)["timers"][0], 101);
    EXPECT_EQ(sign.count(40), 0u) << "no frame ran";
    EXPECT_EQ(sign.at(60)["timers"][0], 100) << "it goes on from where it was, with no burst";
    // The sign's 120 frames end 40 frames late.
    EXPECT_EQ(res.first_frame("scene", [](const json& e) { return e["name"] == "room3"; }), 160);
}

// ---- the sound volumes, beside the progress file

json volumes_of(const result& r) {
    auto v = r.events("volumes");
    return v.size() == 1 ? v[0] : json();
}

std::string file_text(const fs::path& p) {
    std::stringstream ss;
    ss << std::ifstream(p).rdbuf();
    return ss.str();
}

TEST(volumes, a_first_launch_writes_them_at_full_beside_the_progress_file_and_not_in_it) {
    auto dir = temp_dir();
    run r(dir);
    result res = r.frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto v = volumes_of(res);
    EXPECT_EQ(v["music"], 1.0);
    EXPECT_EQ(v["effects"], 1.0);
    EXPECT_EQ(v["mute"], false);
    std::string written = file_text(r.save_dir() / "volume.ini");
    EXPECT_NE(written.find("[volume]"), std::string::npos) << written;
    EXPECT_NE(written.find("music = 100"), std::string::npos) << written;
    EXPECT_NE(written.find("effects = 100"), std::string::npos) << written;
    auto progress = read_progress(r.save_dir());
    for (const char* key : {"music", "effects", "volume"}) EXPECT_EQ(progress.count(key), 0u) << key;
    EXPECT_EQ(progress.size(), 5u) << "num, nivel, score, musica, md5";
}

struct volume_case {
    std::string name;
    std::string file;
    double music, effects;
    std::string warning;  // what standard error must name, or "" for no warning
};
void PrintTo(const volume_case& c, std::ostream* os) { *os << c.name; }

class volume_file : public ::testing::TestWithParam<volume_case> {};

TEST_P(volume_file, is_read_and_left_as_the_player_wrote_it) {
    const auto& c = GetParam();
    auto dir = temp_dir();
    run r(dir);
    std::ofstream(r.save_dir() / "volume.ini") << c.file;
    result res = r.frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto v = volumes_of(res);
    EXPECT_DOUBLE_EQ(v["music"].get<double>(), c.music);
    EXPECT_DOUBLE_EQ(v["effects"].get<double>(), c.effects);
    if (c.warning.empty()) {
        EXPECT_EQ(res.err, "");
    } else {
        EXPECT_NE(res.err.find("volume.ini"), std::string::npos) << res.err;
        EXPECT_NE(res.err.find(c.warning), std::string::npos) << res.err;
    }
    EXPECT_EQ(file_text(r.save_dir() / "volume.ini"), c.file);
}

INSTANTIATE_TEST_SUITE_P(
    cases, volume_file,
    ::testing::Values(volume_case{"as_set", "[volume]\nmusic = 40\neffects = 0\n", 0.4, 0.0, ""},
                      volume_case{"a_missing_key_is_full", "[volume]\neffects = 75\n", 1.0, 0.75, ""},
                      volume_case{"not_a_number", "[volume]\nmusic = loud\neffects = 20\n", 1.0, 0.2, "music = loud"},
                      volume_case{"above_100", "[volume]\nmusic = 50\neffects = 180\n", 0.5, 1.0, "effects = 180"},
                      volume_case{"below_0", "[volume]\nmusic = -5\n", 1.0, 1.0, "music = -5"}),
    [](const auto& info) { return info.param.name; });

TEST(volumes, mute_silences_the_launch_and_keeps_the_file) {
    auto dir = temp_dir();
    run r(dir);
    std::ofstream(r.save_dir() / "volume.ini") << "[volume]\nmusic = 30\neffects = 60\n";
    result res = r.flag("--mute").frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(volumes_of(res)["mute"], true);
    EXPECT_EQ(file_text(r.save_dir() / "volume.ini"), "[volume]\nmusic = 30\neffects = 60\n");
}

// ---- the placeholder advert

TEST(desktop_advert, the_game_waits_under_it_until_a_press_and_the_closing_frame_waits_too) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = 3\nmusica = 1\n").input("0 pad connect 0").input("1 ads loaded");
    r.input("11000 pad down 0 a").input("11001 pad up 0 a");  // the map, and its advert
    r.input("11040 touch down 1 455 256").input("11041 touch up 1");
    result res = r.watch("cartel_level").frames(11200).go();
    ASSERT_EQ(res.status, 0) << res.err;
    ASSERT_EQ(calls(res, "ads_show"), (std::vector<long long>{11000}));
    EXPECT_EQ(desktop(res, "advert_closed"), (std::vector<long long>{11040}));
    // Frames 11001 to 11040 pass with nothing moving: the sign's 120 frames end 40 frames late.
    EXPECT_EQ(frames_of(res, "sound", "name", "snd_bg"), (std::vector<long long>{11000 + 120 + 40}));
    auto sign = res.watch("cartel_level");
    EXPECT_EQ(sign.count(11020), 0u);  // no frame ran: nothing was watched
    EXPECT_EQ(sign.count(11041), 1u);
    EXPECT_EQ(sign.at(11041)["timers"][0], 119);
}

TEST(desktop_advert, stays_up_until_something_is_pressed) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = 3\n").input("0 pad connect 0").input("1 ads loaded");
    r.input("11000 pad down 0 a").input("11001 pad up 0 a");
    result res = r.frames(11500).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_TRUE(desktop(res, "advert_closed").empty());
    EXPECT_TRUE(frames_of(res, "sound", "name", "snd_bg").empty());  // the sign's timer never ran out
    EXPECT_EQ(res.dump["frame"], 11499);
    EXPECT_EQ(res.dump["scene"], "room_mapa");
}

TEST(desktop_advert, loads_180_frames_after_a_request_once_the_service_is_set_up) {
    struct load_case {
        std::string platform;
        std::vector<std::string> lines;
        std::vector<long long> loaded, failed;
    };
    const std::vector<load_case> cases{{"android", {}, {180}, {}},
                                       {"android", {"100 ads failed"}, {}, {100}},
                                       {"android", {"0 ads failed"}, {}, {0}},
                                       {"other", {}, {}, {}},  // never set up: the request goes unanswered
                                       {"ios", {"50 ads loaded"}, {50}, {}}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const load_case& c = cases[i];
        auto dir = temp_dir() / std::to_string(i);
        fs::create_directories(dir);
        fixture_map level;
        level.at("init_level", 0, 0);
        run r(dir);
        r.scene_file(level.write(dir, "room2")).platform(c.platform).frames(300);
        for (const auto& l : c.lines) r.input(l);
        result res = r.go();
        ASSERT_EQ(res.status, 0) << res.err;
        EXPECT_EQ(calls(res, "ads_load"), (std::vector<long long>{0})) << i;  // the level start finds none
        EXPECT_EQ(desktop(res, "advert_loaded"), c.loaded) << i;
        EXPECT_EQ(desktop(res, "advert_load_failed"), c.failed) << i;
    }
}

// ---- achievements and leaderboard

struct posting_case {
    std::string name;
    std::string progress;
    std::vector<std::string> lines;
    std::vector<json> posts;  // the service calls after the availability test, in order
};
void PrintTo(const posting_case& c, std::ostream* os) { *os << c.name; }

class map_posts : public ::testing::TestWithParam<posting_case> {};

TEST_P(map_posts, each_map_visit_posts_the_score_then_the_achievement) {
    const auto& c = GetParam();
    run r(temp_dir());
    r.progress(c.progress).scene("room_mapa").frames(10);
    for (const auto& l : c.lines) r.input(l);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    std::vector<json> posts;
    for (const auto& e : res.events("service"))
        if (e["call"] == "post_score" || e["call"] == "post_achievement") {
            json p = e;
            p.erase("frame");
            p.erase("event");
            posts.push_back(p);
        }
    EXPECT_EQ(posts, c.posts);
    EXPECT_EQ(calls(res, "achievements_available"), (std::vector<long long>{0}));
}

json score(long long s) { return {{"call", "post_score"}, {"leaderboard", "zarvio_best_score"}, {"score", s}}; }
json achievement(const std::string& id) { return {{"call", "post_achievement"}, {"id", id}, {"percent", 100.0}}; }

INSTANTIATE_TEST_SUITE_P(
    cases, map_posts,
    ::testing::Values(
        posting_case{"level_1_unlocks_and_posts_no_score", "[dummy]\nnivel = 1\nscore = 0\n", {},
                     {achievement("zarvio_level_01")}},
        posting_case{"level_1_posts_no_score_even_with_points", "[dummy]\nnivel = 1\nscore = 4000\n", {},
                     {achievement("zarvio_level_01")}},
        posting_case{"from_level_2_the_score_comes_first", "[dummy]\nnivel = 5\nscore = 12000\n", {},
                     {score(12000), achievement("zarvio_level_05")}},
        posting_case{"a_score_of_0_is_not_posted", "[dummy]\nnivel = 7\nscore = 0\n", {},
                     {achievement("zarvio_level_07")}},
        posting_case{"level_46", "[dummy]\nnivel = 46\nscore = 180000\n", {},
                     {score(180000), achievement("zarvio_level_46")}},
        posting_case{"unavailable_posts_nothing", "[dummy]\nnivel = 5\nscore = 12000\n",
                     {"0 services unavailable"}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(map_posts, are_repeated_on_every_visit_and_carry_the_points_of_an_abandoned_attempt) {
    auto dir = temp_dir();
    fixture_map level;
    // A coin under the hero's feet and one far away: the first is taken at once.
    level.at("init_level", 0, 0).at("vk_back", 0, 0).at("heroe", 300, 376).wall(0, 400, 910, 112);
    level.coin(300, 376).coin(800, 100);
    run r(dir);
    r.progress("[dummy]\nnivel = 2\nscore = 3000\n").scene_file(level.write(dir, "room2")).input("0 pad connect 0");
    // Back at 30, play at 32 (the map), back in room2 at 152 (a fresh start: score 3000 again),
    // Back at 160, play at 162, with the service gone and back.
    r.input("30 pad down 0 b").input("31 pad up 0 b").input("32 pad down 0 a").input("33 pad up 0 a");
    r.input("160 pad down 0 b").input("161 pad up 0 b").input("162 services unavailable");
    r.input("162 pad down 0 a").input("163 pad up 0 a");
    r.input("290 pad down 0 b").input("291 pad up 0 b").input("292 services available");
    r.input("292 pad down 0 a").input("293 pad up 0 a");
    result res = r.frames(300).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(scene_frames(res, "room_mapa"), (std::vector<long long>{32, 162, 292}));
    auto scores = res.events("service");
    std::erase_if(scores, [](const json& e) { return e["call"] != "post_score"; });
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0]["frame"], 32);
    EXPECT_EQ(scores[0]["score"], 4000);  // the abandoned attempt's coin is still in the score
    EXPECT_EQ(scores[1]["frame"], 292);
    EXPECT_EQ(calls(res, "post_achievement"), (std::vector<long long>{32, 292}));
    EXPECT_EQ(calls(res, "achievements_available"), (std::vector<long long>{32, 162, 292}));
    // The desktop service unlocks once and keeps the best score.
    EXPECT_EQ(desktop(res, "achievement_unlocked"), (std::vector<long long>{32}));
    EXPECT_EQ(desktop(res, "best_score"), (std::vector<long long>{32}));
}

TEST(desktop_achievements, are_kept_beside_the_progress_file_with_the_best_score) {
    auto dir = temp_dir();
    run first(dir);
    std::ofstream(first.save_dir() / "achievements.json")
        << R"({"achievements": {"zarvio_level_01": 100, "zarvio_level_02": 100},)"
        << R"( "best_scores": {"zarvio_best_score": 20000}})";
    result a = first.progress("[dummy]\nnivel = 3\nscore = 9000\n").scene("room_mapa").frames(5).go();
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_TRUE(desktop(a, "best_score").empty());  // 9000 is below the best
    ASSERT_EQ(desktop(a, "achievement_unlocked"), (std::vector<long long>{0}));
    auto unlocked = a.events("desktop");
    std::erase_if(unlocked, [](const json& e) { return e["what"] != "achievement_unlocked"; });
    EXPECT_EQ(unlocked[0]["title"], "Level 3");

    std::ifstream in(first.save_dir() / "achievements.json");
    json kept = json::parse(in);
    EXPECT_EQ(kept["achievements"],
              (json{{"zarvio_level_01", 100.0}, {"zarvio_level_02", 100.0}, {"zarvio_level_03", 100.0}}));
    EXPECT_EQ(kept["best_scores"]["zarvio_best_score"], 20000);

    // The same level again unlocks nothing new; a better score is kept.
    run second(dir);
    result b = second.progress("[dummy]\nnivel = 3\nscore = 25000\n").scene("room_mapa").frames(5).go();
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_TRUE(desktop(b, "achievement_unlocked").empty());
    EXPECT_EQ(desktop(b, "best_score"), (std::vector<long long>{0}));
    std::ifstream in2(second.save_dir() / "achievements.json");
    EXPECT_EQ(json::parse(in2)["best_scores"]["zarvio_best_score"], 25000);
}

TEST(desktop_achievements, a_broken_file_is_reported_and_the_game_goes_on) {
    run r(temp_dir());
    std::ofstream(r.save_dir() / "achievements.json") << "{ not json";
    result res = r.progress("[dummy]\nnivel = 4\nscore = 1000\n").scene("room_mapa").frames(5).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_NE(res.err.find("warning"), std::string::npos) << res.err;
    EXPECT_EQ(desktop(res, "achievement_unlocked"), (std::vector<long long>{0}));
    std::ifstream in(r.save_dir() / "achievements.json");
    EXPECT_EQ(json::parse(in)["achievements"], (json{{"zarvio_level_04", 100.0}}));
}

// ---- the rating prompt

struct prompt_case {
    std::string name;
    std::vector<std::string> lines;
    std::vector<json> answers;  // desktop events after the prompt, without their frames
};
void PrintTo(const prompt_case& c, std::ostream* os) { *os << c.name; }

class rating_answer : public ::testing::TestWithParam<prompt_case> {};

TEST_P(rating_answer, a_headless_prompt_waits_for_the_script_and_the_game_goes_on) {
    const auto& c = GetParam();
    run r(temp_dir());
    // The eighth launch on Android asks 30 frames after the menu opens.
    r.progress("[dummy]\nnivel = 2\nnum = 7\n").platform("android").frames(120);
    for (const auto& l : c.lines) r.input(l);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(calls(res, "rating_prompt"), (std::vector<long long>{30}));
    std::vector<json> answers;
    for (json e : res.events("desktop")) {
        e.erase("event");
        answers.push_back(e);
    }
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(res.dump["frame"], 119);
}

json answer(long long frame, const std::string& a) {
    return json{{"frame", frame}, {"what", "prompt_answer"}, {"answer", a}};
}

INSTANTIATE_TEST_SUITE_P(
    cases, rating_answer,
    ::testing::Values(
        prompt_case{"accept_opens_the_store_page",
                    {"80 prompt accept"},
                    {answer(80, "accept"),
                     json{{"frame", 80}, {"what", "url_opened"}, {"url", "https://zarvio.example/store"}}}},
        prompt_case{"decline_opens_nothing", {"45 prompt decline"}, {answer(45, "decline")}},
        prompt_case{"one_answer_per_prompt", {"45 prompt decline", "60 prompt accept"}, {answer(45, "decline")}},
        prompt_case{"an_answer_before_the_prompt_answers_nothing", {"10 prompt accept"}, {}},
        prompt_case{"unanswered", {}, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
