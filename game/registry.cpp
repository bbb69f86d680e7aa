/*
 * Fills the registry with the game's kinds and, once a world exists, attaches the code that runs
 * at scene starts. An entry names a type and may add a sprite, a depth, a contact handler and a
 * bar on placing it in scenes; enemies, devices and the front end add theirs through their own
 * functions. Names matter: `kind_refs` looks some up as text, so a kind renamed here must be
 * renamed there too.
 */
#include "game/registry.hpp"

#include "game/coins/coin_bit.hpp"
#include "game/coins/moneda1.hpp"
#include "game/coins/popups.hpp"
#include "game/depths.hpp"
#include "game/devices/jumpthru.hpp"
#include "game/devices/register.hpp"
#include "game/enemies/register.hpp"
#include "game/flow/banners.hpp"
#include "game/flow/level.hpp"
#include "game/flow/vars.hpp"
#include "game/frontend/register.hpp"
#include "game/game.hpp"
#include "game/hero/controls.hpp"
#include "game/hero/heroe.hpp"
#include "game/plain.hpp"
#include "game/services/adverts.hpp"

namespace zv {

void register_kinds(rt::kind_registry& r) {
    // flow
    r.add<vars>().persistent();
    r.add<init_level>();
    r.add<cartel_level>().sprite("spr_cartel_level");
    // Reacts to the hero itself, while the coin below reacts to the hit box that follows the hero.
    r.add<oni>().sprite("spr_oni").contact("heroe", &oni::touch_hero);
    // The hero makes this banner when its death animation ends.
    r.add<ready>().sprite("spr_ready").depth(depth::banners).not_placed();
    r.add<go>().sprite("spr_go").depth(depth::banners).not_placed();

    // hero and controls
    r.add<heroe>().sprite("sprite_heroe_parado").depth(depth::hero);
    r.add<mascara_heroe_enemigos>().sprite("spr_mascara_heroe_enemigos").not_placed();
    // One type under three names: `control_icon::on_create` reads the kind's name to choose its x.
    r.add<control_icon>("btn_izq").sprite("spr_btn_izq").depth(depth::touch_pads);
    r.add<control_icon>("btn_der").sprite("spr_btn_der").depth(depth::touch_pads);
    r.add<control_icon>("btn_salto").sprite("spr_btn_salto").depth(depth::touch_pads);
    r.add<vk_back>();

    // coins
    r.add<moneda1>().sprite("spr_moneda1").depth(depth::coins)
        .contact("mascara_heroe_enemigos", &moneda1::touch_hit_box);
    r.add<coin>().sprite("spr_coin").depth(depth::coin_bits).not_placed();
    r.add<puntos_subiendo>().depth(depth::popups).not_placed();
    r.add<puntos_monstruos_subiendo>().depth(depth::popups).not_placed();

    // terrain: walls and floors, rock blocks, one-way platforms
    r.add<plain>("solidos").sprite("spr_solidos").fixed().depth(depth::terrain);
    r.add<plain>("roca").sprite("spr_roca").fixed().depth(depth::terrain);
    r.add<jumpthru>().sprite("spr_jumpthru").fixed();
    // scenery: plants, signs, lamps; the placement value `sprite` says which picture
    r.add<plain>("decoracion").sprite("spr_deco_flores").fixed().depth(depth::decor);

    register_enemy_kinds(r);
    register_device_kinds(r);
    register_frontend_kinds(r);

    // platform services
    r.add<minutos_publi>().persistent();
}

void register_scene_code(rt::world& w) {
    w.on_scene_start("room_mapa", map_scene_start);
    register_device_scenes(w);
    register_frontend_scenes(w);
}

}  // namespace zv
