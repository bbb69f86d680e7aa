/*
 * Runs the loop from map to level and back. The sign opens the scene for nivel, init_level
 * prepares it, and the check made as score popups expire saves the advance and returns to the map.
 * The last level leaves through oni instead. Both exits share nivel_superado, so a level ends
 * once.
 */
#include "game/flow/level.hpp"

#include <nlohmann/json.hpp>

#include "game/text_outline.hpp"
#include "game/flow/progress.hpp"
#include "game/hero/controls.hpp"
#include "game/services/adverts.hpp"
#include "game/services/achievements.hpp"
#include "runtime/canvas.hpp"

namespace zv {

std::string level_scene(int nivel) { return "room" + std::to_string(nivel); }

void level_clear_check(game& g) {
    if (g.v.nivel < last_level && !g.w.exists(*g.k.moneda1) && !g.v.nivel_superado) {
        g.v.nivel_superado = true;
        // Raised before saving, so the file names the level to play next: clearing level 3 stores
        // 4.
        ++g.v.nivel;
        progress_level_clear(g);
        g.w.goto_scene("room_mapa");
    }
}

void cartel_level::on_create(game& g) {
    image_speed = 0;
    image_index = g.v.nivel - 1;
    set_timer(0, map_delay);
    post_progress(g);
    // The level is read now rather than when it opens: the title comes with it.
    if (g.v.nivel >= first_level && g.v.nivel <= last_level)
        if (const rt::scene_data* s = g.w.find_scene(level_scene(g.v.nivel))) title = s->title;
}

void cartel_level::on_timer(game& g, int timer) {
    if (timer != 0) return;
    play_if_music(g, "snd_bg", true);
    if (g.v.nivel >= first_level && g.v.nivel <= last_level) g.w.goto_scene(level_scene(g.v.nivel));
}

void cartel_level::on_draw(const game& g, rt::canvas& cv) const {
    entity::on_draw(g, cv);
    if (title.empty() || !sprite) return;
    // Distance from origin to bottom edge, scaled: height 100, origin 40, scale 2 puts the foot
    // 120 below y.
    const double foot = y + (sprite->frame_height - sprite->origin_y) * image_yscale;
    text_outline_pequena(cv, x, foot + title_gap, 1, title, rt::white, image_alpha, rt::halign::center);
}

void cartel_level::vars(nlohmann::json& out) const { out["title"] = title; }

void map_scene_start(game& g) {
    if (g.w.sound_playing("snd_bg")) g.w.stop_sound("snd_bg");
    maybe_show_advert(g);
}

void init_level::on_create(game& g) {
    // The interface layer is 910 x 512 everywhere.
    add_touch_regions(g);
    // A restart after a death also comes through here, so points gained since the last save are
    // dropped.
    progress_level_start(g);
    g.w.create("btn_sonido", 15, 10);
    set_estado(g, g.v.vivo);
    // Left set, it would block both ways out of the new level.
    g.v.nivel_superado = false;
    preload_advert(g);
}

void init_level::on_gui_draw(const game& g, rt::canvas& cv) const {
    text_outline_pequena(cv, readout_x, readout_y, 1, std::to_string(g.v.score), rt::white, 1, rt::halign::right);
}

void oni::touch_hero(game& g, rt::entity&) {
    if (!g.v.nivel_superado && !g.w.exists(*g.k.moneda1)) {
        g.v.nivel_superado = true;
        g.w.goto_scene("room_final");
    }
}

}  // namespace zv
