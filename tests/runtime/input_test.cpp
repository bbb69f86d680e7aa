// Input for one frame: keys, touch regions that act as keys, and game pads.
#include <gtest/gtest.h>

#include <initializer_list>

#include "runtime/input.hpp"

namespace {

using type = rt::input_event::type;

// These helpers name just the fields their event type uses; the others keep the defaults of
// input_event.
rt::input_event key_down(rt::key k) { return {.what = type::key_down, .k = k}; }
rt::input_event key_up(rt::key k) { return {.what = type::key_up, .k = k}; }
rt::input_event finger_down(std::int64_t id, double x, double y) { return {.what = type::touch_down, .id = id, .x = x, .y = y}; }
rt::input_event finger_move(std::int64_t id, double x, double y) { return {.what = type::touch_move, .id = id, .x = x, .y = y}; }
rt::input_event finger_up(std::int64_t id) { return {.what = type::touch_up, .id = id}; }
// Connecting and disconnecting do not depend on a button, so the default one stands in for them.
rt::input_event pad(type what, int slot, rt::pad_button b = rt::pad_button::a) {
    return {.what = what, .slot = slot, .button = b};
}

class input : public ::testing::Test {
protected:
    rt::input in;
    // One frame's events, as the harness applies them.
    void frame(std::initializer_list<rt::input_event> events = {}) {
        // Events are applied between begin_frame and end_events, and the state is read after that.
        // Called with no events, this is still a full frame: it is how the tests let a press age
        // into a hold.
        in.begin_frame();
        for (const auto& e : events) in.apply(e);
        in.end_events();
    }
    // (held, pressed) of a key.
    std::pair<bool, bool> state(rt::key k) const { return {in.key_held(k), in.key_pressed(k)}; }
};

// The four pairs a key can be in, as (held, pressed). tapped is a press whose release came in the
// same frame, so the key was pressed but is not held at the end. The name up is this pair; the key
// is written rt::key::up.
const std::pair<bool, bool> up{false, false}, pressed{true, true}, held{true, false}, tapped{false, true};

TEST_F(input, a_key_is_pressed_in_its_first_frame_and_held_until_it_is_let_go) {
    frame({key_down(rt::key::up)});
    EXPECT_EQ(state(rt::key::up), pressed);
    EXPECT_EQ(state(rt::key::down), up);
    frame();
    EXPECT_EQ(state(rt::key::up), held);
    // A second key down without a key up between them must not count as a new press, or holding a
    // key would fire again with the keyboard's repeat.
    frame({key_down(rt::key::up)});  // the keyboard repeating itself
    EXPECT_EQ(state(rt::key::up), held);
    frame({key_up(rt::key::up)});
    EXPECT_EQ(state(rt::key::up), up);
}

TEST_F(input, a_key_down_and_up_within_one_frame_still_presses) {
    // Looking only at the state at the end of the frame would miss this press, as the key is up
    // again by then.
    frame({key_down(rt::key::space), key_up(rt::key::space)});
    EXPECT_EQ(state(rt::key::space), tapped);
    frame();
    EXPECT_EQ(state(rt::key::space), up);
}

TEST(key_names, name_every_key_and_read_back) {
    // The loop takes the values from 1 to count - 1 and so needs them to be consecutive; value 0
    // is left out. The pad buttons below start at 0.
    for (int i = 1; i < static_cast<int>(rt::key::count); ++i) {
        auto k = static_cast<rt::key>(i);
        EXPECT_EQ(rt::key_from_name(rt::key_name(k)), k) << rt::key_name(k);
    }
    // Two names lead to one key, and key_name can return just one of them, so the loop above
    // cannot cover both.
    EXPECT_EQ(rt::key_from_name("enter"), rt::key::enter);
    EXPECT_EQ(rt::key_from_name("return"), rt::key::enter);
    EXPECT_EQ(rt::key_from_name("f11"), rt::key::f11);
    EXPECT_EQ(rt::key_from_name("7"), rt::key::n7);
    EXPECT_EQ(rt::key_from_name("hyper"), std::nullopt);
    for (int i = 0; i < static_cast<int>(rt::pad_button::count); ++i) {
        auto b = static_cast<rt::pad_button>(i);
        EXPECT_EQ(rt::pad_button_from_name(rt::pad_button_name(b)), b);
    }
    EXPECT_EQ(rt::pad_button_from_name("turbo"), std::nullopt);
}

// The bottom-left corner of the interface acts as the left key, the bottom-right as jump.
class regions : public input {
protected:
    // The fields are x, y, width, height and key. This region covers x from 0 to 100 and y from
    // 400 to 512; the next one covers x from 810 to 910 over the same height.
    const rt::touch_region left{0, 400, 100, 112, rt::key::left};
    const rt::touch_region jump{810, 400, 100, 112, rt::key::up};
    // gtest makes a new fixture for each test and calls this before the body, so tests start with
    // these two regions and no fingers down.
    void SetUp() override {
        in.add_region(left);
        in.add_region(jump);
    }
};

TEST_F(regions, a_resting_finger_presses_once_and_holds_until_lifted) {
    frame({finger_down(1, 50, 450)});
    EXPECT_EQ(state(rt::key::left), pressed);
    EXPECT_EQ(state(rt::key::up), up);
    // No events come in these frames; the key stays held because the finger's last position is
    // remembered.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(state(rt::key::left), held);
    }
    frame({finger_up(1)});
    EXPECT_EQ(state(rt::key::left), up);
}

