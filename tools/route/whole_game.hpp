#pragma once
// The whole game in one run, as a keyboard player plays it from the first launch: Return through
// the instructions and the title menu, each level's map waited through, each level crossed by a
// way that the route search finds from the state the run is really in (the random source and the
// world reach a level otherwise than a fresh launch at it gives, so monsters move otherwise), and
// after the last level's goal the ending, whose button takes Return once it is ready, back to the
// menu. The run is kept as one input script for the harness, with a header that says where each
// level begins and ends.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/input.hpp"
#include "tools/route/search.hpp"

namespace route {

struct whole_game_options {
    std::filesystem::path data = "data";
    std::uint64_t seed = 7;
    search_options search;
    // Frames a keyboard player who knows the game takes to press Return on a front-end screen once
    // it takes the key (a third of a second).
    int pace = 20;
    std::ostream* log = nullptr;  // a line for each level
};

struct level_span {
    std::string scene;
    std::int64_t opened = 0;  // the frame at whose end the level's scene was built
    std::int64_t left = 0;    // the frame at whose end it was left
};

struct timed_event {
    std::int64_t frame = 0;
    rt::input_event e;
};

struct whole_run {
    std::uint64_t seed = 7;
    std::vector<level_span> levels;   // in the order played
    std::int64_t ending = 0;          // the frame at whose end the ending opened
    std::int64_t menu = 0;            // the frame at whose end the ending's button opened the menu
    std::vector<timed_event> events;  // every key event, frame 1 on
    // Frames from the first launch (frame 0) to the menu, both counted.
    std::int64_t frames() const { return menu + 1; }
};

struct whole_game_result {
    bool ok = false;
    std::string failure;  // why not
    whole_run run;
};

// Plays the whole game in one session from a first launch, searching each level as it comes.
whole_game_result play_whole_game(const whole_game_options& o);

// The input script of the run, with its header.
std::string write_whole_game(const whole_run& r);
// Reads it back. Throws std::runtime_error naming the file for a broken one.
whole_run read_whole_game(const std::filesystem::path& file);

// Plays the run's keys on a fresh first launch, as the harness would, and tells whether it goes
// as its header says: every level opened and left in the frames given, in order, with no death,
// the ending, and the menu after it. The digest is that of every frame's state (the harness's
// --digest).
struct whole_game_check {
    bool ok = false;
    std::string failure;
    std::string digest;
};
whole_game_check check_whole_game(const std::filesystem::path& data, const whole_run& r);

}  // namespace route
