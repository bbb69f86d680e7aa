#pragma once
// A beetle that can choose while it falls, and whose jumps can double its speed (at most 4),
// which it keeps after the landing. Steered by punto_de_control_6.
#include "game/enemies/walker.hpp"

namespace zv {

struct enemigo_6 final : walker {
    static constexpr const char* kind_name = "enemigo_6";
    static constexpr const walker_variant& row = walker_variant_of(kind_name);

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_control_point(rt::game& g, rt::entity& marker);
};

}  // namespace zv
