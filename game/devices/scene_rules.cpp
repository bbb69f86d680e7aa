// Placements of the devices that the scene check refuses.
#include "game/scene_check.hpp"

namespace zv {

void check_device_placements(const placement_view&, std::vector<std::string>&) {}

}  // namespace zv
