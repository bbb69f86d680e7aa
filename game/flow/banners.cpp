/*
 * Hides the dead hero under smoke, then hands over from one banner to the next by timers, ending
 * in a scene restart about 190 frames later (60 + 90 + 40).
 */
#include "game/flow/banners.hpp"

#include "game/game.hpp"

namespace zv {

void ready::on_create(game& g) {
    if (rt::entity* h = g.w.first(*g.k.heroe)) {
        g.w.effect(rt::effect_type::smoke, rt::effect_size::large, h->x, h->y, rt::white, rt::effect_layer::below);
        play_if_music(g, "snd_ready");
        h->visible = false;
    } else {
        play_if_music(g, "snd_ready");
    }
    set_timer(0, rest);
}

void ready::on_timer(game& g, int timer) {
    if (timer == 0) {
        animate_move(rest_x, line_y, leave_x, line_y, slide, rt::ease::cubic_in);
        g.w.create<go>(enter_x, line_y);
        set_timer(1, static_cast<int>(slide));
    } else if (timer == 1) {
        g.w.destroy(*this);
    }
}

void go::on_create(game&) {
    animate_move(enter_x, line_y, rest_x, line_y, slide, rt::ease::cubic_in);
    // Counted from creation, so the 40-frame slide in is included: the banner stands still for
    // about 50 frames.
    set_timer(0, rest);
    set_timer(2, rest);
}

void go::on_timer(game& g, int timer) {
    if (timer == 0) {
        animate_move(rest_x, line_y, leave_x, line_y, slide, rt::ease::sine_out);
        set_timer(1, static_cast<int>(slide));
    } else if (timer == 2) {
        play_if_music(g, "snd_go");
    } else if (timer == 1) {
        // From here kill_hero relies on restart_pending() alone to ignore the old hero.
        set_estado(g, g.v.vivo);
        g.w.restart_scene();
    }
}

}  // namespace zv
