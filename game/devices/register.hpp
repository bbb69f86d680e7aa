#pragma once
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace zv {

// The lever and the barriers, the teleporters, the floating box, the star squares and the
// levels' backdrop pieces. (The one-way platforms are registered with the terrain.)
void register_device_kinds(rt::kind_registry& r);
// The scene start code of single levels.
void register_device_scenes(rt::world& w);

}  // namespace zv
