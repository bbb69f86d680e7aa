#include "game/flow/vars.hpp"

#include "game/flow/progress.hpp"
#include "game/game.hpp"
#include "game/services/calls.hpp"

namespace zv {

void vars::on_create(game& g) {
    // Each frame is drawn straight to the screen; there is no full-scene buffer to switch off.
    if (g.launch.platform == platform_kind::android) {
        keep_awake(g);
        ads_init(g);
        ads_init_interstitial(g);
    }
    // The animation service runs with the world; nothing to start.
    g.w.rng().reseed(g.launch.seed.value_or(1));

    g.v.set_play_states();
    set_estado(g, g.v.vivo);
    g.v.gamepad_device = -1;
    // A desktop player is taken to play by keys until a touch or the mouse says otherwise.
    g.v.touch_pads_shown = g.launch.platform != platform_kind::other;
    g.v.kuki = "robots.ini";
    progress_startup(g);
    g.v.colores = {rt::color{0x00, 0xFF, 0xFF}, rt::color{0xFF, 0x00, 0xFF}, rt::color{0x00, 0xFF, 0x00},
                   rt::color{0xFF, 0xA0, 0x40}, rt::color{0xFF, 0x00, 0x00}, rt::color{0xFF, 0xFF, 0xFF},
                   rt::color{0xFF, 0xFF, 0x00}};

    std::string first = g.v.nivel > 1 ? "room_menu" : "room_instrucciones_1";
    g.w.goto_scene(g.launch.first_scene.value_or(first));
}

void vars::on_update(game& g) {
    // A pad plugged in or out (those present at launch included) brings a fresh scan, in the
    // same frame: pads present at launch are announced in frame 0, and the first visible scene
    // is built at its end, so the menu's buttons already see the pad.
    if (g.w.in().pads_changed()) scan_gamepads(g);
}

void vars::on_timer(game& g, int timer) {
    if (timer == 0) scan_gamepads(g);
}

void vars::scan_gamepads(game& g) {
    g.v.gamepad_device = -1;
    // A desktop player is taken to play by keys until a touch or the mouse says otherwise.
    g.v.touch_pads_shown = g.launch.platform != platform_kind::other;
    int slots = g.w.in().pad_count();
    for (int i = 0; i < slots; ++i)
        if (g.w.in().pad_connected(i)) g.v.gamepad_device = i;
}

}  // namespace zv
