// Start-up: the globals, the progress file at launch, and the first scene.
#include "tests/game/scenario.hpp"

#include "game/flow/progress.hpp"
#include "game/settings.hpp"
#include "runtime/md5.hpp"

#include <limits>

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// Three frames are enough by default: the start-up work and the switch to the first real scene
// both fall in frame 0, so the run can end soon after.
result launch(run& r, long long frames = 3) { return r.frames(frames).go(); }

std::string first_scene_after_startup(const result& res) {
    // The first scene event is the start-up scene itself, so the scene it chose is the second.
    // With fewer than two events the result is an empty string, which makes the caller's
    // comparison fail instead of indexing past the end.
    auto scenes = res.events("scene");
    return scenes.size() >= 2 ? scenes[1]["name"].get<std::string>() : "";
}

TEST(startup, first_launch_writes_defaults_and_opens_the_instructions) {
    run r(temp_dir());
    result res = launch(r);
    // A fatal check, because the save file and dump read below mean nothing if the game did not
    // end well.
    ASSERT_EQ(res.status, 0) << res.err;
    auto file = read_progress(r.save_dir());
    EXPECT_EQ(file["num"], "1");
    EXPECT_EQ(file["nivel"], "1");
    EXPECT_EQ(file["score"], "0");
    EXPECT_EQ(file["musica"], "1");
    // The digest covers score minus offset: 0 - 1707 gives the text "-1707", whose hash is pinned
    // in the score_digest test below.
    EXPECT_EQ(file["md5"], zv::score_digest(0, 1707));
    EXPECT_EQ(first_scene_after_startup(res), "room_instrucciones_1");
    EXPECT_EQ(res.dump["globals"]["estado"], 1);
    EXPECT_EQ(res.dump["globals"]["gamepad_device"], -1);
    EXPECT_EQ(res.dump["globals"]["kuki"], "robots.ini");
    // The switch takes effect at the end of the start-up frame.
    EXPECT_EQ(res.events("scene")[1]["frame"], 0);
    auto files = res.events("file");
    // Start-up is expected to produce exactly one file event, and its num is already 1, so the
    // counter has been raised by the time the file is written.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["keys"]["num"], "1");
}

struct level_case {
    // Kept as text, not a number, because it is pasted into the progress file as it stands; that
    // is how "banana" can be a case.
    std::string stored;
    std::string scene;
    // What the file must hold after the launch: the stored level brought into 1 to 46, so "99"
    // comes back as "46" and "-7" as "1".
    std::string nivel_after;
};

// A name of its own: printed as bytes, its strings' addresses would name the test, and a test
// discovered under one name and run under another fails.
void PrintTo(const level_case& c, std::ostream* os) { *os << "nivel " << c.stored; }

class startup_by_level : public ::testing::TestWithParam<level_case> {};

TEST_P(startup_by_level, opens_the_menu_from_level_two_on) {
    const auto& c = GetParam();
    run r(temp_dir());
    // The file is put in place before the launch. All keys but nivel are the same in every case,
    // so a difference in outcome comes from the level alone.
    r.progress("[dummy]\nnivel = " + c.stored + "\nscore = 12000\nmusica = 0\nnum = 4\nmd5 = stored\n");
    result res = launch(r);
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(first_scene_after_startup(res), c.scene);
    auto file = read_progress(r.save_dir());
    // The stored counter is 4 and this launch adds one. The score and the music switch below must
    // come through unchanged, even when the level had to be corrected.
    EXPECT_EQ(file["num"], "5");
    EXPECT_EQ(file["nivel"], c.nivel_after);
    EXPECT_EQ(file["score"], "12000");
    EXPECT_EQ(file["musica"], "0");
    EXPECT_EQ(res.dump["globals"]["num_ejecuciones"], 5);
}

// Edited files: anything outside 1 to 46, or not a number, still leaves a playable game.
INSTANTIATE_TEST_SUITE_P(levels, startup_by_level,
                         ::testing::Values(level_case{"1", "room_instrucciones_1", "1"},
                                           level_case{"2", "room_menu", "2"},
                                           level_case{"46", "room_menu", "46"},
                                           level_case{"0", "room_instrucciones_1", "1"},
                                           level_case{"-7", "room_instrucciones_1", "1"},
                                           level_case{"99", "room_menu", "46"},
                                           level_case{"banana", "room_instrucciones_1", "1"}));

