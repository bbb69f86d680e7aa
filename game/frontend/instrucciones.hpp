#pragma once
// An instruction screen: it shows one picture of the instructions strip (the scene data picks
// the frame), and any tap, or A or B of the selected gamepad, moves on to the next scene in
// scene order.
#include "game/game.hpp"
#include "runtime/entity.hpp"

namespace zv {

struct instrucciones final : rt::entity {
    static constexpr const char* kind_name = "instrucciones";
    // The gamepad hint follows the picture's own "TAP TO CONTINUE" footer on its line (pixels).
    static constexpr double hint_x = 592, hint_y = 488;

    void on_update(rt::game& g) override;
    void on_any_tap(rt::game& g) override;
    void on_gui_draw(const rt::game& g, rt::canvas& cv) const override;
};

// Scene start code of the first instruction scene.
void instrucciones_scene_start(game& g);

}  // namespace zv
