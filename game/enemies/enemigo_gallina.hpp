#pragma once
// A hen: it falls by the built-in motion alone and rests as soon as a floor is 3 pixels below.
// No wall or edge turns it, only a punto_de_control_2.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_gallina final : walker {
    static constexpr const char* kind_name = "enemigo_gallina";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
