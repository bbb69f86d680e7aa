#pragma once
// The simplest walker: it keeps its height and moves by its built-in speed alone, with no update
// of its own, reversing in every frame it touches a punto_de_control_7 (twice, keeping its
// direction, in a frame it touches two).
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_7 final : walker {
    static constexpr const char* kind_name = "enemigo_7";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
