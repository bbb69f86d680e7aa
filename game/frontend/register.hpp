#pragma once
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace zv {

// The title menu, the instructions and the ending: their kinds and scene code.
void register_frontend_kinds(rt::kind_registry& r);
void register_frontend_scenes(rt::world& w);

}  // namespace zv
