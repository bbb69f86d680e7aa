#pragma once
// The game made in this process from a data folder, with quiet services and no window: for the
// tests, benchmarks and tools that look inside a frame or call a rule directly. (The harness and
// the route search build the whole launch, start-up and progress file included.)
#include <filesystem>
#include <memory>
#include <string_view>

#include "game/game.hpp"
#include "game/settings.hpp"
#include "runtime/kind.hpp"
#include "runtime/scene_data.hpp"
#include "runtime/services.hpp"
#include "runtime/sound.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace zv {

struct local_game {
    rt::sprite_bank sprites;
    settings cfg;
    rt::kind_registry kinds;
    rt::headless_sound sound;
    rt::quiet_services svc;
    launch options;
    std::unique_ptr<rt::world> w;
    std::unique_ptr<rt::game> g;

    // Every kind and every scene's code of the game, and the play state at `vivo`.
    explicit local_game(const std::filesystem::path& data);

    // Builds a scene as the first of the run.
    void start(rt::scene_data s);
    rt::entity& make(std::string_view kind, double x, double y) { return w->create(kind, x, y); }
    template <class K> K& make(double x, double y) { return w->create<K>(x, y); }
};

}  // namespace zv
