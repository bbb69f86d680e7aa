// Input scripts: every verb, the errors for a malformed line, and a recorded session read back as
// the very events that were recorded.
#include <gtest/gtest.h>

#include "runtime/input_script.hpp"
#include "tests/runtime/test_world.hpp"

// Failures name an event as a script line rather than as its bytes.
namespace rt {
// It has to stand in rt, the namespace of input_event, because gtest finds it by
// argument-dependent lookup.
void PrintTo(const input_event& e, std::ostream* out) { *out << '"' << format_input_event(e) << '"'; }
}  // namespace rt

namespace zt {
namespace {

using type = rt::input_event::type;

// The fields an event of its type uses.
void expect_same(const rt::input_event& a, const rt::input_event& b) {
    EXPECT_EQ(a.what, b.what);
    // The cases fall through from the more specific fields to the shared ones: a touch down or
    // move compares x and y and then the id that touch up also has, and a pad button event
    // compares the button and then the slot. Without a default, compilers that check switches over
    // enums can point out a new type that is not handled.
    switch (a.what) {
    case type::key_down:
    case type::key_up: EXPECT_EQ(a.k, b.k); break;
    case type::touch_down:
    case type::touch_move:
        // Compared exactly, not within a tolerance, because the round trip tests below rely on
        // this to catch a lost last digit.
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        [[fallthrough]];
    case type::touch_up: EXPECT_EQ(a.id, b.id); break;
    case type::pad_down:
    case type::pad_up: EXPECT_EQ(a.button, b.button); [[fallthrough]];
    case type::pad_connect:
    case type::pad_disconnect: EXPECT_EQ(a.slot, b.slot); break;
    case type::quit: break;
    }
}

struct verb_case {
    // The line has to start with frame 12, which the test checks for the whole table.
    const char* line;
    rt::input_event expected;
};

class verb : public ::testing::TestWithParam<verb_case> {};

TEST_P(verb, parses) {
    const verb_case& c = GetParam();
    auto events = rt::parse_input_script_text(c.line, "play.txt");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].frame, 12);
    // A parsed event carries either an input or a harness command; for the verbs here the command
    // must stay empty.
    ASSERT_TRUE(events[0].input.has_value());
    EXPECT_TRUE(events[0].command.empty());
    expect_same(*events[0].input, c.expected);
}

// Both "return" and "enter" give the same key. Coordinates may be negative or have an exponent, so
// 1e2 is 100. Runs of spaces separate words just as single ones do, and a # ends the line.
INSTANTIATE_TEST_SUITE_P(
    every, verb,
    ::testing::Values(verb_case{"12 key down left", {.what = type::key_down, .k = rt::key::left}},
                      verb_case{"12 key up return", {.what = type::key_up, .k = rt::key::enter}},
                      verb_case{"12 key down enter", {.what = type::key_down, .k = rt::key::enter}},
                      verb_case{"12 key down f12", {.what = type::key_down, .k = rt::key::f12}},
                      verb_case{"12 touch down 3 100.5 200", {.what = type::touch_down, .id = 3, .x = 100.5, .y = 200}},
                      verb_case{"12 touch move 3 -4 1e2", {.what = type::touch_move, .id = 3, .x = -4, .y = 100}},
                      verb_case{"12 touch up 3", {.what = type::touch_up, .id = 3}},
                      verb_case{"12 pad connect 0", {.what = type::pad_connect, .slot = 0}},
                      verb_case{"12 pad disconnect 3", {.what = type::pad_disconnect, .slot = 3}},
                      verb_case{"12 pad down 1 start", {.what = type::pad_down, .slot = 1, .button = rt::pad_button::start}},
                      verb_case{"12 pad up 2 dpleft", {.what = type::pad_up, .slot = 2, .button = rt::pad_button::dpleft}},
                      verb_case{"12 quit", {.what = type::quit}},
                      verb_case{"  12   key   down   a   # and a comment", {.what = type::key_down, .k = rt::key::a}}));

