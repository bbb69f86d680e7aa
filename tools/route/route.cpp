// zarvio_route: proves that a level can be finished, by finding a way through it in the game
// itself (every monster, shot, device and random draw moving as in play, from the level's start
// with a given seed), and writes that way as an input script for the harness, with the digest of
// the run it gives. It also tells whether a level can be finished for each of many seeds, and how
// hard it is; and plays the whole game from the first launch to the ending, each level searched
// as the run reaches it. See docs/levels.md.
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "tools/route/figures.hpp"
#include "tools/route/script.hpp"
#include "tools/route/search.hpp"
#include "tools/route/session.hpp"
#include "tools/route/whole_game.hpp"

namespace {

// Uses the steady clock, so a change of the system's time cannot distort the result.
double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Finds a route, then plays it again from a fresh start to make sure, and to take its digest.
int make_route(const route::session_options& so, const route::search_options& o, const std::string& out,
               const std::string& digest_out) {
    auto t0 = std::chrono::steady_clock::now();
    route::search_result r;
    std::string level;
    {
        // The search has its own session, gone at the end of this block. The replay below
        // therefore starts from a new one and cannot lean on state the search left behind.
        route::session s(so);
        level = s.level();
        r = route::find_route(s, o);
    }
    // Taken before the replay, so the time reported at the end covers the search and the making of
    // its session only.
    double searched = seconds_since(t0);
    if (!r.ok) {
        std::cerr << level << " (seed " << so.seed << "): " << r.failure << '\n';
        return 1;
    }
    route::session_options check = so;
    // Only the replay is asked for a digest; the search session runs with the options as they
    // came.
    check.digest = true;
    route::session s(check);
    route::replay_result played = route::replay(s, r.pads);
    // Both are needed: the level must be left, and without a death on the way. Nothing has been
    // written yet, so a route that fails here leaves no file.
    if (!played.cleared || played.died) {
        std::cerr << level << ": the route found does not finish the level when played again"
                  << (played.died ? " (the hero dies in frame " + std::to_string(played.death_frame) + ")" : "")
                  << "; the search and the game disagree\n";
        return 1;
    }
    // The end frame comes from the replay, not from the search, so the script states what a fresh
    // run really did.
    route::route_file file{level, so.seed, played.end_frame, r.pads};
    std::string text = route::write_route(file);
    if (out.empty()) {
        std::cout << text;
    } else if (!(std::ofstream(out) << text)) {
        std::cerr << "zarvio_route: cannot write " << out << '\n';
        return 1;
    }
    // The digest is optional and is written after the route, so a failure here leaves the route
    // already in place.
    if (!digest_out.empty() && !(std::ofstream(digest_out) << s.digest().hex() << '\n')) {
        std::cerr << "zarvio_route: cannot write " << digest_out << '\n';
        return 1;
    }
    // The summary goes to standard error, since standard output may be carrying the script itself.
    std::cerr << level << ": left in frame " << played.end_frame << ", " << r.expansions << " tries in "
              << r.stretches << " stretches, at most " << r.most_states << " states held, " << std::fixed << std::setprecision(2) << searched << " s\n";
    return 0;
}

// The whole game in one run; played again from a fresh first launch to make sure, and to take its
// digest.
int make_whole_game(const route::whole_game_options& o, const std::string& out, const std::string& digest_out) {
    auto t0 = std::chrono::steady_clock::now();
    route::whole_game_result r = route::play_whole_game(o);
    if (!r.ok) {
        std::cerr << "the whole game (seed " << o.seed << "): " << r.failure << '\n';
        return 1;
    }
    // The check gets only the data folder and the finished run, nothing of the search's own state.
    // Its digest, not one from the search, is what gets written below.
    route::whole_game_check c = route::check_whole_game(o.data, r.run);
    if (!c.ok) {
        std::cerr << "the whole game played again from a first launch: " << c.failure
                  << "; the search and the game disagree\n";
        return 1;
    }
    std::string text = route::write_whole_game(r.run);
    if (out.empty()) {
        std::cout << text;
    } else if (!(std::ofstream(out) << text)) {
        std::cerr << "zarvio_route: cannot write " << out << '\n';
        return 1;
    }
    if (!digest_out.empty() && !(std::ofstream(digest_out) << c.digest << '\n')) {
        std::cerr << "zarvio_route: cannot write " << digest_out << '\n';
        return 1;
    }
    // On standard error for the same reason as in make_route. The time here includes the second
    // playing, as the clock is read only now.
    std::cerr << "the whole game: " << r.run.levels.size() << " levels, back on the menu in frame " << r.run.menu << ", "
              << std::fixed << std::setprecision(1) << seconds_since(t0) << " s\n";
    return 0;
}

// Seeds "A-B" or "A".
std::pair<std::uint64_t, std::uint64_t> seed_range(const std::string& text) {
    // "5-20" gives {5, 20} and "7" gives {7, 7}; both ends are included. Text with no number where
    // one is expected makes stoull throw, which main reports as an error.
    auto dash = text.find('-');
    if (dash == std::string::npos) return {std::stoull(text), std::stoull(text)};
    return {std::stoull(text.substr(0, dash)), std::stoull(text.substr(dash + 1))};
}

// Takes the session options by value because it writes each seed into them. A seed counts as
// finished only if its route also holds on a second, fresh session.
int try_seeds(route::session_options so, const route::search_options& o, const std::string& range) {
    auto [first, last] = seed_range(range);
    int finished = 0, tried = 0;
    std::string level;
    // Failures are gathered here so that the line with the totals can be printed first and the
    // failed seeds listed under it.
    std::ostringstream failed;
    auto t0 = std::chrono::steady_clock::now();
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        so.seed = seed;
        route::session s(so);
        level = s.level();
        route::search_result r = route::find_route(s, o);
        ++tried;
        if (r.ok) {
            route::session again(so);
            route::replay_result p = route::replay(again, r.pads);
            if (p.cleared && !p.died) {
                ++finished;
                continue;
            }
            failed << "\n  seed " << seed << ": the route found does not hold when played again";
            continue;
        }
        failed << "\n  seed " << seed << ": " << r.failure;
    }
    std::cout << level << ": " << finished << " of " << tried << " seeds finished with no death (" << std::fixed
              << std::setprecision(1) << seconds_since(t0) << " s)" << failed.str() << '\n';
    // The exit status is 0 only when no tried seed failed, so a script can test a whole range with
    // one call.
    return finished == tried ? 0 : 1;
}

