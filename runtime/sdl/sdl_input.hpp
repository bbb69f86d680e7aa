#pragma once
// SDL's device events in the game's terms: keys, touch points in interface coordinates, and
// gamepads in four fixed slots.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <SDL.h>

#include "runtime/input.hpp"
#include "runtime/sdl/sdl_ptr.hpp"

namespace rt::sdl {

// Where the 910 x 512 picture lies in an output of the given size: as large as fits with its
// shape kept, centred, the rest left as bars.
struct view_rect {
    double x = 0, y = 0, w = 0, h = 0;
};
view_rect letterbox(double out_w, double out_h);
SDL_Rect letterbox_pixels(int out_w, int out_h);

struct screen_point {
    double x = 0, y = 0;
};
// A point of a window of the given size back in interface coordinates. Points over the bars are
// pulled to the nearest edge of the picture, as SDL does with touches.
screen_point window_to_screen(double win_w, double win_h, double wx, double wy);

std::optional<key> key_from_sdl(SDL_Keycode k);
std::optional<pad_button> pad_button_from_sdl(int button);

// The left stick steers as the D-pad does. Near its centre it counts as centred whatever it
// reads (worn sticks rest off centre); a direction is pushed once the stick is about half-way
// over, and let go only once it is back inside the dead zone, so that a stick held near the
// threshold does not flicker between pushed and not.
inline constexpr int stick_dead_zone = 8000;  // of SDL's -32768 .. 32767
inline constexpr int stick_push = 16000;

using event_sink = std::function<void(const input_event&)>;

class device_events final {
public:
    device_events() = default;
    device_events(const device_events&) = delete;
    device_events& operator=(const device_events&) = delete;

    // Turns one SDL event into game events (none, one, or several), given the size of the
    // window in the same units as mouse positions. Returns false when the event is not a device
    // event at all.
    bool translate(const SDL_Event& e, double win_w, double win_h, const event_sink& sink);

    // The slot a pad with this SDL instance id sits in, or -1.
    int slot_of(SDL_JoystickID id) const;

private:
    void pad_added(int device_index, const event_sink& sink);
    void pad_removed(SDL_JoystickID id, const event_sink& sink);

    void stick_moved(const SDL_ControllerAxisEvent& a, const event_sink& sink);

    struct pad {
        controller_ptr controller;
        SDL_JoystickID id = -1;
        std::array<bool, 4> stick{};  // left, right, up, down pushed
    };
    std::array<pad, pad_slots> pads_{};
    bool mouse_held_ = false;
};

}  // namespace rt::sdl
