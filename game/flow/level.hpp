#pragma once
// The level sequence: the map's level sign, the set-up of a level scene, the level-clear
// check and the last level's goal.
#include <string>

#include "game/game.hpp"
#include "runtime/entity.hpp"

namespace zv {

inline constexpr int map_delay = 120;  // frames the level sign shows before the level opens

std::string level_scene(int nivel);  // "room1" ... "room46"

// Run by every score popup when it expires.
void level_clear_check(game& g);

// The map's level sign: shows the level number, then opens that level.
// Under it, the title of the level it opens.
struct cartel_level final : rt::entity {
    static constexpr const char* kind_name = "cartel_level";
    static constexpr double title_gap = 10;  // pixels between the sign's foot and the title

    std::string title;

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void on_draw(const rt::game& g, rt::canvas& cv) const override;
    void vars(nlohmann::json& out) const override;
};

// Every level scene holds one: it sets the level up and draws the score readout.
struct init_level final : rt::entity {
    static constexpr const char* kind_name = "init_level";
    static constexpr double readout_x = 890, readout_y = 15;
    void on_create(rt::game& g) override;
    void on_gui_draw(const rt::game& g, rt::canvas& cv) const override;
};

// The last level's goal, touched by the hero's body itself.
struct oni final : rt::entity {
    static constexpr const char* kind_name = "oni";
    void touch_hero(rt::game& g, rt::entity& hero);
};

// Scene start code of the map.
void map_scene_start(game& g);

}  // namespace zv
