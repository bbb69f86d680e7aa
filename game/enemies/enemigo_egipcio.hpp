#pragma once
// A mummy that walks at its height through walls and over gaps; only a punto_de_control_2,
// reached while it stands, turns it.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_egipcio final : walker {
    static constexpr const char* kind_name = "enemigo_egipcio";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
