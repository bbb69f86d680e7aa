#include "game/enemies/enemigo_fantasma_blanco.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/game.hpp"

namespace zv {

// The latch starts closed: one created on a junction runs off the way it drew here, and
// chooses only at the next junction it comes to.
void enemigo_fantasma_blanco::on_create(game& g) {
    for (std::size_t i = 0; i < junctions.size(); ++i) junction_kinds_[i] = &g.w.kind(junctions[i].kind);
    tocando = true;
    dir = g.w.rng().whole_range(1, static_cast<int>(first_ways.size()));
    take(first_ways[dir - 1]);  // the facing stays as placed
}

void enemigo_fantasma_blanco::on_update(game& g) {
    for (const rt::kind_info* k : junction_kinds_)
        if (g.w.place_meeting(*this, x, y, *k)) return;
    tocando = false;
}

void enemigo_fantasma_blanco::at_junction(game& g, const junction& j) {
    if (tocando) return;
    tocando = true;
    dir = g.w.rng().whole_range(1, j.exits);
    // It turns where its shape first touched the junction, without centring on it.
    take(j.to[dir - 1]);
    if (hspeed != 0) image_xscale = std::copysign(image_xscale, hspeed);
}

void enemigo_fantasma_blanco::take(way w) {
    hspeed = w == way::left ? -run_speed : w == way::right ? run_speed : 0;
    vspeed = w == way::up ? -run_speed : w == way::down ? run_speed : 0;
}

void enemigo_fantasma_blanco::vars(nlohmann::json& out) const {
    out["dir"] = dir;
    out["tocando"] = tocando;
}

}  // namespace zv
