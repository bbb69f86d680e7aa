// The order of the passes inside one frame, and the built-in motion between updates and contacts.
#include <gtest/gtest.h>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using strings = std::vector<std::string>;

// Pins down the order of work inside a frame by having probes log each handler and comparing the
// whole log. A frame keeps the previous position, moves animated entities, then runs timers, taps,
// updates, built-in motion and contacts. Tests hang lambdas on a probe's timed, tapped and update
// members, or on the game's on_contact, to look at or disturb the world in one chosen pass. Since
// the log also holds creations, tests that compare it empty it after spawning and before the frame
// they measure. Tables for motion and image frames check the arithmetic of the built-in steps.
void frame_kinds(rt::kind_registry& r) {
    r.add<tap_probe>("a").sprite("box16").contact_with("b", log_contact);
    r.add<any_tap_probe>("b").sprite("box16");
    r.add<probe>("plain").sprite("box16");
    r.add<probe>("spinner").sprite("anim");
    r.add<probe>("bare");
}

class frame_order : public ::testing::Test {
protected:
    test_world t{frame_kinds};
    void SetUp() override { t.start_empty(); }
};

TEST_F(frame_order, passes_run_timers_taps_updates_motion_contacts) {
    probe& a = t.spawn("a", 0, 0);
    probe& b = t.spawn("b", 20, 0);
    // Timer 0 is due in the very next frame, so it goes off in the one run below.
    a.set_timer(0, 1);
    a.hspeed = 5;  // [0, 16) does not reach b at 20; after this frame's motion [5, 21) does
    // No position in this test is -1, so a handler that never ran can't pass for one that saw 0.
    double x_in_update = -1;
    a.update = [&](probe& self) { x_in_update = self.x; };
    t.take_log();
    // The press is inside a and outside b's [20, 36); b logs it all the same, as any_tap, after
    // a's tap.
    t.touch(1, 2, 2);
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"timer a 0", "tap a", "any_tap b", "update a", "update b", "contact a b"}));
    EXPECT_EQ(x_in_update, 0) << "updates come before this frame's motion";
    EXPECT_EQ(a.x, 5);
    EXPECT_EQ(b.x, 20);
}

TEST_F(frame_order, previous_position_is_kept_before_the_animation_moves_the_entity) {
    probe& e = t.spawn("plain", 0, 0);
    // Ten units in ten frames at an even pace, so 1 in the first frame. The timer then sees x at 1
    // with xprevious still 0, which puts both steps ahead of the timers and in that order.
    e.animate_move(0, 0, 10, 0, 10, rt::ease::linear);
    double seen_x = -1, seen_prev = -1;
    e.set_timer(0, 1);
    e.timed = [&](probe& self, int) {
        seen_x = self.x;
        seen_prev = self.xprevious;
    };
    t.run();
    EXPECT_EQ(seen_prev, 0);
    EXPECT_DOUBLE_EQ(seen_x, 1) << "timers see the position the animation gave this frame";
}

TEST_F(frame_order, previous_position_is_where_the_frame_began) {
    probe& e = t.spawn("plain", 0, 0);
    e.hspeed = 3;
    strings seen;
    e.update = [&](probe& self) { seen.push_back(std::to_string(int(self.xprevious)) + "," + std::to_string(int(self.x))); };
    t.run(3);
    // During an update x and xprevious are equal, as this frame's motion is still to come. After
    // the third frame's motion they differ, 6 and 9.
    EXPECT_EQ(seen, (strings{"0,0", "3,3", "6,6"}));
    EXPECT_EQ(e.xprevious, 6);
    EXPECT_EQ(e.x, 9);
}

TEST_F(frame_order, updates_run_in_creation_order_and_newcomers_wait_a_frame) {
    probe& a = t.spawn("plain", 0, 0, "a");
    t.spawn("plain", 0, 0, "b");
    t.spawn("plain", 0, 0, "c");
    bool made = false;
    a.update = [&](probe&) {
        if (!std::exchange(made, true)) t.spawn("plain", 0, 0, "n");
    };
    t.take_log();
    t.run();
    // The creation line sits between two updates, so n is created at once, in the middle of the
    // pass, yet gets no update until the next frame, where it comes last.
    EXPECT_EQ(t.take_log(), (strings{"update a", "create n", "update b", "update c"}));
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"update a", "update b", "update c", "update n"}));
}

TEST_F(frame_order, an_entity_destroyed_earlier_in_the_pass_is_skipped) {
    probe& a = t.spawn("plain", 0, 0, "a");
    probe& b = t.spawn("plain", 0, 0, "b");
    t.spawn("plain", 0, 0, "c");
    a.update = [&](probe&) { t.w.destroy(b); };
    t.take_log();
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"update a", "update c"}));
    // The destroyed entity is gone from the list as well as skipped.
    EXPECT_EQ(t.w.entities().size(), 2u);
}

// Where the victim dies, and what of its frame it still had. It has a timer due, a press inside
// it, an update and a contact with a b, in that order.
struct kill_case {
    const char* pass;
    // What the log holds once the lines of the victim's partners are taken out.
    strings expected;
};

