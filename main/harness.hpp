#pragma once
// The harness: one run of the game, in a window or headless, driven by options that tests and
// people set on the command line. Its contract is in docs/harness.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct screenshot_request {
    std::int64_t frame;
    std::filesystem::path path;
};

struct run_options {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    std::filesystem::path data_dir;
    std::optional<std::filesystem::path> save_dir;
    std::string platform = "other";
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> scene_file;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> dump;
    std::vector<screenshot_request> screenshots;
    std::vector<std::string> watch;  // kinds whose entities are written to the trace every frame
    bool digest = false;             // the trace ends with a digest of every frame's state
    bool check_scenes = false;
    bool verbose = false;  // developer trace lines on standard error (always so in a debug build)
    bool mute = false;  // no sound at all this launch (the volumes in volume.ini stay as they are)
};

// Runs the game; returns the exit status. Errors are one clear line on standard error.
int run(const run_options& options);

}  // namespace zv