TEST_F(regions, two_fingers_work_two_regions_independently) {
    frame({finger_down(1, 50, 450)});
    frame({finger_down(2, 850, 450)});
    EXPECT_EQ(state(rt::key::left), held);
    EXPECT_EQ(state(rt::key::up), pressed);
    frame({finger_up(1)});
    EXPECT_EQ(state(rt::key::left), up);
    EXPECT_EQ(state(rt::key::up), held);
    // The same id may come back after it was lifted, and it counts as a new finger: the region
    // gives a fresh press.
    frame({finger_down(1, 20, 500)});
    EXPECT_EQ(state(rt::key::left), pressed);
    EXPECT_EQ(state(rt::key::up), held);
}

TEST_F(regions, a_second_finger_in_a_held_region_presses_nothing_more) {
    frame({finger_down(1, 50, 450)});
    frame({finger_down(2, 60, 460)});
    EXPECT_EQ(state(rt::key::left), held);
    // The finger that made the press leaves first. The hold belongs to the region as long as some
    // finger is in it, not to the finger that started it.
    frame({finger_up(1)});
    EXPECT_EQ(state(rt::key::left), held) << "the second finger still rests there";
}

TEST_F(regions, a_finger_sliding_in_presses_and_sliding_out_lets_go) {
    // x = 300 lies between the two regions, so this finger starts outside both. Sliding to 90
    // enters the left one, and 100 is already outside, since the right edge does not belong to it.
    frame({finger_down(1, 300, 450)});
    EXPECT_EQ(state(rt::key::left), up);
    frame({finger_move(1, 90, 450)});
    EXPECT_EQ(state(rt::key::left), pressed);
    frame({finger_move(1, 100, 450)});
    EXPECT_EQ(state(rt::key::left), up);
}

TEST_F(regions, a_quick_tap_presses_without_holding) {
    frame({finger_down(1, 50, 450), finger_up(1)});
    EXPECT_EQ(state(rt::key::left), tapped);
    frame();
    EXPECT_EQ(state(rt::key::left), up);
}

TEST_F(regions, a_region_and_its_key_act_together) {
    frame({key_down(rt::key::left)});
    // Unlike a second finger in a held region, a region taken while the keyboard holds its key
    // does give a press: the two sources are followed separately.
    frame({finger_down(1, 50, 450)});
    EXPECT_EQ(state(rt::key::left), pressed) << "the region presses even while the key is held";
    // The key is let go but the finger still rests in the region, so the key stays held without a
    // new press.
    frame({key_up(rt::key::left)});
    EXPECT_EQ(state(rt::key::left), held);
}

struct point_case {
    double x, y;
    bool inside;
};

// The parameter comes in through WithParamInterface because regions already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class region_edge : public regions, public ::testing::WithParamInterface<point_case> {};

