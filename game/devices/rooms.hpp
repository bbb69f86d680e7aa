#pragma once
// The code of single levels, run once when the level starts, after its placed entities exist.
// (room44's four backdrop pieces need no code: their depth of 5000 is a placement value in
// its map.)
#include "game/game.hpp"

namespace zv {

inline constexpr double room20_coin_frame = 8;  // the ninth picture of the coin sprite

// Every red star square turns blue where it stands, as an entity of the blue kind in every
// respect; no handler runs for the change.
void room19_scene_start(game& g);
// Every coin shows the same still picture instead of its random one.
void room20_scene_start(game& g);

}  // namespace zv
