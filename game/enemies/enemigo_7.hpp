#pragma once
// The simplest walker: it keeps its height and moves by its built-in speed alone, reversing on
// every frame it touches a punto_de_control_7.
#include "runtime/entity.hpp"

namespace zv {

struct enemigo_7 final : rt::entity {
    static constexpr const char* kind_name = "enemigo_7";
    static constexpr double walk_speed = 2.5;  // pixels per frame

    void on_create(rt::game& g) override;
    void reverse(rt::game& g, rt::entity& marker);
};

}  // namespace zv
