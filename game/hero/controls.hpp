#pragma once
// The player's inputs: the three touch regions, the keyboard and one gamepad, each an
// alternative to the others; and the Back entity and the control icons.
#include "game/game.hpp"
#include "runtime/entity.hpp"

namespace zv {

// Touch regions in interface coordinates, each acting as one key.
inline constexpr rt::touch_region region_left{-2, 414, 100, 100, rt::key::left};
inline constexpr rt::touch_region region_right{120, 414, 100, 100, rt::key::right};
inline constexpr rt::touch_region region_jump{814, 414, 100, 100, rt::key::up};

void add_touch_regions(game& g);

// In play: the arrows or A and D steer; Up, Space, W or Z jump (the touch regions act as the
// arrows); Backspace or Escape go back.
bool move_left_held(const game& g);
bool move_right_held(const game& g);
bool jump_pressed(const game& g);
bool back_pressed(const game& g);
// Gamepad tests are false while no gamepad is selected.
bool pad_pressed(const game& g, rt::pad_button b);
bool pad_held(const game& g, rt::pad_button b);
// The front end's keys, on the keyboard itself (the touch regions, which live on after the
// first level, are no keys there): Return or Space presses what is highlighted or moves on, as
// the gamepad's face buttons do; Escape is Back, or the title menu's exit.
bool confirm_pressed(const game& g);
bool escape_pressed(const game& g);
bool keyboard_pressed(const game& g, rt::key k);

// btn_izq, btn_der, btn_salto: they only show where the regions are. On a desktop (the platform
// `other`) they are shown only while the player plays by touch (or the mouse): from a touch in a
// level until a key or a pad button is used. They are drawn under the hero and the coins, so that
// a shown pad never hides them.
struct control_icon final : rt::entity {
    static constexpr double place_y = 464;
    bool shown = true;  // drawn, as far as the way of playing goes (a hidden icon stays hidden)
    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void on_draw(const rt::game& g, rt::canvas& cv) const override;
    void vars(nlohmann::json& out) const override;
};

// Back leaves the level for the title menu.
struct vk_back final : rt::entity {
    static constexpr const char* kind_name = "vk_back";
    void on_update(rt::game& g) override;
};

}  // namespace zv
