// The fixed 60 steps a second: the clock's arithmetic on made-up readings, then the platform's
// loop on the real clock, which must sleep rather than spin.
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/platform.hpp"
#include "runtime/sdl/step_clock.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

using rt::sdl::step_clock;

// A clock of 600 ticks a second: one step is exactly 10 ticks.
TEST(step_clock, steps_due_for_clock_readings) {
    struct reading {
        std::uint64_t now;
        int steps;
        std::uint64_t wait;  // ticks until the next step afterwards
    };
    struct row {
        std::string name;
        std::vector<reading> readings;
    };
    // In the stall row, 57 ticks pass, which is five whole steps and 7 ticks over. Four steps run,
    // the fifth is dropped, and the 7 ticks stay, so the next step is due in 3. In the backwards
    // row, the reading of 900 must not become the new base: 1010 is still measured from 1000 and
    // gives one step, not a burst.
    const std::vector<row> rows{
        {"the first step is due at once", {{1000, 1, 10}, {1000, 0, 10}}},
        {"one step per 10 ticks, the rest carried", {{1000, 1, 10}, {1005, 0, 5}, {1010, 1, 10}, {1035, 2, 5}, {1040, 1, 10}}},
        {"a slow frame catches up", {{1000, 1, 10}, {1030, 3, 10}}},
        {"a stall runs at most four steps and forgets the rest", {{1000, 1, 10}, {1057, 4, 3}, {1060, 1, 10}}},
        {"a very long stall too", {{1000, 1, 10}, {1'000'000'000, 4, 10}, {1'000'000'010, 1, 10}}},
        {"a clock going backwards adds nothing", {{1000, 1, 10}, {900, 0, 10}, {1010, 1, 10}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        step_clock c(600);
        // Starting from the first reading itself makes one step due with no time passed.
        c.reset(r.readings.front().now);
        for (const auto& x : r.readings) {
            EXPECT_EQ(c.take(x.now), x.steps) << "at " << x.now;
            EXPECT_EQ(c.ticks_until_due(x.now), x.wait) << "at " << x.now;
        }
    }
}

// A minute is 60,000 ticks, so 3600 steps, plus the one due at once. A step rounded to 17 ticks
// would give only about 3529, so the fraction has to be carried.
TEST(step_clock, no_drift_when_steps_are_not_whole_ticks) {
    step_clock c(1000);  // a step is 16.67 ticks
    c.reset(0);
    int steps = c.take(0);
    for (std::uint64_t t = 1; t <= 60'000; ++t) steps += c.take(t);
    EXPECT_EQ(steps, 1 + 3600) << "one minute";
}

// The wait must round up: after 16 of 16.67 ticks a step is not yet due and take would return 0.
// Exactly 1 each time also rules out sleeping past a second step.
TEST(step_clock, ticks_until_due_never_wakes_early) {
    step_clock c(1000);
    c.reset(0);
    c.take(0);
    std::uint64_t now = 0;
    for (int i = 0; i < 200; ++i) {
        now += c.ticks_until_due(now);
        EXPECT_EQ(c.take(now), 1) << "after step " << i;
    }
}

class loop : public testing::Test {
protected:
    sdl_test::scratch_data data;
};

TEST_F(loop, runs_sixty_steps_a_second_asleep) {
    rt::sdl::platform p(data.options(true), data.sprites());
    auto wall0 = std::chrono::steady_clock::now();
    auto cpu0 = std::clock();
    int steps = 0;
    while (std::chrono::steady_clock::now() - wall0 < std::chrono::milliseconds(500)) steps += p.due_steps();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    // Half a second is about 30 steps and the first comes at once, so the margin of 3 covers that
    // and timer jitter.
    EXPECT_NEAR(steps, wall * 60, 3);
    EXPECT_LT(cpu, 0.25 * wall) << "the loop spins instead of sleeping";
}

TEST_F(loop, focus_lost_pauses_and_focus_back_brings_no_burst) {
    rt::sdl::platform p(data.options(false), data.sprites());
    auto window_event = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
        sdl_test::poll_all(p);
    };
    EXPECT_FALSE(p.paused());
    // Uses up the step due at the start, so the counts below come from the pause alone.
    EXPECT_EQ(p.due_steps(), 1);
    window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(p.paused());
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.due_steps(), 0);
    // Six calls in 90 ms means about 15 ms each, a little under one step.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(90)) << "paused, it sleeps";
    window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(p.paused());
    // The pause lasted over five steps' worth of time, so a single step shows that the clock was
    // restarted.
    EXPECT_EQ(p.due_steps(), 1) << "no catching up on the time away";
    window_event(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(p.paused());
    window_event(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(p.paused());
}

TEST_F(loop, a_paused_game_can_still_be_closed) {
    rt::sdl::platform p(data.options(false), data.sprites());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    sdl_test::poll_all(p);
    ASSERT_TRUE(p.paused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto got = sdl_test::poll_all(p);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, rt::input_event::type::quit);
    // Quitting has to end the pause by itself, as focus never comes back here.
    EXPECT_FALSE(p.paused()) << "the frame that handles the quit would never run";
    EXPECT_GE(p.due_steps(), 1);
}

}  // namespace
