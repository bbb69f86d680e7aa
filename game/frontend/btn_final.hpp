#pragma once
// The ending screen: its button stops the music at every tap and, once the screen has been up
// long enough to be seen, resets the progress to level 1 and returns to the title menu.
#include "runtime/entity.hpp"

namespace zv {

struct btn_final final : rt::entity {
    static constexpr const char* kind_name = "btn_final";
    static constexpr int ready_delay = 180;        // frames before a tap resets
    static constexpr double waiting_alpha = 0.45;  // the button's opacity until then

    int preparado = 0;  // 1 once the button is ready

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void on_tap(rt::game& g) override;
    void on_draw(const rt::game& g, rt::canvas& cv) const override;
    void vars(nlohmann::json& out) const override;
};

// The ending's picture, with the score the player finished on.
struct pantalla_final final : rt::entity {
    static constexpr const char* kind_name = "pantalla_final";
    static constexpr double score_x = 455, score_y = 186;  // pixels: centred, under the picture's headline
    void on_gui_draw(const rt::game& g, rt::canvas& cv) const override;
};

}  // namespace zv
