#pragma once
// Kinds with no code of their own: terrain, markers, icons. They differ only in name, sprite
// and what other kinds do with them.
#include "runtime/entity.hpp"

namespace zv {

struct plain final : rt::entity {};

}  // namespace zv
