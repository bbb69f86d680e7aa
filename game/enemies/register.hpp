#pragma once
#include "runtime/kind.hpp"

namespace zv {

// The monsters, the hazards and the markers that steer them.
void register_enemy_kinds(rt::kind_registry& r);

}  // namespace zv
