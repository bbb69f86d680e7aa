#pragma once
// One-way platforms: the hero and the coin bits land on them from above and pass them from
// below and from the sides.
#include "runtime/entity.hpp"

namespace zv {

struct jumpthru final : rt::entity {
    static constexpr const char* kind_name = "jumpthru";
    static constexpr double depth_step = 64;  // pixels per unit of depth
    void on_create(rt::game& g) override;
};

}  // namespace zv
