#include "game/frontend/btn_sonido.hpp"

#include "game/flow/progress.hpp"
#include "game/game.hpp"

namespace zv {

void btn_sonido::on_create(game& g) {
    if (g.v.gamepad_device != -1) visible = false;
    image_index = g.v.musica == 1 ? 0 : 1;
    image_speed = 0;
}

// The tap decides by the frame shown, and plays no click.
void btn_sonido::on_tap(game& g) {
    if (frame() == 0) {
        image_index = 1;
        g.v.musica = 0;
    } else {
        image_index = 0;
        g.v.musica = 1;
    }
    progress_sound_toggle(g);
    if (g.v.musica == 0) g.w.stop_sound("snd_bg");
    else g.w.play_sound("snd_bg", true);
}

}  // namespace zv
