#include "game/enemies/wanderers.hpp"

#include <nlohmann/json.hpp>

#include "game/game.hpp"

namespace zv {

void wanderer::on_create(game& g) {
    vel = numbers_->vel_min == numbers_->vel_max ? numbers_->vel_min : g.w.rng().range(numbers_->vel_min, numbers_->vel_max);
    go_to_new_target(g, numbers_->first_curve);
}

// Any marker will do, its own or another wanderer's: only its own one moves.
void wanderer::touch_marker(game& g, rt::entity&) { go_to_new_target(g, next_curve); }

void wanderer::go_to_new_target(game& g, rt::ease curve) {
    destx = g.w.rng().whole(screen_width);
    desty = g.w.rng().whole(screen_height);
    tiempo = rt::world::distance_to_point(*this, destx, desty) / vel;
    // Nothing in the game removes a marker; should one be gone all the same, the wanderer marks
    // its target with a new one rather than arrive at a point that nothing marks and stop there.
    if (rt::entity* m = g.w.find(e)) {
        m->x = destx;
        m->y = desty;
    } else {
        e = g.w.create(marker_kind, destx, desty).id();
    }
    animate_move(x, y, destx, desty, tiempo, curve);
}

void wanderer::vars(nlohmann::json& out) const {
    out["e"] = e;
    out["vel"] = vel;
    out["destx"] = destx;
    out["desty"] = desty;
    out["tiempo"] = tiempo;
}

}  // namespace zv
