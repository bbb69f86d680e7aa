#pragma once
// An instruction screen: it shows one picture of the instructions strip, and any tap, A or B of
// the selected gamepad, or Return or Space, moves on to the next scene in scene order. Which
// picture a screen shows is the platform's: a phone teaches the touch pads first and is tapped
// on; a desktop teaches the keys first and says Enter.
#include <array>

#include "game/game.hpp"
#include "runtime/entity.hpp"

namespace zv {

struct instrucciones final : rt::entity {
    static constexpr const char* kind_name = "instrucciones";
    // By the screen's place in the strip (the scene data's `pantalla`, 1 to 3).
    static constexpr std::array<const char*, 3> phone_pictures{"spr_instrucciones_1", "spr_instrucciones_2",
                                                               "spr_instrucciones_3"};  // touch, keys, goal
    static constexpr std::array<const char*, 3> desktop_pictures{"spr_instrucciones_pc_1", "spr_instrucciones_pc_2",
                                                                 "spr_instrucciones_pc_3"};  // keys, touch, goal
    // The gamepad hint follows the picture's own footer on its line (pixels): "TAP TO CONTINUE"
    // ends at x 580, "PRESS ENTER OR TAP" at 607.
    static constexpr double phone_hint_x = 592, desktop_hint_x = 619, hint_y = 488;

    int pantalla = 1;

    void set_value(rt::game& g, std::string_view name, const rt::property& value) override;
    void on_update(rt::game& g) override;
    void on_any_tap(rt::game& g) override;
    void on_gui_draw(const rt::game& g, rt::canvas& cv) const override;
    void vars(nlohmann::json& out) const override;
};

// Scene start code of the first instruction scene.
void instrucciones_scene_start(game& g);

}  // namespace zv