class destroyed_in : public frame_order, public ::testing::WithParamInterface<kill_case> {};

TEST_P(destroyed_in, runs_no_further_handler_that_frame) {
    const kill_case& c = GetParam();
    probe& v = t.spawn("a", 0, 0, "v");
    t.spawn("b", 8, 0, "b");
    v.set_timer(0, 1);
    std::string pass = c.pass;
    // Shared by the passes. The timer and contact hooks pass a second argument, so those two wrap
    // it, while tapped and update take it as it is.
    auto kill = [&](probe& self) { t.w.destroy(self); };
    if (pass == "timer") v.timed = [&](probe& self, int) { kill(self); };
    if (pass == "tap") v.tapped = kill;
    if (pass == "update") v.update = kill;
    if (pass == "contact") t.g.on_contact = [&](probe& self, rt::entity&) { kill(self); };
    // At [4, 20) it overlaps v too, so a victim killed in its contact with b would still have this
    // one to come.
    t.spawn("b", 4, 0, "b2");  // a second partner, after b in creation order
    t.take_log();
    t.touch(1, 1, 1);
    t.run();
    strings log = t.take_log();
    // The prefix "update b" covers b and b2 alike. Neither is destroyed, so their lines say
    // nothing about the victim.
    std::erase_if(log, [](const std::string& l) { return l.rfind("any_tap", 0) == 0 || l.rfind("update b", 0) == 0; });
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(t.w.count(t.w.kind("a")), 0u);
}

// Each row expects one line more than the one before it: the pass in which v dies is the last to
// log it. The lambda names each test after its pass, which needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(
    passes, destroyed_in,
    ::testing::Values(kill_case{"timer", {"timer v 0"}}, kill_case{"tap", {"timer v 0", "tap v"}},
                      kill_case{"update", {"timer v 0", "tap v", "update v"}},
                      kill_case{"contact", {"timer v 0", "tap v", "update v", "contact v b"}}),
    [](const auto& info) { return std::string(info.param.pass); });

// Where a newcomer is made: its creation handler runs at once, and it updates in this frame if
// it was made before the update pass, else from the next.
struct make_case {
    const char* pass;
    strings first_frame;
};

class made_in : public frame_order, public ::testing::WithParamInterface<make_case> {};

TEST_P(made_in, a_newcomer_is_created_at_once_and_updates_when_its_turn_comes) {
    const make_case& c = GetParam();
    probe& v = t.spawn("a", 0, 0, "v");
    t.spawn("b", 8, 0, "b");
    v.set_timer(0, 1);
    std::string pass = c.pass;
    bool made = false;
    auto make = [&](probe&) {
        // Far from v, b and the press, so the newcomer adds a creation and its updates to the log
        // and nothing else. The flag keeps a second contact, in the next frame, from making
        // another.
        if (!std::exchange(made, true)) t.spawn("plain", 500, 500, "n");
    };
    if (pass == "timer") v.timed = [&](probe& self, int) { make(self); };
    if (pass == "tap") v.tapped = make;
    if (pass == "update") v.update = make;
    if (pass == "contact") t.g.on_contact = [&](probe& self, rt::entity&) { make(self); };
    t.take_log();
    t.touch(1, 1, 1);
    t.run();
    EXPECT_EQ(t.take_log(), c.first_frame);
    t.run();
    // The second frame is the same for each row: the timer has gone off and isn't set again, the
    // press is no longer new, and n updates last as the youngest.
    EXPECT_EQ(t.take_log(), (strings{"update v", "update b", "update n", "contact v b"}));
}

// Made by a timer or a tap, n is there before updates begin and has one in this frame, after b's.
// Made by an update or a contact, it has its creation line and no more.
INSTANTIATE_TEST_SUITE_P(
    passes, made_in,
    ::testing::Values(
        make_case{"timer", {"timer v 0", "create n", "tap v", "any_tap b", "update v", "update b", "update n", "contact v b"}},
        make_case{"tap", {"timer v 0", "tap v", "create n", "any_tap b", "update v", "update b", "update n", "contact v b"}},
        make_case{"update", {"timer v 0", "tap v", "any_tap b", "update v", "create n", "update b", "contact v b"}},
        make_case{"contact", {"timer v 0", "tap v", "any_tap b", "update v", "update b", "contact v b", "create n"}}),
    [](const auto& info) { return std::string(info.param.pass); });

// One frame of built-in motion from (0, 0): friction first, then gravity, then the move.
struct motion_case {
    double hspeed, vspeed, friction, gravity;
    double x, y, hs, vs;
};

class built_in_motion : public frame_order, public ::testing::WithParamInterface<motion_case> {};

