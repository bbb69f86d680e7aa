#include "game/frontend/instrucciones.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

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

void instrucciones::set_value(game& g, std::string_view name, const rt::property& value) {
    if (name != "pantalla") return;
    pantalla = std::clamp(static_cast<int>(std::get<double>(value)), 1, static_cast<int>(phone_pictures.size()));
    const auto& pictures = g.launch.platform == platform_kind::other ? desktop_pictures : phone_pictures;
    set_sprite(&g.w.sprite(pictures[pantalla - 1]));
}

// Return or Space do what the pad's face buttons do; a key and a button in one frame are one step.
void instrucciones::on_update(game& g) {
    if (pad_pressed(g, rt::pad_button::a) || pad_pressed(g, rt::pad_button::b) || confirm_pressed(g))
        next_screen(g);
}

void instrucciones::on_any_tap(game& g) { next_screen(g); }

// The screens say "tap" (and Enter); a player holding a pad is told its button too.
void instrucciones::on_gui_draw(const game& g, rt::canvas& cv) const {
    if (g.v.gamepad_device == -1) return;
    double x = g.launch.platform == platform_kind::other ? desktop_hint_x : phone_hint_x;
    text_outline_pequena(cv, x, hint_y, 1, "OR PRESS A", rt::white, 1, rt::halign::left);
}

void instrucciones::vars(nlohmann::json& out) const { out["pantalla"] = pantalla; }

// Music left over from an earlier run through the game must not play over the instructions.
void instrucciones_scene_start(game& g) {
    if (g.w.sound_playing("snd_bg")) g.w.stop_sound("snd_bg");
}

}  // namespace zv
