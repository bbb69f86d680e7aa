#pragma once
// Which kinds kill the hero at a touch: every kind of the table of lethal contacts, and the
// lightning barrier (lethal while charged), as far as the game registers them yet.
#include <vector>

#include "runtime/kind.hpp"

namespace route {

// By kind index.
std::vector<bool> lethal_kinds(const rt::kind_registry& kinds);

}  // namespace route
