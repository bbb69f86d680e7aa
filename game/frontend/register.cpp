/*
 * Adds the kinds of the title menu, the instruction screens and the ending to the registry, giving
 * each a first sprite and a depth, and ties start code to the first instruction scene. The two
 * functions stand apart because kinds go into a registry, while scene code needs a world.
 */
#include "game/frontend/register.hpp"

#include "game/frontend/btn_final.hpp"
#include "game/frontend/btn_sonido.hpp"
#include "game/frontend/instrucciones.hpp"
#include "game/frontend/menu_buttons.hpp"
#include "game/depths.hpp"
#include "game/plain.hpp"

namespace zv {

void register_frontend_kinds(rt::kind_registry& r) {
    // title menu
    r.add<plain>("titulo").sprite("spr_titulo").depth(depth::picture);
    r.add<btn_play>().sprite("spr_btn_play").depth(depth::icons);
    r.add<btn_exit>().sprite("spr_btn_exit").depth(depth::icons);
    r.add<btn_rate>().sprite("spr_btn_rate").depth(depth::icons);
    r.add<btn_share>().sprite("spr_btn_share").depth(depth::icons);
    r.add<btn_rateus>().sprite("spr_btn_rateus").depth(depth::icons);
    r.add<btn_sonido>().sprite("spr_btn_sonido").depth(depth::icons);

    // instructions: each scene shows its own picture of the strip, by its place in it
    r.add<instrucciones>().sprite("spr_instrucciones_1").depth(depth::screen).value("pantalla", rt::value_type::whole);

    // ending
    r.add<pantalla_final>().sprite("spr_final").depth(depth::screen);
    r.add<btn_final>().sprite("spr_btn_final").depth(depth::icons);
}

// Of the instruction scenes, only the first gets start code here; the text must equal the scene's
// name.
void register_frontend_scenes(rt::world& w) { w.on_scene_start("room_instrucciones_1", instrucciones_scene_start); }

}  // namespace zv