// The expected position equals the expected speed in each row, because the entity starts at (0, 0)
// and moves by the speed as friction and gravity have left it.
TEST_P(built_in_motion, applies_friction_then_gravity_then_moves) {
    const motion_case& c = GetParam();
    probe& e = t.spawn("plain", 0, 0);
    e.hspeed = c.hspeed;
    e.vspeed = c.vspeed;
    e.friction = c.friction;
    e.gravity = c.gravity;
    t.run();
    EXPECT_NEAR(e.hspeed, c.hs, 1e-12);
    EXPECT_NEAR(e.vspeed, c.vs, 1e-12);
    EXPECT_NEAR(e.x, c.x, 1e-12);
    EXPECT_NEAR(e.y, c.y, 1e-12);
}

// Friction shortens the velocity as a whole: (3, 4) has length 5, friction 1 leaves 4, and scaling
// by 4/5 gives (2.4, 3.2). The row at rest needs friction to come first: it finds no speed to
// take, then gravity adds 0.5. The other way round, friction 1 would bring that 0.5 back to 0.
INSTANTIATE_TEST_SUITE_P(
    table, built_in_motion,
    ::testing::Values(motion_case{3, 0, 0, 0, 3, 0, 3, 0},            // plain drift
                      motion_case{3, 0, 1, 0, 2, 0, 2, 0},            // friction slows
                      motion_case{-3, 0, 1, 0, -2, 0, -2, 0},         // ... either way
                      motion_case{0.5, 0, 1, 0, 0, 0, 0, 0},          // ... and stops at zero, not past
                      motion_case{3, 4, 1, 0, 2.4, 3.2, 2.4, 3.2},    // along the velocity, not per axis
                      motion_case{0, 0, 1, 0.5, 0, 0.5, 0, 0.5},      // at rest friction does nothing
                      motion_case{2, -1, 0, 0.25, 2, -0.75, 2, -0.75}, // gravity adds to vspeed
                      motion_case{0, 2, 1, 0.5, 0, 1.5, 0, 1.5}));    // friction before gravity

TEST_F(frame_order, motion_has_no_terrain_test) {
    probe& e = t.spawn("plain", 0, 0);
    t.spawn("b", 20, 0);
    // The way from 0 to 30 leads over b at [20, 36) and ends on it, and the full 30 is still
    // covered.
    e.hspeed = 30;
    t.run();
    EXPECT_EQ(e.x, 30);
}

struct frame_case {
    double start, speed;
    int frames;
    double expected;
};

class animation_frame : public frame_order, public ::testing::WithParamInterface<frame_case> {};

TEST_P(animation_frame, moves_on_by_the_speed_and_wraps_at_the_frame_count) {
    const frame_case& c = GetParam();
    probe& e = t.spawn("spinner", 0, 0);  // 3 frames
    e.image_index = c.start;
    // Replaces the speed the entity took from its sprite, so each row sets its own.
    e.image_speed = c.speed;
    t.run(c.frames);
    EXPECT_NEAR(e.image_index, c.expected, 1e-12);
}

// The index stays within [0, 3) in both directions and keeps its fraction: 2.5 + 0.75 is 3.25 and
// wraps to 0.25, and 0.5 less three times 0.25 is -0.25 and wraps to 2.75. Landing on 3 exactly
// gives 0.
INSTANTIATE_TEST_SUITE_P(table, animation_frame,
                         ::testing::Values(frame_case{0, 0.5, 1, 0.5}, frame_case{0, 0.5, 5, 2.5},
                                           frame_case{0, 0.5, 6, 0}, frame_case{2, 1, 1, 0},
                                           frame_case{2.5, 0.75, 1, 0.25}, frame_case{0, -1, 1, 2},
                                           frame_case{0.5, -0.25, 3, 2.75}, frame_case{1, 0, 10, 1}));

TEST_F(frame_order, a_new_entity_plays_at_its_sprites_speed) {
    EXPECT_EQ(t.spawn("spinner", 0, 0).image_speed, 0.5);
    EXPECT_EQ(t.spawn("plain", 0, 0).image_speed, 0);
}

TEST_F(frame_order, keys_pressed_before_a_frame_are_seen_by_its_handlers) {
    probe& e = t.spawn("plain", 0, 0);
    strings seen;
    e.update = [&](probe&) {
        const rt::input& in = t.w.in();
        // Pressed is asked first, so a key that is both newly pressed and held reads as pressed.
        seen.push_back(std::string(in.key_pressed(rt::key::up) ? "pressed" : in.key_held(rt::key::up) ? "held" : "up"));
    };
    t.run();
    t.press(rt::key::up);
    // Two frames for one press: the first sees it as pressed, and the second, with the key still
    // down, as held.
    t.run(2);
    t.release(rt::key::up);
    t.run();
    EXPECT_EQ(seen, (strings{"up", "pressed", "held", "up"}));
}

TEST_F(frame_order, frame_counter_starts_at_zero_after_the_first_scene) {
    // Starting the scene runs no frame, so the counter stands one below the first; nine more after
    // frame 0 then end on 9.
    EXPECT_EQ(t.w.frame(), -1);
    t.run();
    EXPECT_EQ(t.w.frame(), 0);
    t.run(9);
    EXPECT_EQ(t.w.frame(), 9);
}

}  // namespace
}  // namespace zt
