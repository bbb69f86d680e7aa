// The animation service: easing curves, and moves, scales and fades run by the world a frame at
// a time, ending exactly on the frame their duration reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/tween.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

// One curve with its expected name and its values at five evenly spaced times. The name also
// serves as the test's name suffix.
struct curve_case {
    rt::ease curve;
    const char* name;
    std::array<double, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

class easing : public ::testing::TestWithParam<curve_case> {};

// The values are the standard (Penner) formulas worked out by hand: quad t^2, cubic t^3, cubic
// out 1-(1-t)^3, quint t^5, sine out sin(t pi/2), back in-out with overshoot s = 1.70158 * 1.525.
TEST_P(easing, matches_the_standard_formula) {
    const curve_case& c = GetParam();
    const double ts[] = {0, 0.25, 0.5, 0.75, 1};
    // The tolerance allows for rounding in curves such as the sine, whose values are not exact in
    // binary.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(rt::apply_ease(c.curve, ts[i]), c.at[i], 1e-12) << "t = " << ts[i];
    EXPECT_EQ(rt::ease_name(c.curve), c.name);
}

// For instance, cubic_out at 0.25 is 1 - 0.75^3 = 0.578125. For back_in_out, s is 2.5949095, and
// at 0.25 the value is 0.5 * 0.5^2 * ((s + 1) * 0.5 - s) = -0.09968184375; at 0.75 it is mirrored
// to 1.09968184375.
INSTANTIATE_TEST_SUITE_P(
    curves, easing,
    ::testing::Values(curve_case{rt::ease::linear, "linear", {0, 0.25, 0.5, 0.75, 1}},
                      curve_case{rt::ease::quad_in, "quad_in", {0, 0.0625, 0.25, 0.5625, 1}},
                      curve_case{rt::ease::cubic_in, "cubic_in", {0, 0.015625, 0.125, 0.421875, 1}},
                      curve_case{rt::ease::cubic_out, "cubic_out", {0, 0.578125, 0.875, 0.984375, 1}},
                      curve_case{rt::ease::quint_in, "quint_in", {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
                      curve_case{rt::ease::sine_out, "sine_out",
                                 {0, 0.38268343236508978, 0.70710678118654746, 0.92387953251128674, 1}},
                      curve_case{rt::ease::back_in_out, "back_in_out", {0, -0.09968184375, 0.5, 1.09968184375, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Scans 99 inner points instead of the table's five. The start values, 1 for the low and 0 for the
// high, cannot satisfy the limits by themselves.
TEST(easing_back_in_out, dips_below_zero_early_and_overshoots_one_late) {
    double low = 1, high = 0;
    for (int i = 1; i < 100; ++i) {
        double t = i / 100.0, v = rt::apply_ease(rt::ease::back_in_out, t);
        if (t < 0.5) low = std::min(low, v);
        else high = std::max(high, v);
    }
    EXPECT_LT(low, -0.09);
    EXPECT_GT(high, 1.09);
}

void tween_kinds(rt::kind_registry& r) { r.add<probe>("mover").sprite("box16"); }

class animation : public ::testing::Test {
protected:
    test_world t{tween_kinds};
    probe* e = nullptr;
    std::vector<std::pair<std::int64_t, double>> xs;  // (frame, x) as updates see it

    // The default update logs x in each frame. A test that replaces it through move_in_frame()
    // keeps the logging, which x_in() depends on.
    void SetUp() override {
        t.start_empty();
        e = &t.spawn("mover", 0, 0);
        e->update = [this](probe& self) { xs.emplace_back(t.w.frame(), self.x); };
    }
    // Asks for a move from inside frame `in`'s update.
    void move_in_frame(std::int64_t in, double frames, rt::ease curve = rt::ease::linear) {
        // Stops just after frame in - 1. A new world stands at frame -1, so for in = 5 this runs 5
        // - (-1) - 1 = 5 frames, 0 to 4, and the run() below is frame 5. The world must not have
        // reached frame `in` already.
        t.run(int(in - t.w.frame() - 1));
        e->update = [this, in, frames, curve](probe& self) {
            // Logged before the move is asked for, so the entry for frame `in` holds the old
            // position.
            xs.emplace_back(t.w.frame(), self.x);
            if (t.w.frame() == in) self.animate_move(0, 0, 100, 0, frames, curve);
        };
        t.run();
    }
    // A frame without an entry is reported as a failure, and the NaN makes the caller's comparison
    // fail as well.
    double x_in(std::int64_t frame) const {
        for (auto& [f, x] : xs)
            if (f == frame) return x;
        ADD_FAILURE() << "no update seen in frame " << frame;
        return NAN;
    }
};

struct duration_case {
    double frames;
    int ends_after;  // frames after the one that asked
};

class duration : public animation, public ::testing::WithParamInterface<duration_case> {};

// A fractional duration ends on the next whole frame, but the steps before it still divide by the
// fraction. With 3.2 frames, x is 31.25, 62.5 and 93.75 in frames 6 to 8, then exactly 100 in
// frame 9 instead of 125. Durations of 0 and -2 end after one frame; the loop is then empty, so
// nothing is divided by them.
TEST_P(duration, ends_exactly_on_the_frame_it_reaches) {
    const duration_case& c = GetParam();
    move_in_frame(5, c.frames);
    EXPECT_EQ(e->x, 0) << "the start value is set at once";
    t.run(c.ends_after + 3);
    const std::int64_t end = 5 + c.ends_after;
    for (std::int64_t f = 6; f < end; ++f) EXPECT_DOUBLE_EQ(x_in(f), 100 * double(f - 5) / c.frames) << "frame " << f;
    EXPECT_EQ(x_in(end), 100) << "the end value, exactly";
    // Over: the position is the entity's own again.
    e->x = 7;
    t.run();
    EXPECT_EQ(e->x, 7);
}

INSTANTIATE_TEST_SUITE_P(table, duration,
                         ::testing::Values(duration_case{40, 40}, duration_case{40.5, 41}, duration_case{0, 1},
                                           duration_case{1, 1}, duration_case{3.2, 4}, duration_case{-2, 1}));

TEST_F(animation, a_running_animation_overrides_the_entitys_own_moves) {
    move_in_frame(0, 10);
    // Set between frames and lost: the animation writes its value before the update runs, so frame
    // 1 sees 100 * 1 / 10 = 10.
    e->x = 55;
    t.run();
    EXPECT_DOUBLE_EQ(x_in(1), 10);
}

// The fade is asked for in the creation handler, before frame 0, so the first update already sees
// one step: 1 - 1/4 = 0.75. It reaches 0 in frame 3 and stays there in frame 4. Quarters are exact
// in binary, which permits the plain comparison.
TEST(animation_in_the_first_scene, counts_from_frame_minus_one) {
    test_world w{tween_kinds};
    std::vector<double> seen;
    w.g.on_create["mover"] = [&](probe& self) {
        self.animate_fade(1, 0, 4, rt::ease::linear);
        self.update = [&](probe& p) { seen.push_back(p.image_alpha); };
    };
    w.start(scene("first", {place("mover", 0, 0)}));
    w.run(5);
    EXPECT_EQ(seen, (std::vector<double>{0.75, 0.5, 0.25, 0, 0}));
}

TEST_F(animation, follows_its_curve) {
    move_in_frame(0, 4, rt::ease::quad_in);
    t.run(4);
    EXPECT_DOUBLE_EQ(x_in(1), 6.25);
    EXPECT_DOUBLE_EQ(x_in(2), 25);
    EXPECT_DOUBLE_EQ(x_in(3), 56.25);
    EXPECT_EQ(x_in(4), 100);
}

// The first move is halfway, at (50, 50), when it is replaced. A y of 0 afterwards shows that it
// no longer writes, and the ten further frames, past its own end, show that it does not come back.
TEST_F(animation, a_new_request_of_the_same_sort_replaces_the_running_one) {
    e->animate_move(0, 0, 100, 100, 10, rt::ease::linear);
    t.run(5);
    e->animate_move(200, 0, 300, 0, 2, rt::ease::linear);
    EXPECT_EQ(e->x, 200);
    t.run();
    EXPECT_EQ(e->x, 250);
    EXPECT_EQ(e->y, 0);
    t.run(10);
    EXPECT_EQ(e->x, 300);
    EXPECT_EQ(e->y, 0);
}

// The durations 4, 2 and 8 differ so that the three end at different times. After one frame they
// are a quarter, a half and an eighth done. After four, the move and the second scale are over
// while the fade is halfway, at 1 - 4/8 = 0.5.
TEST_F(animation, a_move_a_scale_and_a_fade_run_side_by_side) {
    e->animate_move(0, 0, 40, 80, 4, rt::ease::linear);
    e->animate_scale(1, 1, 3, 2, 2, rt::ease::linear);
    e->animate_fade(1, 0, 8, rt::ease::linear);
    EXPECT_EQ(e->image_xscale, 1);
    EXPECT_EQ(e->image_alpha, 1);
    t.run();
    EXPECT_DOUBLE_EQ(e->x, 10);
    EXPECT_DOUBLE_EQ(e->y, 20);
    EXPECT_DOUBLE_EQ(e->image_xscale, 2);
    EXPECT_DOUBLE_EQ(e->image_yscale, 1.5);
    EXPECT_DOUBLE_EQ(e->image_alpha, 0.875);
    t.run();
    EXPECT_EQ(e->image_xscale, 3);
    EXPECT_EQ(e->image_yscale, 2);
    e->animate_scale(0.5, 0.5, 1, 1, 2, rt::ease::linear);  // a new scale leaves the move and fade alone
    t.run(2);
    EXPECT_EQ(e->x, 40);
    EXPECT_EQ(e->y, 80);
    EXPECT_EQ(e->image_xscale, 1);
    EXPECT_DOUBLE_EQ(e->image_alpha, 0.5);
}

// Drives a tween by hand, without a world. Both values go through one call: the first runs from 10
// to 30 and the second from 20 to 0, so after one of four steps both are 15. The fourth call
// returns true and gives the end values exactly.
TEST(tween_value, advances_one_frame_at_a_time_and_says_when_it_ends) {
    rt::tween tw{10, 20, 30, 0, 4, 0, rt::ease::linear};
    double a = 0, b = 0;
    EXPECT_FALSE(tw.advance(a, b));
    EXPECT_DOUBLE_EQ(a, 15);
    EXPECT_DOUBLE_EQ(b, 15);
    EXPECT_FALSE(tw.advance(a, b));
    EXPECT_FALSE(tw.advance(a, b));
    EXPECT_TRUE(tw.advance(a, b));
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace zt
