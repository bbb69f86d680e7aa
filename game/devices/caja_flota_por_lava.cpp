#include "game/devices/caja_flota_por_lava.hpp"

#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "game/rules.hpp"

namespace zv {

void caja_flota_por_lava::on_create(game&) { hs = start_speed; }

void caja_flota_por_lava::on_update(game& g) {
    // Whoever stands on the top is carried, in every play state.
    if (rt::entity* hero = g.w.instance_place(*this, x, y - 1, *g.k.heroe)) carry(g, *hero);
    x += hs;
}

// In single pixels, as the hero walks, so that a wall on the way stops the hero flush against it
// instead of swallowing it; in open space this is the box's own shift.
void caja_flota_por_lava::carry(game& g, rt::entity& hero) const {
    const double d = hs > 0 ? 1 : -1;
    for (int n = pixel_steps(hs); n > 0; --n) {
        double nx = hero.x + d;
        // Walls to the hero are solidos and rock.
        if (g.w.place_meeting(hero, nx, hero.y, *g.k.solidos) || g.w.place_meeting(hero, nx, hero.y, *g.k.roca)) break;
        hero.x = nx;
    }
}

// Every frame of overlap; the box goes at most 6 pixels into a control point, so the next
// frame's move takes it out again and it turns once.
void caja_flota_por_lava::reverse(game&, rt::entity&) { hs = -hs; }

void caja_flota_por_lava::vars(nlohmann::json& out) const { out["hs"] = hs; }

}  // namespace zv
