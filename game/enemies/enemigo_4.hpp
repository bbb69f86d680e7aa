#pragma once
// A bee that never comes to rest: each landing lifts it until it is 4 pixels clear of the floor,
// and it falls again. It goes at a speed of its own, hs, at creation and at every new direction
// a punto_de_control_4 gives it.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_4 final : walker {
    static constexpr const char* kind_name = "enemigo_4";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    double hs = 0;  // its speed magnitude, drawn once at creation

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
    void vars(nlohmann::json& out) const override;
};

}  // namespace zv
