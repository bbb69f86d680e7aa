/*
 * Moves by the shared walker functions, but keeps the speed that start_walking returns.
 */
#include "game/enemies/enemigo_4.hpp"

#include <nlohmann/json.hpp>

#include "game/game.hpp"

namespace zv {

void enemigo_4::on_create(game& g) { hs = start_walking(g, *this, row); }

void enemigo_4::on_update(game& g) { walk(g, *this, row); }

// Passing hs lets a new direction reuse the speed from creation.
void enemigo_4::at_control_point(game& g, rt::entity&) { heed_control_point(g, *this, row, hs); }

void enemigo_4::vars(nlohmann::json& out) const {
    walker::vars(out);
    out["hs"] = hs;
}

}  // namespace zv
