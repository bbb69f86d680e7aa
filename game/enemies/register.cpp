#include "game/enemies/register.hpp"

#include "game/depths.hpp"
#include "game/enemies/bouncers.hpp"
#include "game/enemies/contacts.hpp"
#include "game/enemies/enemigo_7.hpp"
#include "game/enemies/enemigo_cohete.hpp"
#include "game/enemies/enemigo_fantasma_blanco.hpp"
#include "game/enemies/enemigo_flor.hpp"
#include "game/enemies/enemigo_sirerra_redonda.hpp"
#include "game/enemies/markers.hpp"
#include "game/enemies/wanderers.hpp"
#include "game/plain.hpp"

namespace zv {

void register_enemy_kinds(rt::kind_registry& r) {
    // markers: control points of the walkers (2 also turns the spinner and the floating box),
    // the wanderers' targets, the maze runner's junctions, and the end of the barrels' road
    for (const char* m : {"punto_de_control_1", "punto_de_control_2", "punto_de_control_3", "punto_de_control_4",
                          "punto_de_control_6", "punto_de_control_7", "punto_de_control_8",
                          "punto_de_control_comecocos1", "punto_de_control_comecocos2", "punto_de_control_comecocos3",
                          "punto_de_control_comecocos4", "punto_de_control_comecocos5", "punto_de_control_comecocos6",
                          "punto_de_control_comecocos7", "punto_de_control_barril_destroy"})
        r.add<marker>(m).sprite("spr_marcador").fixed();
    r.add<marker>("punto_de_control_5").sprite("spr_marcador");  // its wanderer moves it

    // ground walkers
    add_monster<enemigo_7>(r).sprite("spr_enemigo_7").depth(depth::monsters)
        .contact("punto_de_control_7", &enemigo_7::reverse);

    // free movers
    add_monster<enemigo_5>(r).sprite("spr_enemigo_5").depth(depth::monsters)
        .contact<rt::entity>("punto_de_control_5", &wanderer::touch_marker);
    add_monster<enemigo_9>(r).sprite("spr_enemigo_9").depth(depth::monsters)
        .contact<rt::entity>("punto_de_control_5", &wanderer::touch_marker);
    add_monster<enemigo_10>(r).sprite("spr_enemigo_10").depth(depth::monsters);
    add_monster<enemigo_11>(r).sprite("spr_enemigo_11").depth(depth::monsters);
    {
        auto b = add_monster<enemigo_fantasma_blanco>(r).sprite("spr_enemigo_fantasma_blanco").depth(depth::monsters);
        for (const junction& j : junctions)
            b.contact_with(std::string(j.kind), [&j](enemigo_fantasma_blanco& self, game& g, rt::entity&) {
                self.at_junction(g, j);
            });
    }
    add_monster<enemigo_sirerra_redonda>(r).sprite("spr_enemigo_sirerra_redonda").depth(depth::monsters)
        .contact("punto_de_control_2", &enemigo_sirerra_redonda::reverse);

    // spawners, projectiles and lava
    r.add<timer_cohete>().fixed();
    add_monster<enemigo_cohete>(r).sprite("spr_enemigo_cohete").depth(depth::shots)
        .contact("roca", &enemigo_cohete::hit_rock);
    add_monster<enemigo_flor>(r).sprite("spr_enemigo_flor").fixed().depth(depth::monsters);
    add_monster<disparo_flor>(r).sprite("spr_disparo_flor").depth(depth::shots);
    add_monster<plain>(r, "enemigo_lava").sprite("spr_enemigo_lava").fixed().depth(depth::lava);
}

}  // namespace zv
