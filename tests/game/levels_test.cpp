// Every shipped level played to its end: the route that zarvio_route found for it in the game
// itself (tests/fixtures/routes/roomN.txt, with the seed it was found for and the frame in which
// the level is left) takes every coin with no death, and the level clears into the map with the
// next level saved (the last level's route ends at its goal, in the ending). The run's trace ends
// in a digest of every frame's state, which must be the one stored beside the route
// (roomN.digest): any change of behaviour shows there.
#include <regex>

#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

fs::path routes() { return fs::path(ZARVIO_SOURCE_DIR) / "tests" / "fixtures" / "routes"; }

// "# seed: 7" and "# the level is left in frame: 312" in the route's header.
long long header_value(const fs::path& script, const std::string& label) {
    std::ifstream in(script);
    std::regex line("# " + label + ": ([0-9]+)");
    std::smatch m;
    for (std::string l; std::getline(in, l);)
        if (std::regex_match(l, m, line)) return std::stoll(m[1]);
    return -1;
}

std::string read_first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string s;
    std::getline(in, s);
    return s;
}

class shipped_level : public ::testing::TestWithParam<int> {};

TEST_P(shipped_level, is_finished_by_its_route_with_no_death_and_the_stored_digest) {
    const int level = GetParam();
    const std::string name = "room" + std::to_string(level);
    const fs::path script = routes() / (name + ".txt");
    const fs::path digest = routes() / (name + ".digest");
    ASSERT_TRUE(fs::exists(script)) << "no route for " << name << "; make them with tools/route/make_routes.sh";
    const long long seed = header_value(script, "seed");
    const long long last = header_value(script, "the level is left in frame");
    ASSERT_GT(seed, -1) << script << " has no seed line";
    ASSERT_GT(last, 0) << script << " does not say in which frame the level is left";

    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = " + std::to_string(level) + "\nscore = 0\n");
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) r.input(line);
    result res = r.scene(name).seed(seed).frames(last + 1).digest().go();
    ASSERT_EQ(res.status, 0) << res.err;

    EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), -1)
        << "the hero died in " << name;
    EXPECT_EQ(res.first_frame("scene", [&](const json& e) { return e["name"] == (level < 46 ? "room_mapa" : "room_final"); }),
              last)
        << name << " was not left, finished, in frame " << last;
    if (level < 46) {
        EXPECT_EQ(read_progress(r.save_dir())["nivel"], std::to_string(level + 1));
    }

    ASSERT_FALSE(res.trace.empty());
    const json& end = res.trace.back();
    ASSERT_EQ(end["event"], "digest") << "the trace does not end in a digest";
    const std::string got = end["md5"];
    const std::string expected = read_first_line(digest);
    if (got != expected) {
        fs::path got_file = routes() / (name + ".digest.got");
        std::ofstream(got_file) << got << '\n';
        ADD_FAILURE() << name << " behaves otherwise than when its digest was stored:\n  expected " << expected
                      << " (" << digest.string() << ")\n  got      " << got << " (written to " << got_file.string()
                      << ")\nIf the change is meant, accept it: mv " << got_file.string() << ' ' << digest.string()
                      << "\n(or make the routes again: tools/route/make_routes.sh).";
    }
}

INSTANTIATE_TEST_SUITE_P(all, shipped_level, ::testing::Range(1, 47),
                         [](const auto& info) { return "room" + std::to_string(info.param); });

}  // namespace
