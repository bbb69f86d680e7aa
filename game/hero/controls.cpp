#include "game/hero/controls.hpp"

namespace zv {

void add_touch_regions(game& g) {
    g.w.in().add_region(region_left);
    g.w.in().add_region(region_right);
    g.w.in().add_region(region_jump);
}

bool pad_pressed(const game& g, rt::pad_button b) {
    return g.v.gamepad_device != -1 && g.w.in().pad_pressed(g.v.gamepad_device, b);
}

bool pad_held(const game& g, rt::pad_button b) {
    return g.v.gamepad_device != -1 && g.w.in().pad_held(g.v.gamepad_device, b);
}

bool move_left_held(const game& g) { return g.w.in().key_held(rt::key::left) || pad_held(g, rt::pad_button::dpleft); }

bool move_right_held(const game& g) {
    return g.w.in().key_held(rt::key::right) || pad_held(g, rt::pad_button::dpright);
}

bool jump_pressed(const game& g) { return g.w.in().key_pressed(rt::key::up) || pad_pressed(g, rt::pad_button::a); }

void control_icon::on_create(game& g) {
    if (g.v.gamepad_device != -1) visible = false;
    // Wherever the scene put it, it stands over its region.
    const std::string& k = kind().name;
    x = k == "btn_izq" ? 48 : k == "btn_der" ? 160 : 864;
    y = place_y;
}

void vk_back::on_update(game& g) {
    if (g.w.in().key_pressed(rt::key::backspace) || pad_held(g, rt::pad_button::b)) g.w.goto_scene("room_menu");
}

}  // namespace zv
