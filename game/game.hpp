#pragma once
// What every handler is handed: the world it acts in, the game globals, the build settings,
// this launch's options and the outside services.
#include "game/globals.hpp"
#include "game/settings.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"

namespace zv {

// The kinds that handlers test against often, looked up once.
struct kind_refs {
    const rt::kind_info *solidos, *roca, *jumpthru, *heroe, *mascara_heroe_enemigos, *moneda1;
    explicit kind_refs(const rt::world& w);
};

}  // namespace zv

struct rt::game {
    rt::world& w;
    zv::globals v;
    const zv::settings& s;
    const zv::launch& launch;
    rt::services svc;
    zv::kind_refs k;

    game(rt::world& world, const zv::settings& settings, const zv::launch& l, rt::services services)
        : w(world), s(settings), launch(l), svc(services), k(world) {}
};

namespace zv {
using game = rt::game;

// The play state changes only here, so that the trace records every change.
void set_estado(game& g, int value);
// Plays a sound once (or looping) when the sound setting is on.
void play_if_music(game& g, std::string_view sound, bool loop = false);
}  // namespace zv

namespace zv {
// The game globals by their names, for the dump.
nlohmann::json globals_json(const game& g);
}  // namespace zv