TEST(input_script, skips_blank_lines_and_comments_and_knows_the_harness_commands) {
    // The last argument lists the commands the harness accepts in addition to the built-in verbs.
    // Of the six lines, three are empty, blank or a comment and give no event.
    auto events = rt::parse_input_script_text("# a session\n\n0 key down right\n   \n5 ads loaded\n5 quit\n", "s.txt",
                                              {"ads loaded", "ads failed"});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 0);
    // Two events may share a frame; they stay in the order of their lines, the command before the
    // quit.
    EXPECT_EQ(events[1].frame, 5);
    EXPECT_FALSE(events[1].input.has_value());
    // The command is the text after the frame number, with its space kept.
    EXPECT_EQ(events[1].command, "ads loaded");
    ASSERT_TRUE(events[2].input.has_value());
    EXPECT_EQ(events[2].input->what, type::quit);
}

struct bad_case {
    const char* text;
    int line;
    const char* says;  // part of the message
};

class malformed : public ::testing::TestWithParam<bad_case> {};

// The exception is caught by hand because its message is checked; EXPECT_THROW would look at the
// type alone.
TEST_P(malformed, is_an_error_naming_the_file_and_the_line) {
    const bad_case& c = GetParam();
    try {
        rt::parse_input_script_text(c.text, "levels/run.txt", {"ads loaded"});
        // Reached only when the parser did not throw, which would otherwise let the test pass
        // without a check.
        ADD_FAILURE() << "accepted: " << c.text;
    } catch (const rt::script_error& e) {
        std::string msg = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix such as "levels/run.txt:2: ".
        EXPECT_EQ(msg.rfind("levels/run.txt:" + std::to_string(c.line) + ": ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    lines, malformed,
    ::testing::Values(bad_case{"x key down left", 1, "frame number"}, bad_case{"-1 quit", 1, "frame number"},
                      bad_case{"0 quit\n5", 2, "without an event"}, bad_case{"0 jump", 1, "unknown verb"},
                      bad_case{"0 ads failed", 1, "unknown verb"}, bad_case{"0 key sideways left", 1, "down or up"},
                      bad_case{"0 key down hyper", 1, "unknown key"}, bad_case{"0 key down", 1, "expected 3 words"},
                      bad_case{"0 key down a b", 1, "expected 3 words"}, bad_case{"0 touch down 1 100", 1, "expected 5"},
                      bad_case{"0 touch down one 1 2", 1, "whole number"}, bad_case{"0 touch down 1 x 2", 1, "numbers"},
                      bad_case{"0 touch down 1 inf 2", 1, "numbers"}, bad_case{"0 touch move 1 2 nan", 1, "numbers"},
                      bad_case{"0 touch down 1 1e300 2", 1, "numbers"},
                      bad_case{"0 touch poke 1 1 2", 1, "down, move or up"}, bad_case{"0 touch up 1 2", 1, "expected 3"},
                      bad_case{"0 pad connect 4", 1, "slot"}, bad_case{"0 pad connect x", 1, "slot"},
                      bad_case{"0 pad down 0 turbo", 1, "unknown pad button"}, bad_case{"0 pad shake 0", 1, "connect"},
                      bad_case{"0 pad down 0", 1, "expected 4"}, bad_case{"0 quit now", 1, "expected 1"},
                      bad_case{"\n\n3 quit\n# fine\n2 quit\n", 5, "backwards"}));

TEST(input_script, a_file_is_read_whole_and_a_missing_one_is_named) {
    temp_dir dir;
    auto file = dir.write("run.txt", "0 key down up\n1 key up up\n");
    auto events = rt::parse_input_script(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].input->what, type::key_up);
    try {
        rt::parse_input_script(dir / "none.txt");
        ADD_FAILURE() << "a missing script was read";
    } catch (const rt::script_error& e) {
        // The message must hold the full path that was asked for, not just the file name.
        EXPECT_NE(std::string(e.what()).find((dir / "none.txt").string()), std::string::npos);
    }
    auto bad = dir.write("bad.txt", "0 quit\n1 jump\n");
    try {
        rt::parse_input_script(bad);
        ADD_FAILURE() << "a bad script was read";
    } catch (const rt::script_error& e) {
        // Errors from a file carry its path where errors from text carry the name passed in; the
        // rest of the prefix is the same.
        EXPECT_EQ(std::string(e.what()).rfind(bad.string() + ":2: ", 0), 0u) << e.what();
    }
}

// Touch positions come from the screen in fractions of a pixel; a recording must replay them
// exactly, or a replayed session drifts from the one that was played.
class round_trip : public ::testing::TestWithParam<rt::input_event> {};

TEST_P(round_trip, format_then_parse_gives_the_same_event) {
    const rt::input_event& e = GetParam();
    // format_input_event gives the words of the event without a frame number, so the test puts one
    // in front to make a full line.
    std::string line = "7 " + rt::format_input_event(e);
    auto events = rt::parse_input_script_text(line, "rec.txt");
    ASSERT_EQ(events.size(), 1u) << line;
    ASSERT_TRUE(events[0].input.has_value()) << line;
    expect_same(*events[0].input, e);
}

// 455.12345678901234 and 1.0 / 3 fail if the writer rounds to the usual six digits, and 1e-7 fails
// if it uses few decimals. The id 9000000000 is above 4294967295 and so does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    events, round_trip,
    ::testing::Values(rt::input_event{.what = type::key_down, .k = rt::key::left},
                      rt::input_event{.what = type::key_up, .k = rt::key::enter},
                      rt::input_event{.what = type::key_down, .k = rt::key::n0},
                      rt::input_event{.what = type::touch_down, .id = 0, .x = 455, .y = 256},
                      rt::input_event{.what = type::touch_down, .id = 12, .x = 455.12345678901234, .y = 0.1},
                      rt::input_event{.what = type::touch_move, .id = 12, .x = 909.99999999, .y = 1.0 / 3},
                      rt::input_event{.what = type::touch_move, .id = 5, .x = -0.5, .y = 1e-7},
                      rt::input_event{.what = type::touch_move, .id = 5, .x = 123456.75, .y = 511.9999},
                      rt::input_event{.what = type::touch_up, .id = 9000000000},
                      rt::input_event{.what = type::pad_connect, .slot = 2},
                      rt::input_event{.what = type::pad_disconnect, .slot = 0},
                      rt::input_event{.what = type::pad_down, .slot = 3, .button = rt::pad_button::y},
                      rt::input_event{.what = type::pad_up, .slot = 1, .button = rt::pad_button::back},
                      rt::input_event{.what = type::quit}));

TEST(input_recorder, writes_a_script_that_reads_back_as_the_session) {
    temp_dir dir;
    const std::vector<std::pair<std::int64_t, rt::input_event>> played{
        {0, {.what = type::touch_down, .id = 1, .x = 12.3456789, .y = 400.25}},
        {3, {.what = type::touch_up, .id = 1}},
        {8, {.what = type::key_down, .k = rt::key::space}}};
    {
        // The block ends before the file is read, so the recorder is destroyed and its file closed
        // first; reading earlier could miss lines still in a buffer.
        rt::input_recorder rec(dir / "rec.txt");
        for (const auto& [f, e] : played) rec.record(f, e);
        // Made a std::string so that the call picks the overload for harness commands rather than
        // the one for input events.
        rec.record(9, std::string("ads loaded"));
    }
    // The command has to be listed again for the reader, or its line would be refused as an
    // unknown verb.
    auto events = rt::parse_input_script(dir / "rec.txt", {"ads loaded"});
    // Three inputs and one command. The loop goes by the inputs, so the command at index 3 is
    // checked on its own after it.
    ASSERT_EQ(events.size(), 4u);
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(events[i].frame, played[i].first);
        ASSERT_TRUE(events[i].input.has_value());
        expect_same(*events[i].input, played[i].second);
    }
    EXPECT_EQ(events[3].command, "ads loaded");
    // The recorder does not create missing folders; it reports them from its constructor, before a
    // session is played that could not be kept.
    EXPECT_THROW(rt::input_recorder(dir / "no" / "such" / "rec.txt"), std::runtime_error);
}

}  // namespace
}  // namespace zt
