#pragma once
// A zombie that walks at its height through walls and over gaps, turned by every
// punto_de_control_2 it meets.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_zombie final : walker {
    static constexpr const char* kind_name = "enemigo_zombie";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
