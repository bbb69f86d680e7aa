/*
 * Fills the kind registry with the enemies, their spawners and shots, and the markers that steer
 * them, binding sprites, depths and contact handlers to kind names. Ground walkers go through
 * add_walker, which derives the sprite from the kind's name and the control point from its table
 * row; the other kinds spell theirs out. In play, touching a marker runs the handler bound here,
 * which turns the monster or otherwise changes its course.
 */
#include "game/enemies/register.hpp"

#include <string>

#include "game/depths.hpp"
#include "game/enemies/bouncers.hpp"
#include "game/enemies/contacts.hpp"
#include "game/enemies/enemigo_1.hpp"
#include "game/enemies/enemigo_12.hpp"
#include "game/enemies/enemigo_2.hpp"
#include "game/enemies/enemigo_3.hpp"
#include "game/enemies/enemigo_4.hpp"
#include "game/enemies/enemigo_6.hpp"
#include "game/enemies/enemigo_7.hpp"
#include "game/enemies/enemigo_8.hpp"
#include "game/enemies/enemigo_barril.hpp"
#include "game/enemies/enemigo_cohete.hpp"
#include "game/enemies/enemigo_egipcio.hpp"
#include "game/enemies/enemigo_fantasma_blanco.hpp"
#include "game/enemies/enemigo_flor.hpp"
#include "game/enemies/enemigo_gallina.hpp"
#include "game/enemies/enemigo_prehistorico_2.hpp"
#include "game/enemies/enemigo_rata.hpp"
#include "game/enemies/enemigo_sierra.hpp"
#include "game/enemies/enemigo_sirerra_redonda.hpp"
#include "game/enemies/enemigo_tortuguita.hpp"
#include "game/enemies/enemigo_zombie.hpp"
#include "game/enemies/markers.hpp"
#include "game/enemies/timer_barriles.hpp"
#include "game/enemies/wanderers.hpp"
#include "game/plain.hpp"

namespace zv {

namespace {

// A ground walker: its lethal contacts, and its rule at the control point its row names.
template <class K> rt::kind_builder<K> add_walker(rt::kind_registry& r) {
    auto b = add_monster<K>(r);
    // The sprite name follows from kind_name: enemigo_gallina draws spr_enemigo_gallina, so
    // renaming a kind means renaming its sprite and its table row too.
    b.sprite("spr_" + std::string(K::kind_name)).depth(depth::monsters);
    // start_walking looks up this same name for the latch release. The marker whose contact sets
    // tocando is thus the one whose absence clears it; binding another here would break the
    // once-a-visit rule.
    b.contact(std::string(K::row.control_point), &K::at_control_point);
    return b;
}

}  // namespace

// A new walker needs a row in walker_variants, and the control point that row names must be
// registered among the markers.
void register_enemy_kinds(rt::kind_registry& r) {
    // markers: control points of the walkers (2 also turns the spinner and the floating box),
    // the wanderers' targets, the maze runner's junctions, and the end of the barrels' road. Each
    // has a tag of its own, so that a designer tells them apart in the editor.
    for (const char* m : {"punto_de_control_1", "punto_de_control_2", "punto_de_control_3", "punto_de_control_4",
                          "punto_de_control_6", "punto_de_control_7", "punto_de_control_8",
                          "punto_de_control_comecocos1", "punto_de_control_comecocos2", "punto_de_control_comecocos3",
                          "punto_de_control_comecocos4", "punto_de_control_comecocos5", "punto_de_control_comecocos6",
                          "punto_de_control_comecocos7", "punto_de_control_barril_destroy"})
        r.add<marker>(m).sprite("spr_" + std::string(m)).fixed();
    r.add<marker>("punto_de_control_5").sprite("spr_punto_de_control_5");  // its wanderer moves it

    // ground walkers
    add_walker<enemigo_1>(r);
    add_walker<enemigo_2>(r);
    add_walker<enemigo_3>(r);
    add_walker<enemigo_4>(r);
    add_walker<enemigo_6>(r);
    // By its row it has no update steps and no latch: over three frames of contact a speed of 2.5
    // becomes -2.5, 2.5, -2.5.
    add_walker<enemigo_7>(r);
    add_walker<enemigo_8>(r);
    add_walker<enemigo_12>(r);
    add_walker<enemigo_sierra>(r);
    add_walker<enemigo_gallina>(r);
    add_walker<enemigo_tortuguita>(r);
    add_walker<enemigo_egipcio>(r);
    add_walker<enemigo_zombie>(r);
    add_walker<enemigo_rata>(r);
    add_walker<enemigo_prehistorico_2>(r);

    // free movers
    add_monster<enemigo_5>(r).sprite("spr_enemigo_5").depth(depth::monsters)
        .contact<rt::entity>("punto_de_control_5", &wanderer::touch_marker);
    add_monster<enemigo_9>(r).sprite("spr_enemigo_9").depth(depth::monsters)
        .contact<rt::entity>("punto_de_control_5", &wanderer::touch_marker);
    // No marker steers the two bouncers; they turn at a margin of the screen, which is why
    // check_bouncers refuses placements inside it.
    add_monster<enemigo_10>(r).sprite("spr_enemigo_10").depth(depth::monsters);
    add_monster<enemigo_11>(r).sprite("spr_enemigo_11").depth(depth::monsters);
    {
        auto b = add_monster<enemigo_fantasma_blanco>(r).sprite("spr_enemigo_fantasma_blanco").depth(depth::monsters);
        // One handler for each junction kind, so the ghost learns which junction it touched from
        // the handler that runs, not from the entity passed in.
        for (const junction& j : junctions)
            b.contact_with(std::string(j.kind), [&j](enemigo_fantasma_blanco& self, game& g, rt::entity&) {
                // j refers to the entry in junctions itself, so that table must outlive the
                // registered handlers.
                self.at_junction(g, j);
            });
    }
    add_monster<enemigo_sirerra_redonda>(r).sprite("spr_enemigo_sirerra_redonda").depth(depth::monsters)
        .contact("punto_de_control_2", &enemigo_sirerra_redonda::reverse);

    // spawners, projectiles and lava
    r.add<timer_barriles>().fixed();
    // The barrel heeds two markers: punto_de_control_2 through its row, and this one, added to the
    // builder add_walker returns.
    add_walker<enemigo_barril>(r).contact("punto_de_control_barril_destroy", &enemigo_barril::at_destroy_marker);
    r.add<timer_cohete>().fixed();
    add_monster<enemigo_cohete>(r).sprite("spr_enemigo_cohete").depth(depth::shots)
        .contact("roca", &enemigo_cohete::hit_rock);
    // The flower is fixed because its code never moves it; its shot, with an hspeed of -5, must
    // not be.
    add_monster<enemigo_flor>(r).sprite("spr_enemigo_flor").fixed().depth(depth::monsters);
    add_monster<disparo_flor>(r).sprite("spr_disparo_flor").depth(depth::shots);
    add_monster<plain>(r, "enemigo_lava").sprite("spr_enemigo_lava").fixed().depth(depth::lava);
}

}  // namespace zv
