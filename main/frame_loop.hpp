#pragma once
// The way of one frame, from the devices to the picture. frame() reads top to bottom:
//   input      this frame's events: held over, from the window, from the input script
//   services   the outside services see the input and run their clocks
//   simulate   the game's frame (or, under an advert, a frame in which nothing moves)
//   draw       the scene and the services' overlay, when the frame is to be seen
//   present    the picture to the window, and to any screenshot asked for at this frame
//   end        the frame's scene switch, restart or quit is carried out
// run() repeats it: at the game's pace in a window, as fast as it goes headless.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "main/services.hpp"
#include "runtime/input_script.hpp"
#include "runtime/sdl/platform.hpp"
#include "runtime/world.hpp"

namespace zv {

struct frame_plan {
    std::optional<std::int64_t> frames;  // the run stops after this many
    std::vector<rt::script_event> script;
    rt::input_recorder* recorder = nullptr;  // what the run's input was, as a script
    std::map<std::int64_t, std::vector<std::filesystem::path>> screenshots;  // by frame
};

class frame_loop final {
public:
    // With no screen nothing is drawn.
    frame_loop(rt::world& w, desktop_services& svc, rt::sdl::platform* screen, frame_plan plan);

    // Runs frames until the game quits or the planned number has run.
    void run(bool headless);

private:
    // One frame; false once the run is over. `show` is false for the frames of a catch-up
    // burst that never reach the screen.
    bool frame(bool show);
    void input(std::int64_t frame);
    void services();
    void draw();
    void present(const std::vector<std::filesystem::path>* screenshots);

    void apply(const rt::input_event& e);

    rt::world& w_;
    desktop_services& svc_;
    rt::sdl::platform* screen_;
    frame_plan plan_;
    std::size_t next_event_ = 0;  // in the script
    // Events that arrive while no frame runs (the window is paused) wait for the next frame.
    std::vector<rt::input_event> held_;
};

}  // namespace zv
