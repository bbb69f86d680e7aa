#pragma once
// A little turtle, slower than the hen and otherwise the same.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_tortuguita final : walker {
    static constexpr const char* kind_name = "enemigo_tortuguita";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
