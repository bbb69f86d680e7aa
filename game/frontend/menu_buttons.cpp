#include "game/frontend/menu_buttons.hpp"

#include "game/text_outline.hpp"
#include "game/game.hpp"
#include "game/hero/controls.hpp"
#include "game/services/calls.hpp"
#include "runtime/canvas.hpp"

namespace zv {

namespace {

constexpr const char* click = "snd_click";

// The highlight lives in the frames of every play and exit button.
void set_highlight(game& g, int play_frame, int exit_frame) {
    g.w.each<btn_play>([&](btn_play& b) {
        b.image_speed = 0;
        b.image_index = play_frame;
    });
    g.w.each<btn_exit>([&](btn_exit& b) {
        b.image_speed = 0;
        b.image_index = exit_frame;
    });
}

bool ios(const game& g) { return g.launch.platform == platform_kind::ios; }

void hide_offstage(rt::entity& e) {
    e.visible = false;
    e.y = offstage_y;
}

// iOS hides the exit button because an app there must not quit itself: a hidden exit is not
// there for the highlight either, or the pad would quit through an invisible button.
bool exit_shown(const game& g) {
    bool shown = false;
    g.w.each<btn_exit>([&](const btn_exit& b) { shown = shown || b.visible; });
    return shown;
}

}  // namespace

void btn_play::on_create(game& g) {
    // Play and exit stand side by side; with the exit hidden (iOS), play alone takes the middle.
    if (!exit_shown(g)) x = g.w.scene_width() / 2.0;
    if (g.v.num_ejecuciones == rating_launch && g.launch.platform == platform_kind::android)
        set_timer(0, rating_delay);
    if (g.v.gamepad_device != -1) {
        // The rate button has no place in the pad's left-right highlight.
        g.w.each<btn_rate>([](btn_rate& b) { b.visible = false; });
        set_highlight(g, 1, 0);
    } else {
        g.w.each<btn_rate>([](btn_rate& b) { b.visible = true; });
        set_highlight(g, 0, 0);
    }
}

// The pad's clicks sound whatever the sound setting: they are the only feedback of the highlight.
// The keyboard moves the same highlight: the arrows as the D-pad, Return and Space as the face
// buttons. The first key used shows the highlight on play, so that Return alone starts the game.
// Escape is the exit, asking nothing, where there is one (iOS has none).
void btn_play::on_update(game& g) {
    const btn_exit* exit = g.w.first<btn_exit>();
    bool nothing_lit = frame() != 1 && !(exit && exit->frame() == 1);
    if (nothing_lit && g.w.in().any_keyboard_press()) set_highlight(g, 1, 0);
    if (escape_pressed(g) && exit_shown(g)) {
        g.w.play_sound(click);
        quit_game(g);
        return;
    }
    if ((pad_pressed(g, rt::pad_button::dpright) || keyboard_pressed(g, rt::key::right)) && exit_shown(g)) {
        set_highlight(g, 0, 1);
        g.w.play_sound(click);
    }
    if (pad_pressed(g, rt::pad_button::dpleft) || keyboard_pressed(g, rt::key::left)) {
        set_highlight(g, 1, 0);
        g.w.play_sound(click);
    }
    if (pad_pressed(g, rt::pad_button::a) || pad_pressed(g, rt::pad_button::b) || confirm_pressed(g)) {
        if (exit && exit->frame() == 1) {
            g.w.play_sound(click);
            quit_game(g);
        }
        if (frame() == 1) {
            g.w.play_sound(click);
            g.w.goto_scene("room_mapa");
        }
    }
}

void btn_play::on_timer(game& g, int timer) {
    if (timer == 0) rating_prompt(g);
}

void btn_play::on_tap(game& g) {
    play_if_music(g, click);
    g.w.goto_scene("room_mapa");
}

// Where play goes on, so that a returning player knows what the button leads to.
void btn_play::on_gui_draw(const game& g, rt::canvas& cv) const {
    text_outline_pequena(cv, x, y + level_line_gap, 1, "LEVEL " + std::to_string(g.v.nivel), rt::white, 1,
                         rt::halign::center);
}

void btn_exit::on_create(game& g) {
    if (ios(g)) hide_offstage(*this);
}

// The exit, rate and share clicks sound whatever the sound setting.
void btn_exit::on_tap(game& g) {
    g.w.play_sound(click);
    quit_game(g);
}

// The menu makes the rate button after the play button, so that the level rule has the last
// word; the play button's "hide every rate button" for a pad then finds none, and the rate
// button, which the pad's highlight never reaches, has to hide itself.
void btn_rate::on_create(game& g) {
    if (ios(g)) hide_offstage(*this);
    if (g.v.nivel < rate_from_level) visible = false;
    if (g.v.gamepad_device != -1) visible = false;
}

void btn_rate::on_tap(game& g) {
    g.w.play_sound(click);
    rating_prompt(g);
}

void btn_share::on_create(game& g) {
    if (ios(g)) hide_offstage(*this);
}

// A desktop has no share sheet: the link goes to the clipboard, for the player to paste where
// they like (the desktop says so on screen).
void btn_share::on_tap(game& g) {
    g.w.play_sound(click);
    if (g.launch.platform == platform_kind::other) copy_to_clipboard(g, g.s.store_page_url);
}

// A desktop has no store app to open the game's page in: it opens the store's web page.
void btn_rateus::on_tap(game& g) {
    open_link(g, g.launch.platform == platform_kind::other ? g.s.store_page_url : g.s.store_app_url);
}

}  // namespace zv