TEST(startup, digest_is_written_only_at_level_one) {
    // Two separate folders, so that the progress file of one run cannot be picked up by the other.
    run above(temp_dir() / "above");
    above.progress("[dummy]\nnivel = 3\nscore = 5000\nmd5 = kept\n");
    ASSERT_EQ(launch(above).status, 0);
    // "kept" is no digest at all, yet it must survive: above level one the stored text is carried
    // over without being recalculated.
    EXPECT_EQ(read_progress(above.save_dir())["md5"], "kept");

    run at_one(temp_dir() / "one");
    at_one.progress("[dummy]\nnivel = 1\nscore = 1000\nmd5 = stale\n");
    ASSERT_EQ(launch(at_one).status, 0);
    // At level one the stale text is replaced. The digest is made from the stored score, 1000 -
    // 1707 = -707, not from a score of zero.
    EXPECT_EQ(read_progress(at_one.save_dir())["md5"], zv::score_digest(1000, 1707));
}

TEST(startup, launch_counter_grows_by_one_each_launch) {
    auto dir = temp_dir();
    for (int i = 1; i <= 3; ++i) {
        // A new run object on the same folder each time: the counter can only grow if the save of
        // the previous launch is still there. The first pass finds no file and must write 1.
        run r(dir);
        ASSERT_EQ(launch(r).status, 0);
        EXPECT_EQ(read_progress(r.save_dir())["num"], std::to_string(i));
    }
}

TEST(startup, only_android_initialises_the_advertising_service) {
    for (std::string platform : {"android", "ios", "other"}) {
        run r(temp_dir() / platform);
        result res = r.platform(platform).frames(2).go();
        ASSERT_EQ(res.status, 0) << res.err;
        std::vector<std::string> calls;
        // Only the names of the calls are kept, in the order they were made; the Android check
        // depends on that order.
        for (const auto& e : res.events("service")) calls.push_back(e["call"]);
        if (platform == "android") {
            std::vector<std::string> expected{"keep_awake", "ads_init", "ads_init_interstitial"};
            EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3), expected);
        } else {
            // Other service calls are allowed on these platforms, so the test counts the two
            // unwanted names instead of asking for an empty list.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "ads_init"), 0) << platform;
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "keep_awake"), 0) << platform;
        }
    }
}

// Every save writes a temporary file of its own, so whatever holds the name an older build
// used (here a folder) stops nothing; a refused write is in saving_test.cpp.
TEST(startup, a_leftover_temporary_name_does_not_stop_the_save) {
    run r(temp_dir());
    r.progress("[dummy]\nnivel = 4\nscore = 3000\nnum = 2\n");
    std::filesystem::create_directories(r.save_dir() / "robots.ini.tmp");
    result res = launch(r);
    ASSERT_EQ(res.status, 0);
    // An exit status of 0 alone would not show a save that failed with a mere warning, so the
    // error output is searched as well.
    EXPECT_EQ(res.err.find("warning"), std::string::npos) << res.err;
    auto file = read_progress(r.save_dir());
    EXPECT_EQ(file["num"], "3");
    EXPECT_EQ(file["nivel"], "4");
    // The dump shows the values in the game's memory and the file those on disk; both must have 4
    // for the level and 2 + 1 = 3 for the counter.
    EXPECT_EQ(res.dump["globals"]["nivel"], 4);
    EXPECT_EQ(res.dump["globals"]["num_ejecuciones"], 3);
}

TEST(score_digest, is_md5_of_the_offset_score_in_utf16) {
    // Worked out by hand from the text "-1707", "-707" and "50293" as UTF-16LE bytes.
    EXPECT_EQ(zv::score_digest(0, 1707), "40713ab5a1b3b3e144f9b7510e310a77");
    EXPECT_EQ(zv::score_digest(1000, 1707), "45a7f277557e487e40970e66f526916e");
    EXPECT_EQ(zv::score_digest(52000, 1707), "0e54db256b5a414507c4c87947467a4f");
    // With no offset the text hashed is simply "0", the bytes 30 00.
    EXPECT_EQ(zv::score_digest(0, 0), "a46c3b54f2c9871cd81daf7a932499c0");
}

