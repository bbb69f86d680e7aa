#pragma once
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace zv {

// Every kind of the game, by the names that scene files use.
void register_kinds(rt::kind_registry& r);
// Scene start code, by scene name.
void register_scene_code(rt::world& w);

}  // namespace zv