// [0, 100) x [400, 512)
TEST_P(region_edge, is_half_open) {
    const point_case& c = GetParam();
    // The edge is checked twice, in the region's own test and through a finger event, so the two
    // cannot come to disagree unnoticed.
    EXPECT_EQ(left.contains(c.x, c.y), c.inside);
    frame({finger_down(1, c.x, c.y)});
    EXPECT_EQ(in.key_held(rt::key::left), c.inside);
}

// The left and top edges count as inside (0, 400), the right and bottom ones do not (100 and 512).
// Regions placed side by side therefore do not share a point.
INSTANTIATE_TEST_SUITE_P(table, region_edge,
                         ::testing::Values(point_case{0, 400, true}, point_case{99.999, 511.999, true},
                                           point_case{100, 450, false}, point_case{50, 512, false},
                                           point_case{-0.001, 450, false}, point_case{50, 399.999, false}));

TEST_F(regions, an_identical_region_added_again_adds_nothing) {
    in.add_region(left);
    EXPECT_EQ(in.regions().size(), 2u);
    // The same rectangle with another key is not a duplicate. Both regions are kept, and one
    // finger then presses both keys.
    in.add_region({0, 400, 100, 112, rt::key::right});
    EXPECT_EQ(in.regions().size(), 3u);
    frame({finger_down(1, 50, 450)});
    frame({finger_up(1)});
    frame({finger_down(1, 50, 450)});
    EXPECT_EQ(state(rt::key::left), pressed);
    EXPECT_EQ(state(rt::key::right), pressed);
}

TEST_F(input, touch_presses_are_the_points_that_went_down_this_frame) {
    frame({finger_down(1, 10, 20), finger_down(2, 30, 40)});
    // The presses are kept in the order they arrived, which the index below relies on.
    ASSERT_EQ(in.touch_presses().size(), 2u);
    EXPECT_EQ(in.touch_presses()[1].x, 30);
    EXPECT_EQ(in.touches().size(), 2u);
    // Moving a finger updates its place in touches() but is not a press, so the list of presses is
    // empty in this frame.
    frame({finger_move(1, 15, 25)});
    EXPECT_TRUE(in.touch_presses().empty());
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].x, 15);
    frame({finger_up(2)});
    EXPECT_EQ(in.touches().size(), 1u);
}

TEST_F(input, pads_connect_press_and_disconnect) {
    using pb = rt::pad_button;
    EXPECT_EQ(in.pad_count(), 4);
    // The button goes down before the pad is connected, and the event is dropped.
    frame({pad(type::pad_down, 1, pb::a)});
    EXPECT_FALSE(in.pad_held(1, pb::a)) << "an unplugged pad is not heard";
    frame({pad(type::pad_connect, 1)});
    EXPECT_TRUE(in.pad_connected(1));
    EXPECT_FALSE(in.pad_connected(0));
    EXPECT_TRUE(in.pads_changed());
    frame({pad(type::pad_down, 1, pb::start)});
    // The change is reported for one frame only, the one in which the pad was connected.
    EXPECT_FALSE(in.pads_changed());
    EXPECT_TRUE(in.pad_held(1, pb::start));
    EXPECT_TRUE(in.pad_pressed(1, pb::start));
    EXPECT_FALSE(in.pad_pressed(1, pb::a));
    frame();
    EXPECT_TRUE(in.pad_held(1, pb::start));
    EXPECT_FALSE(in.pad_pressed(1, pb::start));
    frame({pad(type::pad_up, 1, pb::start)});
    EXPECT_FALSE(in.pad_held(1, pb::start));
    frame({pad(type::pad_down, 1, pb::dpleft)});
    // The button is still down when the pad goes; no pad_up follows, so disconnecting has to
    // release it or it would stay held for good.
    frame({pad(type::pad_disconnect, 1)});
    EXPECT_FALSE(in.pad_connected(1));
    EXPECT_TRUE(in.pads_changed());
    EXPECT_FALSE(in.pad_held(1, pb::dpleft)) << "unplugging lets go of everything";
    // There are four slots, 0 to 3, so 7 and -1 lie outside on either side. Asking about such a
    // slot gives false, as the checks below show.
    frame({pad(type::pad_connect, 7), pad(type::pad_connect, -1)});
    EXPECT_FALSE(in.pads_changed()) << "slots that do not exist are ignored";
    EXPECT_FALSE(in.pad_connected(7));
    EXPECT_FALSE(in.pad_held(9, pb::a));
}

