#pragma once
// Each time the map shows the level sign: the score to the leaderboard from level 2 on, and the
// achievement of the level about to be played.
#include "game/game.hpp"

namespace zv {

void post_progress(game& g);

}  // namespace zv
