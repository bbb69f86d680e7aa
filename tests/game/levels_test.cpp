// Every shipped level played to its end: the route that zarvio_route found for it (kept under
// tests/fixtures/routes) takes every coin, and the level clears into the map with the next
// level saved; the last level's route ends at its goal.
#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

fs::path route_of(int level) {
    return fs::path(ZARVIO_SOURCE_DIR) / "tests" / "fixtures" / "routes" / ("room" + std::to_string(level) + ".txt");
}

long long last_frame_of(const fs::path& script) {
    std::ifstream in(script);
    long long last = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') last = std::stoll(line.substr(0, line.find(' ')));
    return last;
}

class shipped_level : public ::testing::TestWithParam<int> {};

TEST_P(shipped_level, can_be_played_to_its_end) {
    const int level = GetParam();
    fs::path script = route_of(level);
    ASSERT_TRUE(fs::exists(script)) << "no route for room" << level << "; make one with tools/route/make_routes.sh";
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = " + std::to_string(level) + "\nscore = 0\n");
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) r.input(line);
    result res = r.scene("room" + std::to_string(level)).frames(last_frame_of(script) + 60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto next = res.first_frame("scene", [&](const json& e) {
        return e["name"] == (level < 46 ? "room_mapa" : "room_final");
    });
    EXPECT_GT(next, 0) << "room" << level << " was not finished";
    EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), -1)
        << "the hero died in room" << level;
    if (level < 46) {
        EXPECT_EQ(read_progress(r.save_dir())["nivel"], std::to_string(level + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(all, shipped_level, ::testing::Range(1, 47),
                         [](const auto& info) { return "room" + std::to_string(info.param); });

}  // namespace
