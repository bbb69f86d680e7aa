#include "game/frontend/btn_final.hpp"

#include <nlohmann/json.hpp>

#include "game/text_outline.hpp"
#include "game/flow/progress.hpp"
#include "game/game.hpp"
#include "game/hero/controls.hpp"
#include "runtime/canvas.hpp"

namespace zv {

void btn_final::on_create(game&) {
    preparado = 0;
    set_timer(0, ready_delay);
}

void btn_final::on_timer(game&, int timer) {
    if (timer == 0) preparado = 1;
}

// Return or Space press the button as a tap does: the screen's one button is always the one
// highlighted.
void btn_final::on_update(game& g) {
    if (confirm_pressed(g)) on_tap(g);
}

// An early tap only stops the music: the reset must not come from a tap meant for the last
// level that lands on the ending screen.
void btn_final::on_tap(game& g) {
    g.w.stop_sound("snd_bg");
    if (preparado != 1) return;
    progress_ending_reset(g);
    g.w.goto_scene("room_menu");
}

// Faded until ready, so the player sees why the first taps do nothing.
void btn_final::on_draw(const game&, rt::canvas& cv) const {
    if (!sprite) return;
    double alpha = image_alpha * (preparado == 1 ? 1 : waiting_alpha);
    cv.sprite(*sprite, frame(), x, y, image_xscale, image_yscale, image_angle, alpha);
}

void btn_final::vars(nlohmann::json& out) const { out["preparado"] = preparado; }

void pantalla_final::on_gui_draw(const game& g, rt::canvas& cv) const {
    text_outline_pequena(cv, score_x, score_y, 1, "FINAL SCORE " + std::to_string(g.v.score), rt::white, 1,
                         rt::halign::center);
}

}  // namespace zv
