/*
 * Handles the two things that befall a coin, a monster's theft and the hero's pickup. steal_coin
 * marks the coin and arms timer 0, whose handler shrinks it and shows the penalty. The coin stays
 * in play throughout, and a pickup reads the mark to choose between 1000 and 500.
 */
#include "game/coins/moneda1.hpp"

#include <nlohmann/json.hpp>

#include "game/coins/coin_bit.hpp"
#include "game/coins/popups.hpp"
#include "game/game.hpp"

namespace zv {

void moneda1::on_create(game& g) {
    image_speed = 0;
    image_index = g.w.rng().whole(faces - 1);
    tocando = 0;
}

// Taken in the first frame of overlap, whatever the play state.
void moneda1::touch_hit_box(game& g, mascara_heroe_enemigos&) {
    play_if_music(g, "snd_recoger_moneda");
    // Must precede the creation of puntos_subiendo, which adds puntos to the score as it is
    // created.
    g.v.puntos = tocando == 1 ? stolen_value : value;
    for (int i = 0; i < bits_per_pickup; ++i) {
        double a = g.w.rng().range(-bit_spread, bit_spread);
        double b = g.w.rng().range(-bit_spread, bit_spread);
        g.w.create<coin>(x + a, y + b);
    }
    g.w.create<puntos_subiendo>(x, y - popup_rise);
    g.w.destroy(*this);
}

void moneda1::on_timer(game& g, int timer) {
    if (timer != 0) return;
    // The growth has just ended at 1.5; the coin jumps to 1.25 and shrinks to stay at 0.75.
    animate_scale(1.25, 1.25, 0.75, 0.75, shrink_frames, rt::ease::back_in_out);
    // Only shows the loss; the score itself is not lowered, the later pickup just pays less.
    g.w.create<puntos_monstruos_subiendo>(x, y - popup_rise);
}

void moneda1::vars(nlohmann::json& out) const { out["tocando"] = tocando; }

void steal_coin(game& g, moneda1& c) {
    // Without this, a further touch would restart the growth and put the timer off again.
    if (c.tocando != 0) return;
    g.w.effect(rt::effect_type::firework, rt::effect_size::small, c.x, c.y - 12, rt::color{0xFF, 0, 0},
               rt::effect_layer::below);
    play_if_music(g, "snd_mostruo_coge_moneda");
    c.tocando = 1;
    c.animate_scale(1, 1, 1.5, 1.5, moneda1::steal_delay, rt::ease::back_in_out);
    c.set_timer(0, moneda1::steal_delay);
}

}  // namespace zv
