/*
 * Builds a whole game from a data folder. The order matters: kinds are registered and sealed
 * before the world is made, and the world before the game, whose constructor looks kinds up in it.
 */
#include "game/local_game.hpp"

#include "game/registry.hpp"

namespace zv {

local_game::local_game(const std::filesystem::path& data)
    : sprites(rt::sprite_bank::load(data / "sprites" / "sprites.json")), cfg(settings::load(data / "settings.json")) {
    register_kinds(kinds);
    kinds.seal();
    w = std::make_unique<rt::world>(kinds, sprites, sound);
    g = std::make_unique<rt::game>(*w, cfg, options, rt::all_of(svc));
    w->set_game(*g);
    register_scene_code(*w);
    g->v.set_play_states();
    g->v.kuki = "robots.ini";
}

void local_game::start(rt::scene_data s) {
    // The name is copied first because the move below may empty `s`.
    const std::string name = s.name;
    w->add_scene(std::move(s));
    w->start(name);
}

}  // namespace zv
