/*
 * Turns keys, touch regions and the selected gamepad into plain questions, such as whether to
 * steer left or jump, so that the hero and the menus need not know which device answered. The
 * regions act as keys, so the tests for held and pressed keys cover touch as well. The control
 * icons share one global flag, `touch_pads_shown`, and copy it into their own `shown`.
 */
#include "game/hero/controls.hpp"

#include <nlohmann/json.hpp>

#include "runtime/canvas.hpp"

namespace zv {

namespace {
bool held(const game& g, rt::key k) { return g.w.in().key_held(k); }
bool pressed(const game& g, rt::key k) { return g.w.in().key_pressed(k); }
}  // namespace

void add_touch_regions(game& g) {
    g.w.in().add_region(region_left);
    g.w.in().add_region(region_right);
    g.w.in().add_region(region_jump);
}

bool pad_pressed(const game& g, rt::pad_button b) {
    // Slot -1 means no pad; this test comes first so that the input is never asked about that
    // slot.
    return g.v.gamepad_device != -1 && g.w.in().pad_pressed(g.v.gamepad_device, b);
}

bool pad_held(const game& g, rt::pad_button b) {
    return g.v.gamepad_device != -1 && g.w.in().pad_held(g.v.gamepad_device, b);
}

bool move_left_held(const game& g) {
    return held(g, rt::key::left) || held(g, rt::key::a) || pad_held(g, rt::pad_button::dpleft);
}

bool move_right_held(const game& g) {
    return held(g, rt::key::right) || held(g, rt::key::d) || pad_held(g, rt::pad_button::dpright);
}

bool jump_pressed(const game& g) {
    return pressed(g, rt::key::up) || pressed(g, rt::key::space) || pressed(g, rt::key::w) ||
           pressed(g, rt::key::z) || pad_pressed(g, rt::pad_button::a);
}

bool back_pressed(const game& g) {
    return pressed(g, rt::key::backspace) || pressed(g, rt::key::escape) || pad_held(g, rt::pad_button::b);
}

bool keyboard_pressed(const game& g, rt::key k) { return g.w.in().keyboard_pressed(k); }

bool confirm_pressed(const game& g) { return keyboard_pressed(g, rt::key::enter) || keyboard_pressed(g, rt::key::space); }

bool escape_pressed(const game& g) { return keyboard_pressed(g, rt::key::escape); }

void control_icon::on_create(game& g) {
    if (g.v.gamepad_device != -1) visible = false;
    shown = g.v.touch_pads_shown;
    // Wherever the scene put it, it stands over its region.
    const std::string& k = kind().name;
    // The left region runs from -2 to 98, with its middle at 48; the jump region runs from 814 to
    // 914, with its middle at 864.
    x = k == "btn_izq" ? 48 : k == "btn_der" ? 160 : 864;
    y = place_y;
}

// A touch shows the pads at once, in the frame its region already acts; a key or a pad button
// hides them. (Phones show them always.)
void control_icon::on_update(game& g) {
    // Phones stop here, so `shown` keeps the value copied at creation.
    if (g.launch.platform != platform_kind::other) return;
    const rt::input& in = g.w.in();
    // Touch is tested first, so it wins when a key goes down in the same frame.
    if (!in.touch_presses().empty()) g.v.touch_pads_shown = true;
    else if (in.any_keyboard_press() || in.any_pad_press()) g.v.touch_pads_shown = false;
    shown = g.v.touch_pads_shown;
}

void control_icon::on_draw(const game& g, rt::canvas& cv) const {
    if (shown) rt::entity::on_draw(g, cv);
}

void control_icon::vars(nlohmann::json& out) const { out["shown"] = shown; }

void vk_back::on_update(game& g) {
    if (back_pressed(g)) g.w.goto_scene("room_menu");
}

}  // namespace zv
