/*
 * Floats texts upward for 40 frames at 2 pixels a frame, 80 pixels in all, then destroys them. The
 * points popup also does the scoring: it adds g.v.puntos when created and checks for a cleared
 * level when it ends. The penalty popup changes no score.
 */
#include "game/coins/popups.hpp"

#include <nlohmann/json.hpp>

#include "game/text_outline.hpp"
#include "game/flow/level.hpp"
#include "game/game.hpp"

namespace zv {

namespace {
// whole() includes its upper bound, hence the size less one; colores must hold at least one
// colour.
rt::color random_colour(game& g) { return g.v.colores[g.w.rng().whole(static_cast<int>(g.v.colores.size()) - 1)]; }
}  // namespace

void puntos_subiendo::on_create(game& g) {
    vspeed = rise;
    set_timer(0, life);
    color = random_colour(g);
    g.v.score += g.v.puntos;
}

void puntos_subiendo::on_timer(game& g, int timer) {
    if (timer != 0) return;
    // Checking here rather than at the pickup lets the last coin's popup finish its rise before
    // the level can clear.
    level_clear_check(g);
    g.w.destroy(*this);
}

// The value is read at each draw, so a later pickup of another value shows here too.
void puntos_subiendo::on_draw(const game& g, rt::canvas& cv) const {
    std::string text = std::to_string(g.v.puntos);
    text.insert(text.begin(), '+');
    text_outline_pequena(cv, x, y, 1, text, color, 1, rt::halign::center);
}

void puntos_subiendo::vars(nlohmann::json& out) const { out["color"] = rt::to_hex(color); }

void puntos_monstruos_subiendo::on_create(game& g) {
    vspeed = rise;
    set_timer(0, life);
    color = random_colour(g);
}

void puntos_monstruos_subiendo::on_timer(game& g, int timer) {
    if (timer == 0) g.w.destroy(*this);
}

void puntos_monstruos_subiendo::on_draw(const game&, rt::canvas& cv) const {
    text_outline_pequena(cv, x, y - text_rise, 1, "-500", color, 1, rt::halign::center);
}

void puntos_monstruos_subiendo::vars(nlohmann::json& out) const { out["color"] = rt::to_hex(color); }

}  // namespace zv
