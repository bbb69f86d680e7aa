// Placements of the enemies that the scene check refuses.
#include <sstream>

#include "game/enemies/bouncers.hpp"
#include "game/scene_check.hpp"

namespace zv {

namespace {

// A bouncer that starts inside its margin turns back in every frame and never gets out.
void check_bouncers(const placement_view& v, std::vector<std::string>& problems) {
    const rt::kind_info* kinds[] = {v.kinds.find(enemigo_10::kind_name), v.kinds.find(enemigo_11::kind_name)};
    for (const rt::placed_entity& p : v.scene.entities) {
        const rt::kind_info* k = v.kinds.find(p.kind);
        if (!k) continue;
        bool is_bouncer = false;
        for (const rt::kind_info* b : kinds) is_bouncer = is_bouncer || (b && k->is(*b));
        if (!is_bouncer || !bouncer::inside_margin(p.x, p.y)) continue;
        std::ostringstream msg;
        msg << p.where << ": " << p.kind << " at (" << p.x << ", " << p.y << ") stands within the "
            << bouncer::margin << "-pixel margin of the " << bouncer::screen_width << " x " << bouncer::screen_height
            << " screen, where it would turn back every frame and jitter in place; place it from x "
            << bouncer::margin << " to " << bouncer::screen_width - bouncer::margin << " and y " << bouncer::margin
            << " to " << bouncer::screen_height - bouncer::margin;
        problems.push_back(msg.str());
    }
}

}  // namespace

void check_enemy_placements(const placement_view& v, std::vector<std::string>& problems) {
    check_bouncers(v, problems);
}

}  // namespace zv
