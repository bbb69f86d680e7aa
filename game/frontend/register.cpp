#include "game/frontend/register.hpp"

#include "game/frontend/btn_final.hpp"
#include "game/frontend/btn_sonido.hpp"
#include "game/frontend/instrucciones.hpp"
#include "game/frontend/menu_buttons.hpp"
#include "game/plain.hpp"

namespace zv {

namespace {
constexpr double icon_depth = -100;     // buttons over everything else of their scene
constexpr double picture_depth = 0;     // the title logo
constexpr double screen_depth = 1000;   // full-screen pictures, under everything
}  // namespace

void register_frontend_kinds(rt::kind_registry& r) {
    // title menu
    r.add<plain>("titulo").sprite("spr_titulo").depth(picture_depth);
    r.add<btn_play>().sprite("spr_btn_play").depth(icon_depth);
    r.add<btn_exit>().sprite("spr_btn_exit").depth(icon_depth);
    r.add<btn_rate>().sprite("spr_btn_rate").depth(icon_depth);
    r.add<btn_share>().sprite("spr_btn_share").depth(icon_depth);
    r.add<btn_rateus>().sprite("spr_btn_rateus").depth(icon_depth);
    r.add<btn_sonido>().sprite("spr_btn_sonido").depth(icon_depth);

    // instructions: each scene shows its own picture of the strip, chosen by the scene data
    r.add<instrucciones>().sprite("spr_instrucciones_1").depth(screen_depth);

    // ending
    r.add<pantalla_final>().sprite("spr_final").depth(screen_depth);
    r.add<btn_final>().sprite("spr_btn_final").depth(icon_depth);
}

void register_frontend_scenes(rt::world& w) { w.on_scene_start("room_instrucciones_1", instrucciones_scene_start); }

}  // namespace zv
