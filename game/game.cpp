/*
 * Gives handlers their common helpers: kind lookups done once, one path for changes of the play
 * state, a sound gate and a JSON dump of the globals. The last three work on the state that `game`
 * carries between handlers.
 */
#include "game/game.hpp"

namespace zv {

// Looks the kinds up by name, so the world's registry must already hold all six.
kind_refs::kind_refs(const rt::world& w)
    : solidos(&w.kind("solidos")),
      roca(&w.kind("roca")),
      jumpthru(&w.kind("jumpthru")),
      heroe(&w.kind("heroe")),
      mascara_heroe_enemigos(&w.kind("mascara_heroe_enemigos")),
      moneda1(&w.kind("moneda1")) {}

void set_estado(game& g, int value) {
    g.v.estado = value;
    // Compared with the globals, not with literals, since `set_play_states` fills them: after it
    // has run, 3 is traced as "ready", and a value that matches none as "?".
    const char* name = value == g.v.vivo               ? "vivo"
                       : value == g.v.muriendo         ? "muriendo"
                       : value == g.v.ready            ? "ready"
                       : value == g.v.teletransportando ? "teletransportando"
                                                        : "?";
    g.w.tr().event("estado", {{"value", name}});
}

void play_if_music(game& g, std::string_view sound, bool loop) {
    if (g.v.musica == 1) g.w.play_sound(sound, loop);
}

}  // namespace zv

namespace zv {

nlohmann::json globals_json(const game& g) {
    const globals& v = g.v;
    nlohmann::json colores = nlohmann::json::array();
    for (auto c : v.colores) colores.push_back(rt::to_hex(c));
    return {{"vivo", v.vivo}, {"muriendo", v.muriendo}, {"ready", v.ready}, {"teletransportando", v.teletransportando},
            {"estado", v.estado}, {"nivel", v.nivel}, {"musica", v.musica}, {"num_ejecuciones", v.num_ejecuciones},
            {"kuki", v.kuki}, {"colores", colores}, {"gamepad_device", v.gamepad_device}, {"puntos", v.puntos},
            {"nivel_superado", v.nivel_superado}, {"rayo", v.rayo}, {"minutospasados", v.minutospasados},
            {"touch_pads_shown", v.touch_pads_shown}};
}

}  // namespace zv
