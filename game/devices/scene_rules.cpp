// Placements of the devices that the scene check refuses.
#include <sstream>

#include "game/devices/teleporters.hpp"
#include "game/scene_check.hpp"

namespace zv {

namespace {

std::string where(const rt::placed_entity& p) { return p.where.empty() ? p.kind : p.where; }

// One pair or none: the teleporters find their partner as the one entity of the other kind.
void check_teleporter_pair(const placement_view& v, std::vector<std::string>& problems) {
    std::vector<const rt::placed_entity*> pads[2];
    for (const rt::placed_entity& p : v.scene.entities)
        for (int i = 0; i < 2; ++i)
            if (p.kind == twins[i].kind) pads[i].push_back(&p);
    const std::string file = v.scene.file.string();
    if (pads[0].size() > 1 || pads[1].size() > 1) {
        std::ostringstream m;
        m << file << ": a scene holds at most one pair of teleporters, this one has " << pads[0].size() << ' '
          << twins[0].kind << " and " << pads[1].size() << ' ' << twins[1].kind << " (";
        const char* sep = "";
        for (const auto& list : pads)
            for (const rt::placed_entity* p : list) {
                m << sep << where(*p);
                sep = "; ";
            }
        m << ')';
        problems.push_back(m.str());
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (pads[i].size() == 1 && pads[1 - i].empty())
            problems.push_back(where(*pads[i][0]) + ": " + twins[i].kind + " has no " + twins[i].partner +
                               " to send the hero to");
}

// The hero arrives 2 pixels above a pad with no test of what is there: it must fit.
void check_arrivals(const placement_view& v, std::vector<std::string>& problems) {
    rt::placed_entity hero;
    hero.kind = "heroe";
    for (const rt::placed_entity& p : v.scene.entities) {
        if (p.kind != twins[0].kind && p.kind != twins[1].kind) continue;
        auto b = v.box_at(hero, p.x, p.y - teleporter::arrival_rise);
        if (!b) continue;
        for (const char* wall : {"solidos", "roca"})
            if (v.any_overlaps(wall, *b)) {
                std::ostringstream m;
                m << where(p) << ": a hero arriving at " << p.kind << " would stand inside a " << wall
                  << "; stand the pad with its foot on a floor and nothing over it";
                problems.push_back(m.str());
                break;
            }
    }
}

// A box that starts on a control point turns in every frame and jitters where it stands.
void check_boxes(const placement_view& v, std::vector<std::string>& problems) {
    for (const rt::placed_entity& p : v.scene.entities) {
        if (p.kind != "caja_flota_por_lava") continue;
        if (auto b = v.box_of(p); b && v.any_overlaps("punto_de_control_2", *b))
            problems.push_back(where(p) + ": caja_flota_por_lava stands on a punto_de_control_2 and would turn back "
                                          "in every frame; place it between its control points");
    }
}

}  // namespace

void check_device_placements(const placement_view& v, std::vector<std::string>& problems) {
    check_teleporter_pair(v, problems);
    check_arrivals(v, problems);
    check_boxes(v, problems);
}

}  // namespace zv
