#pragma once
// The lever and the lightning barriers it switches off for good. The barrier is charged only
// on the frames of its animation above 56, so its sprite must reach beyond them.
#include "runtime/entity.hpp"

namespace zv {

struct palanca1 final : rt::entity {
    static constexpr const char* kind_name = "palanca1";
    static constexpr rt::color blast_colour{0xFF, 0x80, 0x00};
    // Fixed scene points, wherever the lever stands, in the order they go off.
    static constexpr double blasts[4][2] = {{624, 176}, {624, 16}, {752, 16}, {752, 176}};

    int encendido = 0;  // 1 once pulled; never set back while the lever lives

    void on_create(rt::game& g) override;
    // In every play state: the lever does not look at estado.
    void touch_hero(rt::game& g, rt::entity& hero);
    void vars(nlohmann::json& out) const override;
};

struct enemigo_rayo final : rt::entity {
    static constexpr const char* kind_name = "enemigo_rayo";
    static constexpr double last_harmless_frame = 56;

    bool charged() const { return image_index > last_harmless_frame; }
    // Kills through the kill routine, which spares a hero not in play. Coins are never touched.
    void touch_hit_box(rt::game& g, rt::entity& hit_box);
};

}  // namespace zv
