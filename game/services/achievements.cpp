/*
 * Sends the score and then the current level's achievement, provided that the achievements service
 * says it is available.
 */
#include "game/services/achievements.hpp"

#include "game/services/calls.hpp"

namespace zv {

void post_progress(game& g) {
    if (!achievements_available(g)) return;
    if (g.v.nivel > 1 && g.v.score > 0) post_score(g, g.v.score);
    if (g.v.nivel >= 1 && g.v.nivel <= static_cast<int>(g.s.achievement_ids.size()))
        post_achievement(g, g.s.achievement_ids[g.v.nivel - 1], 100);
}

}  // namespace zv
