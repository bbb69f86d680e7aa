#include "game/flow/kill.hpp"

namespace zv {

void kill_hero(game& g, double effect_x, double effect_y) {
    if (g.v.estado != g.v.vivo) return;
    // The go banner's last timer sets the state back to vivo just before the restart, while the
    // hidden hero may still lie in the lava that killed it: that hero is about to be built anew,
    // and one death must stay one smoke and one sound.
    if (g.w.restart_pending()) return;
    g.w.effect(rt::effect_type::smoke, rt::effect_size::large, effect_x, effect_y, rt::white, rt::effect_layer::below);
    if (rt::entity* h = g.w.first(*g.k.heroe)) {
        // The dying animation starts from whatever frame number the hero was showing.
        h->set_sprite(&g.w.sprite("spr_heroe_muriendo"));
        h->image_speed = 1;
    }
    set_estado(g, g.v.muriendo);
    play_if_music(g, "snd_muerte");
}

}  // namespace zv
