#pragma once
// The fixed 60 steps a second of the simulation, counted against any clock. Kept apart from SDL
// so that the pacing rules can be checked with made-up clock readings.
#include <cstdint>

namespace rt::sdl {

class step_clock final {
public:
    static constexpr int steps_per_second = 60;
    // After a stall (a debugger, a dragged window) the game runs at most this many steps in one
    // frame and forgets the rest, so a slow machine never falls further and further behind.
    static constexpr int max_steps = 4;

    explicit step_clock(std::uint64_t ticks_per_second);

    // Starts over at `now` with one step due at once: the first frame, or the first after the
    // window comes back, runs without waiting and without a burst of catch-up steps.
    void reset(std::uint64_t now);
    // How many steps are due at `now` (0 .. max_steps); they count as run.
    int take(std::uint64_t now);
    // Ticks from `now` until the next step is due (0 when one already is).
    std::uint64_t ticks_until_due(std::uint64_t now) const;
    std::uint64_t ticks_per_second() const { return freq_; }

private:
    // Time is kept in ticks times steps_per_second, so that a step is exactly `freq_` units and
    // no rounding drifts however long the game runs.
    std::uint64_t freq_;
    std::uint64_t last_ = 0;
    std::uint64_t acc_ = 0;
};

}  // namespace rt::sdl
