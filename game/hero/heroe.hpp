#pragma once
// The hero: runs, jumps twice, falls, stands on walls, rock and one-way platforms, and wraps
// from below the bottom of the scene back to above its top. It moves itself pixel by pixel and
// meets monsters and coins only through its hit box.
#include "runtime/entity.hpp"

namespace zv {

struct heroe final : rt::entity {
    static constexpr const char* kind_name = "heroe";

    static constexpr double wrap_y = 608;       // at or below this the hero comes back at the top
    static constexpr double reentry_y = -32;
    static constexpr double gravity_air = 0.6;  // pixels per frame per frame
    static constexpr double jump_speed = -13;   // pixels per frame, upward
    static constexpr int jumps_allowed = 2;     // between landings
    static constexpr double fall_cap = 13;      // pixels per frame
    static constexpr int run_speed = 4;         // pixels per frame
    static constexpr double stand_anim = 0.25, run_anim = 1.25;  // animation frames per frame
    static constexpr double dying_last_frame = 100;

    // The numbers the movement is made of. The game plays with the design's; the route search
    // (tools/route) also plays a clumsy player with other ones, through this same code.
    struct movement {
        double jump_speed = heroe::jump_speed;
        int wall_reach = 0;  // pixels: a sideways step is refused this much short of a wall
        int foot_inset = 0;  // pixels off each side of the box when it looks for ground below
    };
    movement moves;

    double vspd = 0;    // vertical speed, positive downward
    int hspd = 0;       // -4, 0 or 4
    double grav = 0;    // 0 on ground this frame, else 0.6
    int salto_num = 1;  // 1 on the ground, 2 after the first jump, 3 after the second

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void vars(nlohmann::json& out) const override;

private:
    const rt::sprite_info *parado_ = nullptr, *corriendo_ = nullptr, *saltando_ = nullptr;
    bool solid_at(const rt::game& g, double px, double py) const;
    // What the feet would meet with the hero at (px, py): its box, narrowed by foot_inset.
    bool below(const rt::game& g, double px, double py, const rt::kind_info& k) const;
    bool solid_below(const rt::game& g, double px, double py) const;
    bool platform_below(const rt::game& g, double px, double py) const;
    void move_vertically(rt::game& g);
    void move_sideways(rt::game& g);
    void choose_sprite(rt::game& g);
    void dying_branch(rt::game& g);
};

// Copies the hero's position every frame; monsters, hazards and coins react to it.
struct mascara_heroe_enemigos final : rt::entity {
    static constexpr const char* kind_name = "mascara_heroe_enemigos";
    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
};

}  // namespace zv
