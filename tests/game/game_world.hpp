#pragma once
// The game's own kinds and sprites in a world of the test's making, for tests that need to look
// inside one frame or call a rule directly: what the scenario tests see only from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "game/registry.hpp"
#include "game/settings.hpp"
#include "runtime/kind.hpp"
#include "runtime/services.hpp"
#include "runtime/sound.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace zt {

struct game_world {
    rt::sprite_bank sprites = rt::sprite_bank::load(std::filesystem::path(ZARVIO_DATA_DIR) / "sprites" / "sprites.json");
    zv::settings cfg = zv::settings::load(std::filesystem::path(ZARVIO_DATA_DIR) / "settings.json");
    rt::kind_registry kinds;
    rt::headless_sound sound;
    rt::quiet_services svc;
    zv::launch launch;
    std::unique_ptr<rt::world> w;
    std::unique_ptr<rt::game> g;
    std::vector<nlohmann::json> events;  // the trace, as it is written

    game_world() {
        zv::register_kinds(kinds);
        kinds.seal();
        w = std::make_unique<rt::world>(kinds, sprites, sound);
        g = std::make_unique<rt::game>(*w, cfg, launch, rt::all_of(svc));
        w->set_game(*g);
        w->tr().listen([this](const nlohmann::json& e) { events.push_back(e); });
        g->v.vivo = 1;
        g->v.muriendo = 2;
        g->v.ready = 3;
        g->v.teletransportando = 4;
        g->v.estado = g->v.vivo;
    }

    rt::entity& make(std::string_view kind, double x, double y) { return w->create(kind, x, y); }
    template <class K> K& make(double x, double y) { return w->create<K>(x, y); }
};

}  // namespace zt