TEST(score_digest, cannot_overflow_whatever_the_offset) {
    // For plain ASCII text, UTF-16LE is each character followed by a zero byte. The braces build a
    // two-character string, so the zero is kept and not taken as an end mark.
    auto utf16_md5 = [](const std::string& text) {
        std::string bytes;
        for (char c : text) bytes += std::string{c, '\0'};
        return rt::md5_hex(bytes);
    };
    // 9000000000000000 minus the smallest long long is 9232372036854775808, above the largest long
    // long (9223372036854775807), so a plain signed subtraction would overflow.
    EXPECT_EQ(zv::score_digest(9'000'000'000'000'000, std::numeric_limits<long long>::min()),
              utf16_md5("9232372036854775808"));
    // The widest gap downwards: its size is 2^64 - 1, which just fits an unsigned 64-bit number,
    // with the sign handled apart from it.
    EXPECT_EQ(zv::score_digest(std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()),
              utf16_md5("-18446744073709551615"));
}

// A digest offset that no whole number of the game holds is refused, naming the file and key.
TEST(settings, a_digest_offset_out_of_range_is_refused_by_name) {
    // Far too large, just above the long long range, the smallest long long itself (refused
    // although it would fit), a fraction, and a number given as a string.
    for (std::string offset : {"1e300", "9.3e18", "-9223372036854775808", "17.5", "\"1707\""}) {
        // The offsets contain quotes and dots, so a hash of the text serves as the folder name and
        // gives each case its own settings file.
        auto dir = temp_dir() / std::to_string(std::hash<std::string>{}(offset));
        fs::create_directories(dir);
        auto j = json::parse(std::ifstream(fs::path(ZARVIO_DATA_DIR) / "settings.json"));
        // Parsing the text keeps its JSON type: 17.5 goes in as a number, while the quoted 1707
        // goes in as a string.
        j["digest_offset"] = json::parse(offset);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(dir / "settings.json") << j.dump();
        try {
            zv::settings::load(dir / "settings.json");
            // Marks the test as failed without leaving the loop, so the remaining offsets are
            // still tried.
            ADD_FAILURE() << offset << " was taken";
        } catch (const std::runtime_error& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find((dir / "settings.json").string()), std::string::npos) << msg;
            EXPECT_NE(msg.find("digest_offset"), std::string::npos) << msg;
        }
    }
}

TEST(replay, a_recorded_session_replays_to_the_same_trace) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, 400).wall(0, 400, 910, 112).coin(400, 376).coin(600, 300).coin(800, 100);
    auto map = m.write(dir, "room3");
    // The recording lies beside the two run folders, since the second run reads what the first one
    // wrote.
    fs::path record = dir / "record.txt";
    run played(dir / "played");
    played.scene_file(map).seed(42).frames(150).record(record);
    played.press(5, "right").press(20, "up").release(21, "up").input("40 touch down 2 864 464")
        .input("41 touch up 2").release(60, "right").press(70, "left").input("90 pad connect 1")
        .input("95 pad down 1 a");
    result first = played.go();
    ASSERT_EQ(first.status, 0) << first.err;

    run again(dir / "again");
    // Map, seed and frame count must match the first run; the inputs come from the recording
    // alone.
    again.scene_file(map).seed(42).frames(150);
    std::ifstream rec(record);
    int lines = 0;
    for (std::string line; std::getline(rec, line); ++lines) again.input(line);
    // One line for each input given above: five keyboard, two touch and two gamepad events... a
    // lost or doubled event shows here before the traces are compared.
    EXPECT_EQ(lines, 9);
    result second = again.go();
    ASSERT_EQ(second.status, 0) << second.err;
    // Fatal, because the loop below indexes both traces by the length of the first. Comparing
    // entry by entry names the place where the runs part.
    ASSERT_EQ(first.trace.size(), second.trace.size());
    for (std::size_t i = 0; i < first.trace.size(); ++i) EXPECT_EQ(first.trace[i], second.trace[i]) << i;
    EXPECT_EQ(first.dump, second.dump);
}

