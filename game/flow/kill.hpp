#pragma once
// What every lethal touch does. Only a hero in play can be killed, and not in the frame that
// restarts its scene.
#include "game/game.hpp"

namespace zv {

// The rising smoke shows at the effect point: the lethal entity's own position, or the hit
// box's for the kinds that say so.
void kill_hero(game& g, double effect_x, double effect_y);

// The contact handler of every kind that kills with the effect at itself.
inline void kill_at_self(rt::entity& self, game& g, rt::entity&) { kill_hero(g, self.x, self.y); }
// ... and of those that show it at the hit box they touched.
inline void kill_at_partner(rt::entity&, game& g, rt::entity& hit_box) { kill_hero(g, hit_box.x, hit_box.y); }

}  // namespace zv
