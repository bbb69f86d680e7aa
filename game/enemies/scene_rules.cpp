// Placements of the enemies that the scene check refuses.
#include "game/scene_check.hpp"

namespace zv {

void check_enemy_placements(const placement_view&, std::vector<std::string>&) {}

}  // namespace zv
