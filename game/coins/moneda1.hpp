#pragma once
// The coin: worth 1000, or 500 once a monster has touched it.
#include "runtime/entity.hpp"

namespace zv {

struct mascara_heroe_enemigos;

struct moneda1 final : rt::entity {
    static constexpr const char* kind_name = "moneda1";

    static constexpr int value = 1000;
    static constexpr int stolen_value = 500;
    static constexpr int faces = 8;            // still faces 0 to 7 chosen at random
    static constexpr int bits_per_pickup = 6;
    static constexpr double bit_spread = 10;   // pixels, either way in x and y
    static constexpr double popup_rise = 50;   // pixels above the coin where its popup appears
    static constexpr int steal_delay = 30;     // frames of growth before the shrink
    static constexpr int shrink_frames = 12;

    int tocando = 0;  // 1 from a monster's first touch on

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void touch_hit_box(rt::game& g, mascara_heroe_enemigos& hit_box);
    void vars(nlohmann::json& out) const override;
};

// What a coin-stealing monster's touch does to a coin: only the first touch counts.
void steal_coin(rt::game& g, moneda1& coin);
// The contact handler of every coin-stealing kind.
inline void steal_touched_coin(rt::entity&, rt::game& g, rt::entity& coin) {
    steal_coin(g, static_cast<moneda1&>(coin));
}

}  // namespace zv
