// Tap handlers: a press inside a visible entity's collision box; any-tap handlers: a press
// anywhere. Both run in the frame the finger went down, and only then.
#include <gtest/gtest.h>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using strings = std::vector<std::string>;

// The kinds differ in what makes a press count. "button" and "centred" have both a tap handler and
// a box, while "deaf" has the box but, being a plain probe, no tap handler that logs.
void tap_kinds(rt::kind_registry& r) {
    r.add<tap_probe>("button").sprite("box16");
    r.add<tap_probe>("centred").sprite("box32c");
    r.add<tap_probe>("bare");  // no sprite, so no box to press
    r.add<any_tap_probe>("listener");
    r.add<probe>("deaf").sprite("box16");
}

// Each test gets its own world with an empty scene already started, so spawn can be called at once
// and no log or finger carries over between tests.
class taps : public ::testing::Test {
protected:
    test_world t{tap_kinds};
    void SetUp() override { t.start_empty(); }
};

struct press_case {
    double x, y;
    bool inside;
};

// Only the parameter interface is added here because taps already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class press_at : public taps, public ::testing::WithParamInterface<press_case> {};

// The button's box is [100, 116) x [50, 66): the left and top edges belong to it, the right and
// bottom edges do not.
TEST_P(press_at, taps_the_button_only_inside_its_half_open_box) {
    const press_case& c = GetParam();
    t.spawn("button", 100, 50, "b");
    // Spawning logged "create b"; emptying the log here leaves just what the pressed frame writes.
    t.take_log();
    t.touch(1, c.x, c.y);
    t.run();
    // The update line appears either way, and a tap comes before it, so handlers for presses run
    // ahead of updates in the same frame.
    EXPECT_EQ(t.take_log(), (c.inside ? strings{"tap b", "update b"} : strings{"update b"}));
}

INSTANTIATE_TEST_SUITE_P(table, press_at,
                         ::testing::Values(press_case{100, 50, true}, press_case{108, 58, true},
                                           press_case{115.999, 65.999, true}, press_case{116, 58, false},
                                           press_case{108, 66, false}, press_case{99.999, 58, false},
                                           press_case{108, 49.999, false}, press_case{400, 300, false}));

// With the origin at (16, 16), placing the entity at 100 puts its box from 100 - 16 = 84 to 100 +
// 16 = 116. The press at 85 would miss if the origin were ignored, and the one at 116 lies on the
// excluded right edge.
TEST_F(taps, the_box_follows_the_sprite_origin) {
    t.spawn("centred", 100, 100, "c");  // box [84, 116)
    t.take_log();
    t.touch(1, 85, 85);
    t.run();
    t.touch(2, 116, 100);
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"tap c", "update c", "update c"}));
}

TEST_F(taps, hidden_entities_and_entities_without_a_box_are_not_tapped) {
    probe& hidden = t.spawn("button", 0, 0, "hidden");
    hidden.visible = false;
    t.spawn("bare", 0, 0, "bare");
    t.take_log();
    t.touch(1, 4, 4);
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"update hidden", "update bare"}));
}

// The finger is held for three frames, lifted in the fourth and pressed again in the fifth, which
// gives two taps for five updates.
TEST_F(taps, a_finger_taps_once_in_the_frame_it_goes_down) {
    t.spawn("button", 0, 0, "b");
    t.take_log();
    t.touch(1, 4, 4);
    t.run(3);
    t.lift(1);
    t.run();
    t.touch(1, 4, 4);
    t.run();
    strings taps_seen;
    // Update lines are dropped by keeping entries that start with "tap"; rfind with position 0 can
    // match only at the start.
    for (auto& l : t.take_log())
        if (l.rfind("tap", 0) == 0) taps_seen.push_back(l);
    EXPECT_EQ(taps_seen, (strings{"tap b", "tap b"}));
}

TEST_F(taps, a_finger_sliding_onto_a_button_does_not_tap_it) {
    t.spawn("button", 100, 0, "b");
    t.touch(1, 10, 4);
    t.run();
    t.take_log();
    t.slide(1, 104, 4);
    t.run(2);
    EXPECT_EQ(t.take_log(), (strings{"update b", "update b"}));
}

// Both events reach the input before the world steps, so the tap must come from the recorded press
// and not from whether the finger is still down.
TEST_F(taps, a_finger_down_and_up_within_one_frame_still_taps) {
    t.spawn("button", 0, 0, "b");
    t.take_log();
    t.touch(1, 4, 4);
    t.lift(1);
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"tap b", "update b"}));
}

TEST_F(taps, any_tap_answers_a_press_anywhere_in_creation_order) {
    t.spawn("listener", 0, 0, "l1");
    t.spawn("button", 0, 0, "b");
    t.spawn("listener", 0, 0, "l2");
    t.spawn("deaf", 0, 0, "d");
    t.take_log();
    t.touch(1, 800, 400);
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"any_tap l1", "any_tap l2", "update l1", "update b", "update l2", "update d"}));
}

// Presses are handled one after the other, each offered to all entities in creation order. That is
// why "any_tap l" stands between the two taps instead of appearing twice at the end.
TEST_F(taps, two_fingers_down_in_one_frame_are_two_presses) {
    t.spawn("button", 0, 0, "left");
    t.spawn("button", 200, 0, "right");
    t.spawn("listener", 0, 0, "l");
    t.take_log();
    t.touch(1, 4, 4);
    t.touch(2, 204, 4);
    t.run();
    EXPECT_EQ(t.take_log(),
              (strings{"tap left", "any_tap l", "tap right", "any_tap l", "update left", "update right", "update l"}));
}

// Both presses fall inside the box, but the first destroys the button, so the second finds nothing
// to tap and the update for that frame is skipped as well.
TEST_F(taps, an_entity_destroyed_by_a_tap_answers_no_more_presses) {
    probe& b = t.spawn("button", 0, 0, "b");
    b.tapped = [&](probe& self) { t.w.destroy(self); };
    t.take_log();
    t.touch(1, 4, 4);
    t.touch(2, 5, 5);
    t.run();
    EXPECT_EQ(t.take_log(), strings{"tap b"});
}

// The press at 104 misses the starting box [0, 16) and hits [100, 116), so it lands only if
// animations advance before presses are matched.
TEST_F(taps, a_tap_sees_the_entity_where_this_frames_animation_put_it) {
    probe& b = t.spawn("button", 0, 0, "b");
    b.animate_move(0, 0, 100, 0, 1, rt::ease::linear);  // at 100 in the next frame
    t.take_log();
    t.touch(1, 104, 4);
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"tap b", "update b"}));
}

}  // namespace
}  // namespace zt
