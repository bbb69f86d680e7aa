// The teleporters' bolt as drawn, frame by frame: the game run in this process on a fixture
// map, every frame drawn on the recording canvas.
#include <memory>

#include "game/local_game.hpp"
#include "runtime/canvas.hpp"
#include "runtime/tiled.hpp"
#include "tests/game/scenario.hpp"

using namespace scenario;

namespace {

using rec = rt::recording_canvas;

constexpr double floor_y = 400, pad_y = floor_y - 22;

// The game on one scene, with no start-up: the play state is set as a level sets it.
class drawn_game {
public:
    explicit drawn_game(const fs::path& map) : game_(fs::path(ZARVIO_DATA_DIR)) {
        game_.w->set_drawing(true);
        g().v.musica = 0;
        g().v.rayo = 1;  // left over from an earlier scene
        game_.start(rt::load_tiled_scene(map, game_.kinds, game_.sprites));
    }
    rt::game& g() { return *game_.g; }

    // One frame, drawn.
    rec frame() {
        game_.w->simulate();
        rec cv;
        game_.w->draw(cv);
        game_.w->end_frame();
        return cv;
    }

private:
    zv::local_game game_;
};

struct bolt_case {
    const char* start_on;
    long long last_frame_drawn;  // the trip starts in frame 0
};


class bolt : public ::testing::TestWithParam<bolt_case> {};

// Frame 0 starts the trip; the bolt joins the points 90 pixels above the two pads, over
// everything of the scene, for 56 frames from pad 1 and 120 from pad 2.
TEST_P(bolt, is_drawn_over_the_scene_for_as_long_as_the_trip_says) {
    const bolt_case& c = GetParam();
    auto dir = temp_dir();
    const double x1 = 200, x2 = 650;
    fixture_map m;
    m.at("heroe", std::string(c.start_on) == "teletransportador_1" ? x1 : x2, floor_y - 24).wall(0, floor_y, 910, 112);
    m.at("teletransportador_1", x1, pad_y).at("teletransportador_2", x2, pad_y);
    drawn_game game(m.write(dir, "bolt"));
    EXPECT_EQ(game.g().v.rayo, 0) << "a new pair starts without a bolt";

    for (long long f = 0; f < 130; ++f) {
        rec cv = game.frame();
        bool drawn = f <= c.last_frame_drawn;
        EXPECT_EQ(game.g().v.rayo, drawn ? 1 : 0) << f;
        std::size_t strip_at = 0, hero_at = 0, strips = 0;
        for (std::size_t i = 0; i < cv.calls.size(); ++i) {
            if (auto* s = std::get_if<rec::strip_call>(&cv.calls[i])) {
                ++strips;
                strip_at = i;
                ASSERT_GE(s->vertices.size(), 3u);
                EXPECT_EQ(s->vertices.front().x, x1);
                EXPECT_EQ(s->vertices.front().y, pad_y - 90);
                EXPECT_EQ(s->vertices.back().x, x2);
                EXPECT_EQ(s->vertices.back().y, pad_y - 90);
            }
            if (auto* s = std::get_if<rec::sprite_call>(&cv.calls[i]); s && s->sprite.starts_with("sprite_heroe"))
                hero_at = i;
        }
        EXPECT_EQ(strips, drawn ? 1u : 0u) << f;
        if (drawn) {
            EXPECT_GT(strip_at, hero_at) << "the bolt lies over the hero";
            EXPECT_EQ(cv.blend, rt::blend_mode::normal);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(both_ways, bolt,
                         ::testing::Values(bolt_case{"teletransportador_1", 55}, bolt_case{"teletransportador_2", 119}),
                         [](const auto& info) { return std::string("from_") + info.param.start_on; });

}  // namespace