TEST(replay, the_same_seed_gives_the_same_run_and_another_seed_another) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, 400).wall(0, 400, 910, 112).coin(330, 376).coin(800, 100);
    auto map = m.write(dir, "room3");
    // Each run has its own folder, so no progress file passes from one to the next and the seed is
    // the only intended difference.
    auto go = [&](const std::string& name, long long seed) {
        run r(dir / name);
        return r.scene_file(map).seed(seed).frames(60).go();
    };
    result a = go("a", 5), b = go("b", 5), c = go("c", 6);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.dump, b.dump);
    // Coin faces, bit launches and popup colours are drawn from the seed.
    EXPECT_NE(a.dump, c.dump);
}

TEST(scene_check, names_what_a_level_lacks) {
    struct check_case {
        // Used both as the folder and as the level's file name. The name matters to the check
        // itself: room46 is complete except for an oni, which the other cases are not faulted for.
        std::string name;
        std::function<void(fixture_map&)> build;
        std::string problem;
    };
    // level() places both the init_level and a heroe. The first two cases therefore place one of
    // them by hand to leave out the other, and room9 gets a second heroe on top.
    std::vector<check_case> cases{
        {"room7", [](fixture_map& m) { m.at("init_level", 0, 0).coin(100, 100); }, "exactly one heroe"},
        {"room8", [](fixture_map& m) { m.at("heroe", 100, 100).coin(100, 100); }, "exactly one init_level"},
        {"room9", [](fixture_map& m) { m.level(100, 400).at("heroe", 200, 300).coin(100, 100); }, "exactly one heroe"},
        {"room10", [](fixture_map& m) { m.level(100, 400); }, "at least one moneda1"},
        {"room46", [](fixture_map& m) { m.level(100, 400).coin(100, 100); }, "its goal, an oni"},
    };
    for (const auto& c : cases) {
        auto dir = temp_dir() / c.name;
        fs::create_directories(dir / "levels");
        fixture_map m;
        c.build(m);
        m.write(dir / "levels", c.name);
        // The program gets a whole data folder: the real sprites and fonts are linked in and the
        // settings copied, so the faulty level is the only thing made up for the test.
        for (const char* f : {"sprites", "fonts"})
            fs::create_directory_symlink(fs::path(ZARVIO_DATA_DIR) / f, dir / f);
        fs::copy_file(fs::path(ZARVIO_DATA_DIR) / "settings.json", dir / "settings.json");
        std::string cmd = std::string(ZARVIO_BINARY) + " --check-scenes --data " + dir.string() + " 2>" +
                          (dir / "err.txt").string() + " >/dev/null";
        // The result of system is a platform-coded status, not the plain exit code, so it is only
        // compared with zero.
        int rc = std::system(cmd.c_str());
        std::stringstream err;
        err << std::ifstream(dir / "err.txt").rdbuf();
        EXPECT_NE(rc, 0) << c.name;
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << c.name << ": " << err.str();
        EXPECT_NE(err.str().find(c.name + ".tmj"), std::string::npos) << err.str();
    }
}

TEST(scene_check, an_unknown_kind_is_named_with_its_file_and_object) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(100, 400).coin(100, 100).at("enemigo_volador", 300, 300);
    auto file = m.write(dir, "room3");
    result res = run(dir).scene_file(file).frames(2).go();
    EXPECT_EQ(res.status, 1);
    // Objects are numbered in the order placed: level() makes two, the coin is the third and the
    // unknown kind the fourth.
    EXPECT_NE(res.err.find("room3.tmj, object 4"), std::string::npos) << res.err;
    EXPECT_NE(res.err.find("enemigo_volador"), std::string::npos) << res.err;
}

