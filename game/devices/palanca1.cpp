#include "game/devices/palanca1.hpp"

#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/kill.hpp"
#include "game/game.hpp"

namespace zv {

void palanca1::on_create(game&) { encendido = 0; }

void palanca1::touch_hero(game& g, rt::entity&) {
    if (encendido != 0) return;
    encendido = 1;
    for (const auto& p : blasts)
        g.w.effect(rt::effect_type::explosion, rt::effect_size::medium, p[0], p[1], blast_colour, rt::effect_layer::below);
    // Whatever the sound setting: a lever that goes off silently would seem to do nothing.
    g.w.play_sound("snd_explosion");
    std::vector<rt::entity*> barriers;
    g.w.each(g.w.kind(enemigo_rayo::kind_name), [&](rt::entity& e) { barriers.push_back(&e); });
    for (rt::entity* e : barriers) g.w.destroy(*e);
    // Drawn upside down from now on.
    image_xscale = 1;
    image_yscale = -1;
    image_angle = 0;
}

void palanca1::vars(nlohmann::json& out) const { out["encendido"] = encendido; }

void enemigo_rayo::touch_hit_box(game& g, rt::entity&) {
    if (charged()) kill_hero(g, x, y);
}

}  // namespace zv
