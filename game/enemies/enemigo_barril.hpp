#pragma once
// A barrel: made by timer_barriles, it rolls off to the right, bounces back from the scene's side
// edges (it tests no wall), turns at a punto_de_control_2 and ends at the first touch of a
// punto_de_control_barril_destroy. Barrels that never reach one pile up.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_barril final : walker {
    static constexpr const char* kind_name = "enemigo_barril";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
    void at_destroy_marker(rt::game& g, rt::entity& marker);
};

}  // namespace zv
