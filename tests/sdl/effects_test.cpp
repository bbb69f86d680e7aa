// The particle effects, watched through a recording canvas over their whole lives.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/canvas.hpp"
#include "runtime/effects.hpp"

namespace {

using rt::effect_layer;
using rt::effect_size;
using rt::effect_type;

// Spawns particle effects and draws them on a canvas that records calls, then judges them by the
// recorded discs: how far they reach, in what colour, on which layer and in which blend mode.
// watch() follows one effect from spawn to its end and sums up what it saw, and the first test
// checks that summary for every mix of type, size and layer. The remaining tests look at single
// moments, such as the count just after spawning or the mean height after 30 frames. Seeds make
// the particles repeatable.
constexpr effect_type all_types[] = {effect_type::smoke, effect_type::explosion, effect_type::firework};
constexpr effect_size all_sizes[] = {effect_size::small, effect_size::medium, effect_size::large};
constexpr effect_layer all_layers[] = {effect_layer::below, effect_layer::above};
constexpr int longest_life = 60;  // frames

// The tests scale this to get their limits: a medium effect must spread wider than 19.2 pixels
// (0.6 x 32) but less than 57.6 (1.8 x 32).
double nominal_reach(effect_size s) { return s == effect_size::small ? 16 : s == effect_size::medium ? 32 : 64; }

std::string label(effect_type t, effect_size s, effect_layer l) {
    return std::string(rt::effect_type_name(t)) + " " + std::string(rt::effect_size_name(s)) + " " +
           std::string(rt::effect_layer_name(l));
}

// Flags that start true are and-ed frame by frame, so one bad frame leaves them false for good;
// the others start low and only rise.
struct life_seen {
    int frames_drawn = 0;          // frames with anything on the effect's layer
    bool asked_colour = false;     // some disc is centred or rimmed in the asked colour
    bool other_layer_empty = true;
    double widest = 0;             // farthest disc edge sideways from the spawn point
    double highest = 0;            // farthest disc edge above it
    std::size_t most_circles = 0;
    bool blend_left_normal = true;
    bool used_only_primitives = true;
};

// The fixed seed gives the same particles on each run, so a spread close to a limit cannot pass
// one time and fail the next.
life_seen watch(effect_type t, effect_size s, effect_layer l, rt::color c) {
    constexpr double x = 455, y = 256;
    rt::effects fx(99);
    fx.spawn(t, s, x, y, c, l);
    life_seen seen;
    auto other = l == effect_layer::below ? effect_layer::above : effect_layer::below;
    // Draws before advancing, so the frame just after spawning counts too, and stops as soon as no
    // particles are left. The bound keeps an effect that never ends from hanging the test.
    for (int f = 0; f <= longest_life && fx.size() > 0; ++f) {
        // Fresh canvases each frame, so the calls and the blend mode seen below belong to this
        // frame alone.
        rt::recording_canvas cv, elsewhere;
        fx.draw(cv, l);
        // The other layer must record nothing at all, not even a change of blend mode.
        fx.draw(elsewhere, other);
        seen.other_layer_empty = seen.other_layer_empty && elsewhere.calls.empty();
        auto circles = cv.only<rt::recording_canvas::circle_call>();
        seen.frames_drawn += !circles.empty();
        seen.most_circles = std::max(seen.most_circles, circles.size());
        for (const auto& k : circles) {
            seen.asked_colour = seen.asked_colour || k.centre == c || k.rim == c;
            // Measured to the disc's edge: a centre 20 pixels to the left with a radius of 6
            // counts as 26.
            seen.widest = std::max(seen.widest, std::abs(k.x - x) + k.radius);
            // y grows downwards, so a disc at 246 with radius 4 reaches 14 above the spawn point
            // at 256. Discs wholly below it give negative values and change nothing.
            seen.highest = std::max(seen.highest, y - k.y + k.radius);
        }
        // A mode left on add would carry over to whatever is drawn on the canvas next.
        seen.blend_left_normal = seen.blend_left_normal && cv.blend == rt::blend_mode::normal;
        for (const auto& call : cv.calls)
            seen.used_only_primitives = seen.used_only_primitives &&
                                        (std::holds_alternative<rt::recording_canvas::circle_call>(call) ||
                                         std::holds_alternative<rt::recording_canvas::blend_call>(call));
        fx.advance();
    }
    // The loop also ends at its frame limit, so this tells an effect that died out from one that
    // was cut off.
    EXPECT_EQ(fx.size(), 0u) << "still alive after " << longest_life << " frames";
    return seen;
}

TEST(effects, every_kind_draws_in_its_colour_on_its_layer_and_dies_out) {
    // Three different channel values, so swapped channels would not pass for the asked colour.
    const rt::color colour{0x12, 0xab, 0x34};
    for (auto t : all_types)
        for (auto s : all_sizes)
            for (auto l : all_layers) {
                SCOPED_TRACE(label(t, s, l));
                auto seen = watch(t, s, l, colour);
                EXPECT_GE(seen.frames_drawn, 6);
                EXPECT_TRUE(seen.asked_colour);
                EXPECT_TRUE(seen.other_layer_empty);
                EXPECT_TRUE(seen.blend_left_normal);
                EXPECT_TRUE(seen.used_only_primitives);
                // Spread follows the size: about 16, 32 or 64 pixels; smoke may drift further up.
                EXPECT_GT(seen.widest, 0.6 * nominal_reach(s));
                EXPECT_LT(seen.widest, 1.8 * nominal_reach(s));
                // For small smoke the limit upwards is 48 pixels, against 28.8 for the other small
                // effects.
                EXPECT_LT(seen.highest, (t == effect_type::smoke ? 3.0 : 1.8) * nominal_reach(s));
            }
}

TEST(effects, bigger_sizes_have_more_particles) {
    for (auto t : all_types) {
        SCOPED_TRACE(rt::effect_type_name(t));
        std::vector<std::size_t> counts;
        for (auto s : all_sizes) {
            rt::effects fx;
            fx.spawn(t, s, 0, 0, rt::white, effect_layer::above);
            // Counted before any advance, so no particle has had time to die.
            counts.push_back(fx.size());
        }
        EXPECT_LT(counts[0], counts[1]);
        EXPECT_LT(counts[1], counts[2]);
    }
}

TEST(effects, glowing_kinds_draw_additively_and_smoke_does_not) {
    struct row {
        effect_type t;
        bool additive;
    };
    for (auto [t, additive] : {row{effect_type::explosion, true}, row{effect_type::firework, true},
                               row{effect_type::smoke, false}}) {
        SCOPED_TRACE(rt::effect_type_name(t));
        rt::effects fx;
        fx.spawn(t, effect_size::medium, 100, 100, rt::white, effect_layer::above);
        fx.advance();
        rt::recording_canvas cv;
        fx.draw(cv, effect_layer::above);
        auto circles = cv.only<rt::recording_canvas::circle_call>();
        // One added disc is enough for the glowing kinds, while a single one makes smoke fail.
        bool any_add = std::any_of(circles.begin(), circles.end(),
                                   [](const auto& c) { return c.mode == rt::blend_mode::add; });
        EXPECT_EQ(any_add, additive);
    }
}

TEST(effects, smoke_rises_and_fireworks_sink) {
    auto mean_y = [](const rt::effects& fx) {
        rt::recording_canvas cv;
        fx.draw(cv, effect_layer::above);
        auto circles = cv.only<rt::recording_canvas::circle_call>();
        double sum = 0;
        for (const auto& c : circles) sum += c.y;
        // With no discs the mean is given as 0, which avoids dividing by zero.
        return circles.empty() ? 0.0 : sum / double(circles.size());
    };
    rt::effects smoke, firework;
    smoke.spawn(effect_type::smoke, effect_size::medium, 200, 200, rt::white, effect_layer::above);
    firework.spawn(effect_type::firework, effect_size::medium, 200, 200, rt::white, effect_layer::above);
    for (int i = 0; i < 30; ++i) {
        smoke.advance();
        firework.advance();
    }
    // Both start at y 200, and smaller is higher: smoke must have climbed over 10 pixels on
    // average, and the firework dropped by more than 1.
    EXPECT_LT(mean_y(smoke), 190);
    EXPECT_GT(mean_y(firework), 201);
}

TEST(effects, same_seed_same_particles_and_clear_empties) {
    auto run = [](std::uint64_t seed) {
        rt::effects fx(seed);
        fx.spawn(effect_type::explosion, effect_size::large, 50, 60, rt::white, effect_layer::below);
        // A few steps let differences in speed show in the positions, besides any in the starting
        // places.
        for (int i = 0; i < 5; ++i) fx.advance();
        rt::recording_canvas cv;
        fx.draw(cv, effect_layer::below);
        std::vector<double> xs;
        for (const auto& c : cv.only<rt::recording_canvas::circle_call>()) xs.push_back(c.x);
        return xs;
    };
    // Compares the doubles exactly, so the number of discs and their drawing order must repeat as
    // well.
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
    rt::effects fx;
    fx.spawn(effect_type::smoke, effect_size::small, 0, 0, rt::white, effect_layer::below);
    fx.clear();
    EXPECT_EQ(fx.size(), 0u);
}

TEST(effects, names) {
    EXPECT_EQ(rt::effect_type_name(effect_type::smoke), "smoke");
    EXPECT_EQ(rt::effect_type_name(effect_type::explosion), "explosion");
    EXPECT_EQ(rt::effect_type_name(effect_type::firework), "firework");
    EXPECT_EQ(rt::effect_size_name(effect_size::small), "small");
    EXPECT_EQ(rt::effect_size_name(effect_size::medium), "medium");
    EXPECT_EQ(rt::effect_size_name(effect_size::large), "large");
    EXPECT_EQ(rt::effect_layer_name(effect_layer::below), "below");
    EXPECT_EQ(rt::effect_layer_name(effect_layer::above), "above");
}

}  // namespace
