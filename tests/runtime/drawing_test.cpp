// Drawing a frame: the background, the scene pass in depth order, late draws, the interface layer.
#include <gtest/gtest.h>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using strings = std::vector<std::string>;
using rc = rt::recording_canvas;

// Draws small scenes and checks what comes out and in which order, in two ways. Most tests compare
// the names that t.drawn() returns, while those concerned with the actual drawing calls pass a
// recording canvas to the world's draw and pick calls out by type. Depths are set on entities
// after spawning, or come from the kind. Apart from the last test, no frame is run, so the
// entities are drawn just as they were set up.
void draw_kinds(rt::kind_registry& r) {
    r.add<probe>("thing");
    r.add<probe>("deep").depth(100);
    r.add<layered_probe>("layered");
    r.add<rt::entity>("plain").sprite("box16");
}

class drawing : public ::testing::Test {
protected:
    test_world t{draw_kinds};
    void SetUp() override { t.start_empty(); }
};

struct depth_case {
    std::vector<double> depths;  // of entities named a, b, c, ... in creation order
    strings order;
};

class depths : public drawing, public ::testing::WithParamInterface<depth_case> {};

TEST_P(depths, deeper_first_and_equal_depths_in_creation_order) {
    const depth_case& c = GetParam();
    // Names follow creation order, a for the first, so an expected order such as b, d, e can be
    // read straight against the list of depths.
    for (std::size_t i = 0; i < c.depths.size(); ++i) t.spawn("thing", 0, 0, std::string(1, char('a' + i))).depth = c.depths[i];
    EXPECT_EQ(t.drawn(), c.order);
}

// In the first row b and d tie at 10 and keep their creation order, then come e at 3, a at 0 and c
// at -5. The last row needs depths compared as fractions: cut to whole numbers, all four would tie
// and give a, b, c, d.
INSTANTIATE_TEST_SUITE_P(table, depths,
                         ::testing::Values(depth_case{{0, 10, -5, 10, 3}, {"b", "d", "e", "a", "c"}},
                                           depth_case{{1, 1, 1}, {"a", "b", "c"}},
                                           depth_case{{-1, -2, -3}, {"a", "b", "c"}},
                                           depth_case{{-3, -2, -1}, {"c", "b", "a"}},
                                           depth_case{{0.5, 0.25, 0.5, 0.25}, {"a", "c", "b", "d"}}));

TEST_F(drawing, a_kinds_depth_is_the_default_and_can_change_between_frames) {
    t.spawn("thing", 0, 0, "near");
    probe& far = t.spawn("deep", 0, 0, "far");
    EXPECT_EQ(t.drawn(), (strings{"far", "near"}));
    // Takes the entity from behind near to in front of it; the next draw must sort by the new
    // depth rather than by the kind's.
    far.depth = -1;
    EXPECT_EQ(t.drawn(), (strings{"near", "far"}));
}

TEST_F(drawing, invisible_entities_are_not_drawn) {
    t.spawn("thing", 0, 0, "a");
    t.spawn("thing", 0, 0, "b").visible = false;
    t.spawn("thing", 0, 0, "c");
    EXPECT_EQ(t.drawn(), (strings{"a", "c"}));
}

TEST_F(drawing, late_draws_follow_the_whole_scene_pass_and_the_interface_comes_last) {
    t.spawn("layered", 0, 0, "top").depth = -10;
    t.spawn("thing", 0, 0, "plain");
    t.spawn("layered", 0, 0, "bottom").depth = 10;
    // The late and interface passes go deeper first as well: bottom leads in each although top was
    // created before it.
    EXPECT_EQ(t.drawn(), (strings{"bottom", "plain", "top", "late bottom", "late top", "gui bottom", "gui top"}));
}

TEST_F(drawing, the_default_draw_is_the_sprite_as_it_stands) {
    rt::entity& e = t.w.create("plain", 30, 40);
    // The whole part, 5, wraps at the 4 frames, and 5 mod 4 is 1.
    e.image_index = 5.7;  // frame 1 of 4
    e.image_xscale = -2;
    e.image_yscale = 0.5;
    e.image_angle = 90;
    e.image_alpha = 0.25;
    rc cv;
    t.w.draw(cv);
    auto sprites = cv.only<rc::sprite_call>();
    // Ends the test on a wrong count, so that indexing the list below is within range.
    ASSERT_EQ(sprites.size(), 1u);
    const auto& s = sprites[0];
    EXPECT_EQ(s.sprite, "box16");
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(s.x, 30);
    EXPECT_EQ(s.y, 40);
    EXPECT_EQ(s.xscale, -2);
    EXPECT_EQ(s.yscale, 0.5);
    EXPECT_EQ(s.angle, 90);
    EXPECT_EQ(s.alpha, 0.25);
    EXPECT_EQ(s.tint, rt::white);
}

TEST(drawing_background, the_scene_clears_to_its_colour_and_stretches_its_picture) {
    // Made here and not through the fixture, because this test starts its own scene instead of an
    // empty one.
    test_world t{draw_kinds};
    rt::scene_data s = scene("sky", {place("plain", 0, 0)}, 910, 512);
    s.background = {10, 20, 30};
    s.background_sprite = "box32c";
    t.start(s);
    rc cv;
    t.w.draw(cv);
    auto clears = cv.only<rc::clear_call>();
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].c, (rt::color{10, 20, 30}));
    ASSERT_GE(cv.calls.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<rc::clear_call>(cv.calls[1])) << "cleared before anything is drawn";
    auto sprites = cv.only<rc::sprite_call>();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].sprite, "box32c") << "the background comes before any entity";
    // The picture is 32 wide and high, and each axis is stretched on its own to fill the scene:
    // 28.4375 across and 16 down, with no regard for its proportions.
    EXPECT_DOUBLE_EQ(sprites[0].xscale, 910.0 / 32);
    EXPECT_DOUBLE_EQ(sprites[0].yscale, 512.0 / 32);
    EXPECT_EQ(sprites[1].sprite, "box16");
}

TEST_F(drawing, drawing_changes_nothing_in_the_simulation) {
    probe& e = t.spawn("thing", 0, 0);
    e.hspeed = 1;
    t.run();
    // Taken after one frame and before two draws. If drawing ran any part of a frame, the counter,
    // the position or a second update line in the log would show it.
    const std::int64_t frame = t.w.frame();
    t.drawn();
    t.drawn();
    EXPECT_EQ(t.w.frame(), frame);
    EXPECT_EQ(e.x, 1);
    EXPECT_EQ(t.take_log(), (strings{"create thing", "update thing"}));
}

}  // namespace
}  // namespace zt