// The stick steers as the D-pad: a direction is held while either holds it, and pressed only in
// the frame the first of them takes it.
TEST_F(input, the_stick_and_the_d_pad_steer_together) {
    using pb = rt::pad_button;
    // Returns (held, pressed) for the D-pad's left, so the result can be compared with the same
    // pairs the key tests use.
    auto steer = [&] { return std::pair{in.pad_held(0, pb::dpleft), in.pad_pressed(0, pb::dpleft)}; };
    // Both events fall in one frame and are applied in order; the connect has to come first, or
    // the stick would not be heard.
    frame({pad(type::pad_connect, 0), pad(type::pad_down, 0, pb::stickleft)});
    EXPECT_EQ(steer(), pressed);
    EXPECT_TRUE(in.pad_held(0, pb::stickleft)) << "the stick is a button of its own too";
    EXPECT_FALSE(in.pad_held(0, pb::dpright));
    // Here the stick already holds left, so a press taken from the D-pad's own button would
    // wrongly show a second one.
    frame({pad(type::pad_down, 0, pb::dpleft)});
    EXPECT_EQ(steer(), held) << "the D-pad taking a direction the stick holds is no new press";
    frame({pad(type::pad_up, 0, pb::stickleft)});
    EXPECT_EQ(steer(), held) << "the D-pad still holds it";
    frame({pad(type::pad_up, 0, pb::dpleft)});
    EXPECT_EQ(steer(), up);
    // Two stick directions at once make a diagonal, and each is passed on to its own D-pad
    // direction.
    frame({pad(type::pad_down, 0, pb::stickright), pad(type::pad_down, 0, pb::stickdown)});
    EXPECT_TRUE(in.pad_pressed(0, pb::dpright));
    EXPECT_TRUE(in.pad_held(0, pb::dpdown));
    EXPECT_FALSE(in.pad_held(0, pb::dpup));
    EXPECT_FALSE(in.pad_held(1, pb::dpright)) << "only its own pad's";
}

TEST_F(input, any_press_of_the_keyboard_or_a_pad_and_keys_apart_from_their_regions) {
    in.add_region({0, 400, 100, 112, rt::key::left});
    frame();
    EXPECT_FALSE(in.any_keyboard_press());
    EXPECT_FALSE(in.any_pad_press());
    frame({finger_down(1, 50, 450)});
    EXPECT_TRUE(in.key_pressed(rt::key::left));
    EXPECT_FALSE(in.keyboard_pressed(rt::key::left)) << "the region acts as the key, it is not the keyboard";
    EXPECT_FALSE(in.any_keyboard_press());
    // f5 has no region, so this press can have come from the keyboard alone.
    frame({key_down(rt::key::f5)});
    EXPECT_TRUE(in.any_keyboard_press());
    EXPECT_TRUE(in.keyboard_pressed(rt::key::f5));
    frame();
    EXPECT_FALSE(in.any_keyboard_press()) << "held is not pressed";
    frame({pad(type::pad_down, 2, rt::pad_button::x)});
    EXPECT_FALSE(in.any_pad_press()) << "an unplugged pad is not heard";
    frame({pad(type::pad_connect, 2)});
    EXPECT_FALSE(in.any_pad_press()) << "plugging a pad in presses nothing";
    // The x sent before the pad was plugged in was not kept, so the button needs a new event to
    // count as pressed.
    frame({pad(type::pad_down, 2, rt::pad_button::x)});
    EXPECT_TRUE(in.any_pad_press());
}

TEST_F(input, quit_is_remembered) {
    frame();
    EXPECT_FALSE(in.quit_requested());
    frame({{.what = type::quit}});
    // An empty frame follows the quit before it is asked about: unlike a press, the request
    // outlasts the frame it came in.
    frame();
    EXPECT_TRUE(in.quit_requested());
}

}  // namespace
