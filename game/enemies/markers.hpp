#pragma once
// Markers: placed by the level data to steer monsters and the floating box. They have no code
// of their own; a designer sees them in the editor, a player does not.
#include "runtime/entity.hpp"

namespace zv {

struct marker final : rt::entity {
    void on_create(rt::game&) override { visible = false; }
};

}  // namespace zv
