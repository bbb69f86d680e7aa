/*
 * Tells the registry how each device kind looks, how deep it is drawn and which contact calls
 * which handler, and ties two scenes to their start code. Kinds go into the registry and scene
 * code onto a world, which is built from that registry, so the kinds come first.
 */
#include "game/devices/register.hpp"

#include "game/depths.hpp"
#include "game/devices/caja_flota_por_lava.hpp"
#include "game/devices/palanca1.hpp"
#include "game/devices/rooms.hpp"
#include "game/devices/teleporters.hpp"
#include "game/plain.hpp"

namespace zv {

namespace {

// The sprite's name is derived from kind_name, so the two must match. The lambda also works when K
// inherits touch_hero, where a member pointer would have the base's type.
template <class K> void add_teleporter(rt::kind_registry& r) {
    r.add<K>().sprite(std::string("spr_") + K::kind_name).depth(depth::devices)
        .contact_with("heroe", [](K& t, game& g, rt::entity& hero) { t.touch_hero(g, hero); });
}

}  // namespace

void register_device_kinds(rt::kind_registry& r) {
    // lever and lightning barrier
    r.add<palanca1>().sprite("spr_palanca1").depth(depth::devices).contact("heroe", &palanca1::touch_hero);
    // Contact alone does not kill: the handler first checks that the animation is past frame 56.
    r.add<enemigo_rayo>().sprite("spr_enemigo_rayo").depth(depth::barriers)
        .contact("mascara_heroe_enemigos", &enemigo_rayo::touch_hit_box);

    // teleporters
    add_teleporter<teletransportador_1>(r);
    add_teleporter<teletransportador_2>(r);

    // the floating box: ground for the hero as a one-way platform is (see docs/levels.md)
    r.add<caja_flota_por_lava>().sprite("spr_caja_flota_por_lava").parent("jumpthru").depth(depth::devices)
        .contact("punto_de_control_2", &caja_flota_por_lava::reverse);

    // room19's star squares
    r.add<plain>("cuadrado_estrella_rojo").sprite("spr_cuadrado_estrella_rojo").fixed().depth(depth::devices);
    // Both squares share the type plain, so the kind's name is passed in; neither has a contact.
    r.add<plain>("cuadrado_estrella_azul").sprite("spr_cuadrado_estrella_azul").fixed().depth(depth::devices);
}

void register_device_scenes(rt::world& w) {
    w.on_scene_start("room19", room19_scene_start);
    w.on_scene_start("room20", room20_scene_start);
}

}  // namespace zv
