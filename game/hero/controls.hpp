#pragma once
// The player's inputs: the three touch regions, the arrow keys and one gamepad, each an
// alternative to the others; and the Back entity and the control icons.
#include "game/game.hpp"
#include "runtime/entity.hpp"

namespace zv {

// Touch regions in interface coordinates, each acting as one key.
inline constexpr rt::touch_region region_left{-2, 414, 100, 100, rt::key::left};
inline constexpr rt::touch_region region_right{120, 414, 100, 100, rt::key::right};
inline constexpr rt::touch_region region_jump{814, 414, 100, 100, rt::key::up};

void add_touch_regions(game& g);

bool move_left_held(const game& g);
bool move_right_held(const game& g);
bool jump_pressed(const game& g);
// Gamepad tests are false while no gamepad is selected.
bool pad_pressed(const game& g, rt::pad_button b);
bool pad_held(const game& g, rt::pad_button b);

// btn_izq, btn_der, btn_salto: they only show where the regions are.
struct control_icon final : rt::entity {
    static constexpr double place_y = 464;
    void on_create(rt::game& g) override;
};

// Backspace (the Android Back key) or the gamepad's B leaves the level for the title menu.
struct vk_back final : rt::entity {
    static constexpr const char* kind_name = "vk_back";
    void on_update(rt::game& g) override;
};

}  // namespace zv
