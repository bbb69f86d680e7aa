#pragma once
// The title menu's buttons: play (which also runs the gamepad highlight and the eighth-launch
// rating prompt), exit, rate, share and rate-us.
#include "runtime/entity.hpp"

namespace zv {

inline constexpr long long rating_launch = 8;  // the launch that asks for a rating, on Android
inline constexpr int rating_delay = 30;        // frames from the play button's creation to the prompt
inline constexpr int rate_from_level = 20;     // the rate button shows from this level on
inline constexpr double offstage_y = -10000;   // where iOS keeps the buttons it hides, far above the scene

// Frame 0 not highlighted, frame 1 highlighted; the frames never animate.
struct btn_play final : rt::entity {
    static constexpr const char* kind_name = "btn_play";
    static constexpr double level_line_gap = 52;  // pixels from the button's centre down to the level line

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void on_tap(rt::game& g) override;
    void on_gui_draw(const rt::game& g, rt::canvas& cv) const override;
};

// Frame 0 not highlighted, frame 1 highlighted.
struct btn_exit final : rt::entity {
    static constexpr const char* kind_name = "btn_exit";
    void on_create(rt::game& g) override;
    void on_tap(rt::game& g) override;
};

struct btn_rate final : rt::entity {
    static constexpr const char* kind_name = "btn_rate";
    void on_create(rt::game& g) override;
    void on_tap(rt::game& g) override;
};

// Clicks; on a desktop it also copies the store page's link to the clipboard.
struct btn_share final : rt::entity {
    static constexpr const char* kind_name = "btn_share";
    void on_create(rt::game& g) override;
    void on_tap(rt::game& g) override;
};

// Opens the game's page in the store app (on a desktop, the store's web page), silently.
struct btn_rateus final : rt::entity {
    static constexpr const char* kind_name = "btn_rateus";
    void on_tap(rt::game& g) override;
};

}  // namespace zv
