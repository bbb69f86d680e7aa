// Every shipped level, played along its stored route, saved at points of the run and restored
// there after other inputs took the run elsewhere: from each restore the run goes on frame for
// frame as it did. So every kind placed in a level keeps all of its state in its entities, and
// refers to other entities only by id (the rule in runtime/entity.hpp), or the search would play
// a game that is not the real one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/state_digest.hpp"
#include "tools/route/script.hpp"
#include "tools/route/session.hpp"

namespace {

namespace fs = std::filesystem;

// The state the frame left, as a digest of that frame alone.
std::string state_of(const route::session& s) {
    zv::state_digest d;
    d.fold(s.game());
    return d.hex();
}

class shipped_level_restored : public ::testing::TestWithParam<int> {};

TEST_P(shipped_level_restored, runs_on_from_each_saved_state_as_it_did) {
    const std::string name = "room" + std::to_string(GetParam());
    const fs::path file = fs::path(ZARVIO_SOURCE_DIR) / "tests" / "fixtures" / "routes" / (name + ".txt");
    ASSERT_TRUE(fs::exists(file)) << "no route for " << name;
    route::route_file r = route::read_route(file);
    route::session_options o;
    o.data = ZARVIO_DATA_DIR;
    o.scene = name;
    o.seed = r.seed;
    route::session s(o);

    // The run as it goes, with states saved at four points of it.
    const std::size_t n = r.pads.size();
    const std::vector<std::size_t> points{0, n / 4, n / 2, 3 * n / 4};
    std::vector<zv::saved_game> saved;
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < n; ++i) {
        if (saved.size() < points.size() && points[saved.size()] == i) saved.push_back(s.save());
        s.frame(r.pads[i]);
        frames.push_back(state_of(s));
        if (!s.in_level()) break;
    }

    for (std::size_t p = 0; p < points.size(); ++p) {
        SCOPED_TRACE("restored at frame " + std::to_string(points[p] + 1));
        // Elsewhere first: a second of running left and jumping, which takes the run off its way.
        s.restore(saved[p]);
        for (int f = 0; f < 60 && s.in_level(); ++f) s.frame({-1, f % 20 == 0});
        s.restore(saved[p]);
        for (std::size_t i = points[p]; i < frames.size(); ++i) {
            s.frame(r.pads[i]);
            ASSERT_EQ(state_of(s), frames[i]) << "the run differs in frame " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(all, shipped_level_restored, ::testing::Range(1, 47),
                         [](const auto& info) { return "room" + std::to_string(info.param); });

}  // namespace
