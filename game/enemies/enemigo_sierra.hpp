#pragma once
// A floor saw: it runs along floors and falls off them, turns at the scene's side edges and at
// a punto_de_control_2, but never at a wall; it does not wrap, so it falls below the scene for ever.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_sierra final : walker {
    static constexpr const char* kind_name = "enemigo_sierra";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
