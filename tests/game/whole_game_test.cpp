// The whole game in one run through the harness, by the keyboard alone: the stored script
// (tests/fixtures/routes/whole_game.txt, made by tools/route/whole_game.sh) starts on a first
// launch with no progress file, takes Return through the instructions and the menu, crosses every
// level in turn with no death, reaches the ending and presses its button back to the menu, which
// stores level 1 again. Its header says in which frames each level opens and is left; the run
// must keep to it, and end in the digest stored beside it (whole_game.digest).
#include <regex>

#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

fs::path routes() { return fs::path(ZARVIO_SOURCE_DIR) / "tests" / "fixtures" / "routes"; }

struct span {
    std::string scene;
    long long opened, left;
};

struct header {
    long long seed = -1, ending = -1, menu = -1;
    std::vector<span> levels;
};

header read_header(const fs::path& script) {
    header h;
    std::ifstream in(script);
    const std::regex level("# (room[0-9]+): opens in frame ([0-9]+), left in frame ([0-9]+)");
    const std::regex value("# (seed|the ending opens in frame|back on the menu in frame): ([0-9]+)");
    std::smatch m;
    for (std::string l; std::getline(in, l);) {
        if (std::regex_match(l, m, level)) h.levels.push_back({m[1], std::stoll(m[2]), std::stoll(m[3])});
        if (!std::regex_match(l, m, value)) continue;
        long long v = std::stoll(m[2]);
        (m[1] == "seed" ? h.seed : m[1] == "back on the menu in frame" ? h.menu : h.ending) = v;
    }
    return h;
}

std::string read_first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string s;
    std::getline(in, s);
    return s;
}

TEST(whole_game, from_the_first_launch_through_every_level_to_the_ending_and_back_to_level_one) {
    const fs::path script = routes() / "whole_game.txt";
    const fs::path digest = routes() / "whole_game.digest";
    ASSERT_TRUE(fs::exists(script)) << "no whole-game script; make it with tools/route/whole_game.sh";
    const header h = read_header(script);
    ASSERT_GT(h.seed, -1) << script << " has no seed line";
    ASSERT_GT(h.ending, 0) << script << " does not say when the ending opens";
    ASSERT_GT(h.menu, h.ending) << script << " does not say when the menu opens after the ending";

    auto dir = temp_dir();
    run r(dir);  // a fresh save folder: no progress file, a first launch
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        EXPECT_NE(line.find(" key "), std::string::npos) << "not a key: " << line;
        r.input(line);
    }
    result res = r.seed(h.seed).frames(h.menu + 1).digest().go();
    ASSERT_EQ(res.status, 0) << res.err;

    // A first launch teaches the keys before the menu.
    std::vector<json> scenes = res.events("scene");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "room_instrucciones_1");

    EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), -1)
        << "the hero died on the way";

    // Every level once, in order, in the frames the header gives; each left for the map, the
    // last for the ending.
    std::vector<std::string> levels, expected;
    for (int n = 1; n <= 46; ++n) expected.push_back("room" + std::to_string(n));
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string name = scenes[i]["name"];
        if (!std::regex_match(name, std::regex("room[0-9]+"))) continue;
        levels.push_back(name);
        std::size_t at = levels.size() - 1;
        ASSERT_LT(i + 1, scenes.size()) << name << " is never left";
        ASSERT_LT(at, h.levels.size()) << name << " is not in the header";
        EXPECT_EQ(h.levels[at].scene, name);
        EXPECT_EQ(scenes[i]["frame"], h.levels[at].opened) << name << " opens in another frame than the header says";
        EXPECT_EQ(scenes[i + 1]["frame"], h.levels[at].left) << name << " is left in another frame than the header says";
        EXPECT_EQ(scenes[i + 1]["name"], name == "room46" ? "room_final" : "room_mapa") << name;
    }
    EXPECT_EQ(levels, expected);

    // The ending, then its button back to the menu.
    EXPECT_EQ(res.first_frame("scene", [](const json& e) { return e["name"] == "room_final"; }), h.ending);
    EXPECT_EQ(scenes.back()["name"], "room_menu");
    EXPECT_EQ(scenes.back()["frame"], h.menu);

    // The reset's write is the last, and it stores level 1 with no score.
    std::vector<json> files = res.events("file");
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.back()["frame"], h.menu);
    EXPECT_EQ(files.back()["keys"]["nivel"], "1");
    auto file = read_progress(r.save_dir());
    EXPECT_EQ(file["nivel"], "1");
    EXPECT_EQ(file["score"], "0");

    ASSERT_FALSE(res.trace.empty());
    const json& end = res.trace.back();
    ASSERT_EQ(end["event"], "digest") << "the trace does not end in a digest";
    const std::string got = end["md5"];
    const std::string stored = read_first_line(digest);
    if (got != stored) {
        fs::path got_file = routes() / "whole_game.digest.got";
        std::ofstream(got_file) << got << '\n';
        ADD_FAILURE() << "the whole game behaves otherwise than when its digest was stored:\n  expected " << stored
                      << " (" << digest.string() << ")\n  got      " << got << " (written to " << got_file.string()
                      << ")\nIf the change is meant, accept it: mv " << got_file.string() << ' ' << digest.string()
                      << "\n(or make the run again: tools/route/whole_game.sh).";
    }
}

}  // namespace
