#pragma once
// The game's own kinds and sprites in a world of the test's making, for tests that need to look
// inside one frame or call a rule directly: what the scenario tests see only from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/local_game.hpp"

namespace zt {

struct game_world : zv::local_game {
    std::vector<nlohmann::json> events;  // the trace, as it is written

    game_world() : local_game(std::filesystem::path(ZARVIO_DATA_DIR)) {
        w->tr().listen([this](const nlohmann::json& e) { events.push_back(e); });
    }
};

}  // namespace zt
