#pragma once
// Rules shared by several kinds.
#include <cmath>

namespace zv {

// How many single-pixel steps a loop makes for a fractional speed. One rule for every such
// loop (the hero's vertical move, the walkers' pixel loop): round to the nearest whole number,
// halves away from zero. A single jump from flat ground then rises 147 pixels.
inline int pixel_steps(double speed) { return static_cast<int>(std::lround(std::fabs(speed))); }

}  // namespace zv
