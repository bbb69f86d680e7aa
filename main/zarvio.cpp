// zarvio: the game, and the harness that drives it for tests.
#include <SDL.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "main/harness.hpp"

namespace {

// Where the game's data may be, found from the executable's folder so that the game runs from
// any working folder: data/ beside it in a build tree, and the data folder of its own install
// prefix once installed.
std::vector<std::filesystem::path> data_candidates() {
    std::vector<std::filesystem::path> out;
    // SDL returns null when it cannot tell the folder; the list then stays empty and only --data
    // can name the data. The string belongs to the caller, hence the SDL_free once it is copied.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir(base);
        SDL_free(base);
        out.push_back(dir / "data");
        // Folds any ".." by text alone, so the folder need not exist and a message shows the plain
        // path.
        out.push_back((dir / ZARVIO_DATA_FROM_BINARY).lexically_normal());
    }
    return out;
}

}  // namespace

// Turns the command line into run_options, settles where the data is, and hands over to run(),
// whose result becomes the exit status. Before that, a bad command line ends with 2 and missing
// data with 1.
int main(int argc, char** argv) {
    CLI::App app{"Zarvio: a small robot, 46 screens, every coin."};
    app.set_version_flag("--version", "zarvio " ZARVIO_VERSION, "Print the version and exit");
    zv::run_options o;
    // Paths are parsed into plain strings, where empty means not given, and moved into the options
    // after parsing.
    std::string data_dir, save_dir, scene_file, input, record, trace, dump;
    std::vector<std::string> shots;
    app.add_flag("--headless", o.headless, "No window and no audio device; frames run as fast as they can");
    app.add_option("--frames", o.frames, "Stop after this many frames (exit status 0)")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "Seed the random source: the same seed and input give the same run");
    // A CLI11 validator returns its complaint, or an empty string to accept. An empty folder name
    // has to be refused here, because further down it would look like no --save-dir at all and the
    // default folder would be used.
    app.add_option("--save-dir", save_dir, "Folder of the progress file (default: the per-user data folder)")
        ->check(CLI::Validator([](std::string& s) { return s.empty() ? std::string("the folder must be named") : ""; },
                               "DIR"));
    app.add_option("--platform", o.platform, "Behave as this platform")
        ->check(CLI::IsMember({"android", "ios", "other"}));
    app.add_option("--scene", o.scene, "After start-up, go to this scene instead of the menu or the instructions");
    app.add_option("--scene-file", scene_file, "As --scene, with a scene read from this Tiled map")
        ->check(CLI::ExistingFile);
    app.add_option("--input", input, "Apply the input script FILE (one 'FRAME VERB ARGS' a line)");
    app.add_option("--record", record, "Write the input of this session as an input script");
    app.add_option("--trace", trace, "Write the run's events as JSON Lines");
    app.add_option("--dump", dump, "Write the final state as one JSON object");
    app.add_option("--screenshot", shots, "FRAME:PATH, a PNG of that frame as drawn (repeatable)");
    app.add_option("--data", data_dir,
                   "The game's data folder (default: data/ beside the executable, else the installed data)");
    app.add_option("--watch", o.watch, "Write every entity of this kind to the trace each frame (repeatable)");
    app.add_flag("--digest", o.digest, "End the trace with a digest of every frame's state");
    app.add_flag("--check-scenes", o.check_scenes, "Load and check every shipped scene, then exit");
    app.add_flag("--verbose", o.verbose, "Write the developer trace lines on standard error as well");
    app.add_flag("--mute", o.mute, "No sound this launch");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the run well; anything else is a bad command line, status 2.
        const int said = app.exit(e);
        return said == 0 ? 0 : 2;
    }

    // A folder named by hand is taken as it is, without the search or the check for sprites.json.
    if (!data_dir.empty()) {
        o.data_dir = data_dir;
    } else {
        auto candidates = data_candidates();
        // The sprite index marks a real data folder, so a data/ without it is passed over. The
        // first match wins: the folder beside the executable comes before the installed one.
        for (const auto& c : candidates)
            if (std::filesystem::exists(c / "sprites" / "sprites.json")) {
                o.data_dir = c;
                break;
            }
        if (o.data_dir.empty()) {
            std::cerr << "zarvio: cannot find the game's data (looked in";
            for (std::size_t i = 0; i < candidates.size(); ++i) std::cerr << (i ? " and " : " ") << candidates[i].string();
            std::cerr << "); give its folder with --data DIR\n";
            return 1;
        }
    }
    // An option that was not given stays without a value, which run() can tell apart from a path.
    if (!save_dir.empty()) o.save_dir = save_dir;
    if (!scene_file.empty()) o.scene_file = scene_file;
    if (!input.empty()) o.input = input;
    if (!record.empty()) o.record = record;
    if (!trace.empty()) o.trace = trace;
    if (!dump.empty()) o.dump = dump;
    for (const std::string& s : shots) {
        // Only the first colon divides, so the path may hold more: "120:out/a:b.png" is frame 120
        // and path "out/a:b.png".
        auto colon = s.find(':');
        // from_chars leaves the value alone when it finds no number, so "x:a.png" keeps -1 and is
        // refused below, as a negative frame is.
        std::int64_t frame = -1;
        if (colon != std::string::npos) std::from_chars(s.data(), s.data() + colon, frame);
        // The last test catches an empty path: in "12:" the colon is at 2, and 3 reaches the size.
        if (colon == std::string::npos || frame < 0 || colon + 1 >= s.size()) {
            std::cerr << "zarvio: --screenshot takes FRAME:PATH, not \"" << s << "\"\n";
            return 2;
        }
        o.screenshots.push_back({frame, s.substr(colon + 1)});
    }
    return zv::run(o);
}
