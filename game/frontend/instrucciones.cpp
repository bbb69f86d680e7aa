#include "game/frontend/instrucciones.hpp"

#include "game/text_outline.hpp"
#include "game/hero/controls.hpp"
#include "runtime/canvas.hpp"

namespace zv {

namespace {
// The click sounds whatever the sound setting: a player who switched sound off still hears
// that the tap was taken.
void next_screen(game& g) {
    g.w.play_sound("snd_click");
    g.w.goto_next_scene();
}
}  // namespace

void instrucciones::on_update(game& g) {
    if (pad_pressed(g, rt::pad_button::a) || pad_pressed(g, rt::pad_button::b)) next_screen(g);
}

void instrucciones::on_any_tap(game& g) { next_screen(g); }

// The screens say "tap"; a player holding a pad is told its button too.
void instrucciones::on_gui_draw(const game& g, rt::canvas& cv) const {
    if (g.v.gamepad_device == -1) return;
    text_outline_pequena(cv, hint_x, hint_y, 1, "OR PRESS A", rt::white, 1, rt::halign::left);
}

// Music left over from an earlier run through the game must not play over the instructions.
void instrucciones_scene_start(game& g) {
    if (g.w.sound_playing("snd_bg")) g.w.stop_sound("snd_bg");
}

}  // namespace zv
