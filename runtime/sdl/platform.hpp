#pragma once
// The game's window, screen, sound and devices over SDL2.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/canvas.hpp"
#include "runtime/input.hpp"
#include "runtime/sound.hpp"
#include "runtime/sprite.hpp"

namespace rt::sdl {

// In the data folder: gamepad mappings in SDL's format, for pads SDL has none of its own for.
inline constexpr const char* pad_mappings_file = "gamecontrollerdb.txt";

struct platform_options {
    bool headless = false;          // no window and no audio device; draws off screen when asked
    std::filesystem::path data_dir; // holds sprites/, sounds/, fonts/, icons/
    std::string title = "Zarvio";
};

class platform {
public:
    // Opens the window (or the off-screen target) and checks the assets that the first frame
    // needs. Throws std::runtime_error with one clear line (no display; a missing or broken
    // asset, named by its file).
    platform(const platform_options& options, const sprite_bank& sprites);
    ~platform();
    platform(const platform&) = delete;
    platform& operator=(const platform&) = delete;

    // Hands every pending device event to `sink` as an input event in interface coordinates.
    // Window events (resize, fullscreen keys F11 and Alt+Enter, focus) are handled here.
    void poll(const std::function<void(const input_event&)>& sink);
    // The window has lost focus: the game waits.
    bool paused() const;
    // Sleeps until the next simulation step is due and says how many to run now (0 while paused,
    // at most a few after a slow frame, so a stall never spirals).
    int due_steps();

    // Drawing one frame: begin, draw through the canvas, end. A screenshot path writes a PNG of
    // exactly this frame (910 x 512).
    canvas& begin_frame();
    void end_frame(const std::filesystem::path* screenshot = nullptr);

    sound_device& sound();
    // The player's volumes, 0 to 1: the music, and every other sound.
    void set_volumes(float music, float effects);

private:
    struct impl;
    std::unique_ptr<impl> p_;
};

}  // namespace rt::sdl
