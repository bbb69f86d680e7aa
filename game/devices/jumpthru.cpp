#include "game/devices/jumpthru.hpp"

namespace zv {

// Further right or further down is drawn on top, so overlapping plank ends stack neatly.
void jumpthru::on_create(rt::game&) { depth = -(x / depth_step) - (y / depth_step); }

}  // namespace zv
