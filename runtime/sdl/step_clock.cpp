#include "runtime/sdl/step_clock.hpp"

#include <algorithm>

namespace rt::sdl {

namespace {
// A frame that took longer than this counts as this long: beyond it the catch-up cap drops the
// time anyway, and the clamp keeps the arithmetic far from overflow after a long suspend.
constexpr std::uint64_t longest_frame_divisor = 4;  // a quarter of a second
}  // namespace

step_clock::step_clock(std::uint64_t ticks_per_second) : freq_(std::max<std::uint64_t>(ticks_per_second, 1)) {}

void step_clock::reset(std::uint64_t now) {
    last_ = now;
    acc_ = freq_;
}

int step_clock::take(std::uint64_t now) {
    // A clock that goes backwards (it should not, but some virtual machines do) adds nothing.
    std::uint64_t elapsed = now > last_ ? now - last_ : 0;
    last_ = std::max(now, last_);
    elapsed = std::min(elapsed, freq_ / longest_frame_divisor);
    acc_ += elapsed * steps_per_second;
    auto due = acc_ / freq_;
    if (due > static_cast<std::uint64_t>(max_steps)) {
        // Keep only the phase within the current step.
        acc_ %= freq_;
        return max_steps;
    }
    acc_ -= due * freq_;
    return static_cast<int>(due);
}

std::uint64_t step_clock::ticks_until_due(std::uint64_t now) const {
    std::uint64_t elapsed = now > last_ ? now - last_ : 0;
    std::uint64_t have = acc_ + std::min(elapsed, freq_ / longest_frame_divisor) * steps_per_second;
    if (have >= freq_) return 0;
    // Round up, so that a sleep of this length never wakes just before the step is due.
    return (freq_ - have + steps_per_second - 1) / steps_per_second;
}

}  // namespace rt::sdl