// A window drawn into directly paints only what changed from frame to frame; what it shows must
// still be, pixel for pixel, what a headless run draws whole.
TEST(replay, a_window_painting_only_what_changed_shows_what_a_headless_run_draws) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, 400).wall(0, 400, 600, 112).coin(340, 376).coin(800, 100).rect("enemigo_lava", 640, 400, 64, 32);
    auto map = m.write(dir, "room3");
    // Frames count from 0, so 119 is the last of the 120.
    const std::vector<int> shots{10, 50, 90, 119};
    auto go = [&](const std::string& name, bool window) {
        run r(dir / name);
        r.scene_file(map).seed(11).frames(120).press(3, "right");
        // The sole difference between the runs, apart from their file names; map, seed, input and
        // screenshot frames are shared.
        if (window) r.windowed();
        for (int f : shots) r.screenshot(f, dir / (name + std::to_string(f) + ".png"));
        return r.go();
    };
    result windowed = go("window", true), headless = go("headless", false);
    ASSERT_EQ(windowed.status, 0) << windowed.err;
    ASSERT_EQ(headless.status, 0) << headless.err;
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int f : shots) {
        auto a = bytes(dir / ("window" + std::to_string(f) + ".png"));
        auto b = bytes(dir / ("headless" + std::to_string(f) + ".png"));
        // A missing file reads as an empty string, and two missing files would compare as equal,
        // so emptiness is ruled out first.
        ASSERT_FALSE(a.empty()) << "frame " << f;
        // The same pixels make the same file: both are written by the same encoder.
        EXPECT_TRUE(a == b) << "frame " << f << " differs";
    }
    // Guards the test itself: without effects in the run, the comparison would not cover the
    // moving parts that make partial painting hard.
    EXPECT_FALSE(headless.events("effect").empty());
}

TEST(replay, drawing_the_frames_changes_nothing_in_the_run) {
    auto dir = temp_dir();
    fixture_map m;
    // A pickup throws bits and a popup; a lava touch shows smoke: effects and particles galore.
    m.level(300, 400).wall(0, 400, 600, 112).coin(340, 376).coin(800, 100).rect("enemigo_lava", 640, 400, 64, 32);
    auto map = m.write(dir, "room3");
    auto go = [&](const std::string& name, bool draw) {
        run r(dir / name);
        r.scene_file(map).seed(11).frames(120).press(3, "right");
        // Asking for screenshots is what makes a headless run draw, so the plain run serves as the
        // undrawn reference.
        if (draw)
            for (int f : {10, 50, 90, 119}) r.screenshot(f, dir / (name + std::to_string(f) + ".png"));
        return r.go();
    };
    result plain = go("plain", false), drawn = go("drawn", true);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // Shows that drawing really took place; otherwise two undrawn runs would agree and prove
    // nothing.
    EXPECT_TRUE(fs::exists(dir / "drawn90.png"));
    EXPECT_FALSE(plain.events("effect").empty());
    // Drawing must not touch the game state, for instance by using up random numbers, or the trace
    // and dump would drift apart.
    EXPECT_EQ(plain.trace, drawn.trace);
    EXPECT_EQ(plain.dump, drawn.dump);
}

TEST(replay, every_screenshot_asked_for_one_frame_holds_that_frame) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, 400).wall(0, 400, 600, 112).coin(340, 376);
    run r(dir / "run");
    r.scene_file(m.write(dir, "room3")).frames(30).press(3, "right");
    // Two requests share frame 20, so the second must neither replace the first nor slip to a
    // later frame; the one for frame 21 gives a picture to tell apart.
    r.screenshot(20, dir / "a.png").screenshot(20, dir / "b.png").screenshot(21, dir / "c.png");
    result out = r.go();
    ASSERT_EQ(out.status, 0) << out.err;
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_FALSE(bytes(dir / "a.png").empty());
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents of both
    // files.
    EXPECT_TRUE(bytes(dir / "a.png") == bytes(dir / "b.png"));
    // The hero runs between frames 20 and 21: the next frame is another picture.
    EXPECT_FALSE(bytes(dir / "a.png") == bytes(dir / "c.png"));
}

}  // namespace

namespace {

// A bad command line is told and ends with status 2, the harness's contract; --version ends well.
TEST(command_line, a_bad_option_or_value_ends_with_status_2) {
    // An unknown option, a value that is not a number, and a value outside the accepted names.
    for (const char* bad : {"--nonsense", "--frames=abc", "--platform=nokia"}) {
        result res = run(temp_dir()).flag(bad).go();
        // Status 2 sets a bad command line apart from a scene that is refused, which ends with 1
        // in the unknown-kind test above.
        EXPECT_EQ(res.status, 2) << bad << ": " << res.err;
        EXPECT_FALSE(res.err.empty()) << bad;
    }
    EXPECT_EQ(run(temp_dir()).flag("--version").go().status, 0);
}

}  // namespace
