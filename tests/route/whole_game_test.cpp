// The whole game's script as a file, and the check that plays it again from a first launch: a
// header that the run does not keep to is caught and told, and a file that is not a keyboard
// player's run is refused with its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/game/scenario.hpp"
#include "tools/route/whole_game.hpp"

namespace {

namespace fs = std::filesystem;
using type = rt::input_event::type;

route::timed_event key(std::int64_t frame, type t, rt::key k) { return {frame, {.what = t, .k = k}}; }

// Return on the three instructions and the menu, 20 frames after each opens: the map then opens
// at the end of frame 80 and room1 120 frames later, at the end of frame 200.
route::whole_run front_end() {
    route::whole_run r;
    r.seed = 7;
    for (std::int64_t f : {20, 40, 60, 80}) {
        r.events.push_back(key(f, type::key_down, rt::key::enter));
        r.events.push_back(key(f + 1, type::key_up, rt::key::enter));
    }
    return r;
}

fs::path write(const fs::path& dir, const std::string& text) {
    fs::path f = dir / "whole_game.txt";
    std::ofstream(f) << text;
    return f;
}

TEST(whole_game_script, reads_back_what_it_wrote) {
    route::whole_run r = front_end();
    r.levels = {{"room1", 200, 468}, {"room2", 588, 979}};
    r.events.push_back(key(201, type::key_down, rt::key::right));
    r.events.push_back(key(232, type::key_down, rt::key::up));
    r.ending = 1000;
    r.menu = 1200;
    auto dir = scenario::temp_dir();
    route::whole_run back = route::read_whole_game(write(dir, route::write_whole_game(r)));
    EXPECT_EQ(back.seed, 7u);
    ASSERT_EQ(back.levels.size(), 2u);
    EXPECT_EQ(back.levels[1].scene, "room2");
    EXPECT_EQ(back.levels[1].opened, 588);
    EXPECT_EQ(back.levels[1].left, 979);
    EXPECT_EQ(back.ending, 1000);
    EXPECT_EQ(back.menu, 1200);
    EXPECT_EQ(back.frames(), 1201);
    ASSERT_EQ(back.events.size(), r.events.size());
    EXPECT_EQ(back.events.back().frame, 232);
    EXPECT_EQ(back.events.back().e.k, rt::key::up);
    EXPECT_EQ(back.events.back().e.what, type::key_down);
}

TEST(whole_game_script, refuses_a_file_that_is_not_a_whole_keyboard_run_naming_it) {
    const std::string header = "# seed: 7\n# room1: opens in frame 200, left in frame 468\n";
    const std::string ends = "# the ending opens in frame: 1000\n# back on the menu in frame: 1200\n";
    struct bad {
        const char* what;
        std::string text;
        const char* says;
    };
    for (const bad& b : {bad{"no menu", header + "# the ending opens in frame: 1000\n20 key down return\n", "lacks the menu"},
                         bad{"no level", "# seed: 7\n" + ends, "lacks the levels"},
                         bad{"a touch", header + ends + "20 touch down 1 400 300\n", "no key"}}) {
        auto dir = scenario::temp_dir();
        fs::path f = write(dir, b.text);
        try {
            route::read_whole_game(f);
            ADD_FAILURE() << b.what << ": read without a complaint";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << b.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << b.what << ": " << e.what();
        }
    }
}

// Each run is cut short: the check plays until the menu frame its header gives, and must stop at
// the first thing that goes otherwise than the header says.
TEST(whole_game_check, tells_where_a_run_goes_otherwise_than_its_header_says) {
    struct tampered {
        const char* what;
        bool keys;  // the front end's keys
        std::int64_t opened;
        const char* says;
    };
    for (const tampered& t : {tampered{"room1 said to open a frame late", true, 201, "room1 does not open in frame 201"},
                              tampered{"no key on the instructions", false, 200, "room1 does not open in frame 200"}}) {
        route::whole_run r = front_end();
        if (!t.keys) r.events.clear();
        r.levels = {{"room1", t.opened, 468}};
        r.ending = 300;
        r.menu = 320;
        route::whole_game_check c = route::check_whole_game(ZARVIO_DATA_DIR, r);
        EXPECT_FALSE(c.ok) << t.what;
        EXPECT_EQ(c.failure, t.says) << t.what;
    }
}

}  // namespace