// Prints one table row for a stored route or, with no path given, for one searched on the spot. A
// failed search for the route ends without a row; a failed clumsy search still prints the row,
// with NO in it, and shows in the returned status.
int print_figures(const route::session_options& so, const route::search_options& o, const std::string& route_path,
                  bool clumsy_too) {
    route::route_file r;
    if (!route_path.empty()) {
        r = route::read_route(route_path);
    } else {
        route::session s(so);
        route::search_result found = route::find_route(s, o);
        if (!found.ok) {
            std::cerr << s.level() << ": " << found.failure << '\n';
            return 1;
        }
        // The same form that read_route gives, so the rest need not know where the route came
        // from.
        r = {s.level(), so.seed, found.end_frame, found.pads};
    }
    route::figures f = route::measure(so, r);
    std::string clumsy = "";
    int status = 0;
    if (clumsy_too) {
        route::session_options c = so;
        c.clumsy = true;
        // A stored route brings its own seed, which can differ from the one on the command line.
        // The clumsy search must use the route's, so that both columns speak of the same run.
        c.seed = r.seed;
        route::session s(c);
        route::search_result found = route::find_route(s, o);
        clumsy = found.ok ? "yes" : "NO";
        if (!found.ok) {
            std::cerr << r.scene << ", clumsy: " << found.failure << '\n';
            status = 1;
        }
    }
    // The row is built in its own stream, so the number formats set on it do not stick to standard
    // output.
    std::ostringstream row;
    // "room5" becomes "5"; any other scene name is kept whole.
    std::string label = r.scene.rfind("room", 0) == 0 ? r.scene.substr(4) : r.scene;
    row << std::fixed << "| " << label << " | " << f.frames << " | " << std::setprecision(1)
        << f.frames / 60.0 << " | " << f.jumps << " | ";
    // The distance is empty when no frame had both a hit box and a lethal thing with bounds; the
    // cell then shows a dash instead of a misleading 0.
    if (f.closest) row << std::setprecision(0) << *f.closest;
    else row << "-";
    // Precision stays set on a stream, so it goes back to one decimal after the distance, which is
    // printed with none.
    row << " | " << std::setprecision(1) << f.attempts << " | " << clumsy << " |";
    std::cout << row.str() << '\n';
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Finds a way through a level in the game itself and writes it as an input script"};
    route::session_options so;
    route::search_options o;
    std::string data = "data", scene, scene_file, out, digest, seeds, route_path;
    bool figures = false, clumsy_too = false, verbose = false, whole_game = false;
    route::whole_game_options wo;
    app.add_option("scene", scene, "The level, e.g. room5 (or the name of --scene-file)");
    app.add_option("--data", data, "The game's data folder");
    app.add_option("--scene-file", scene_file, "Search this map instead of a shipped level")->check(CLI::ExistingFile);
    app.add_option("--seed", so.seed, "The seed of the run (the harness's --seed)");
    app.add_flag("--clumsy", so.clumsy, "Play a clumsy player: weaker jump, wider against walls, narrower on ledges");
    app.add_option("--out", out, "Write the route here (default: standard output)");
    app.add_option("--digest", digest, "Write the digest of the route's run here");
    app.add_option("--seeds", seeds, "A-B: search each seed and report the share finished with no death");
    app.add_flag("--figures", figures, "Print the level's difficulty as a row of the table in docs/levels.md");
    app.add_option("--route", route_path, "With --figures: the stored route to measure, instead of a new search");
    app.add_flag("--clumsy-too", clumsy_too, "With --figures: also search with the clumsy player");
    app.add_option("--max-tries", o.max_expansions, "Tries expanded in each stretch before it gives up");
    app.add_option("--max-states", o.max_states,
                   "Saved states of the world held at once; past it a try's world is made again (slower, same result)");
    app.add_flag("--whole-game", whole_game,
                 "Play the whole game from a first launch to the ending, searching each level as the run reaches it, "
                 "and write the run as one input script (--out) and its digest (--digest)");
    app.add_option("--pace", wo.pace, "With --whole-game: frames before Return is pressed on a front-end screen")
        ->check(CLI::Range(2, 600));
    app.add_flag("--verbose", verbose, "Tell of each stretch searched, on standard error");
    // Returns from main by itself on a parse error or a request for help, so the code below sees
    // only options that passed their checks.
    CLI11_PARSE(app, argc, argv);
    // Has to come before the search options are copied into the whole-game options below, or
    // --verbose would have no effect there.
    if (verbose) o.log = &std::cerr;
    so.data = data;
    so.scene = scene;
    // Set only when given, so that an empty path is not taken for a map to load.
    if (!scene_file.empty()) so.scene_file = scene_file;
    // Handled before the check for a level's name, because the whole game needs none.
    if (whole_game) {
        wo.data = data;
        wo.seed = so.seed;
        wo.search = o;
        wo.log = &std::cerr;
        try {
            return make_whole_game(wo, out, digest);
        } catch (const std::exception& e) {
            std::cerr << "zarvio_route: " << e.what() << '\n';
            return 1;
        }
    }
    // Status 2 marks a wrong call, while 1 stands for a search, check or write that failed.
    if (scene.empty() && scene_file.empty()) {
        std::cerr << "zarvio_route: name a level, or give --scene-file\n";
        return 2;
    }
    try {
        // When several modes are given, --seeds wins over --figures, and a plain route is made
        // only when neither is there. Exceptions from any of them, such as an unreadable route
        // file, end in the handler below.
        if (!seeds.empty()) return try_seeds(so, o, seeds);
        if (figures) return print_figures(so, o, route_path, clumsy_too);
        return make_route(so, o, out, digest);
    } catch (const std::exception& e) {
        std::cerr << "zarvio_route: " << e.what() << '\n';
        return 1;
    }
}
