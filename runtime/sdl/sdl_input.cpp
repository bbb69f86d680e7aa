/*
 * Turns SDL events into input events and hands each one to a sink as soon as it is made. Window
 * positions go through the letterbox arithmetic, keys and pad buttons through lookups that keep no
 * state. The translate method picks the handler by event type. Between events it remembers which
 * pad sits in which slot, which stick directions are pushed, and whether the mouse is held. Button
 * and stick events name a pad by its SDL instance id, so they count only once that pad has been
 * added to a slot.
 */
#include "runtime/sdl/sdl_input.hpp"

#include <algorithm>
#include <cmath>

namespace rt::sdl {

view_rect letterbox(double out_w, double out_h) {
    // An output without area gives an all-zero rectangle, which window_to_screen tests for before
    // it divides.
    if (out_w <= 0 || out_h <= 0) return {};
    // The tighter side decides. An output of 1820 x 1200 allows 2 times across and about 2.34
    // down, so the picture is 1820 x 1024 with bars 88 high above and below.
    double scale = std::min(out_w / screen_width, out_h / screen_height);
    double w = screen_width * scale, h = screen_height * scale;
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

SDL_Rect letterbox_pixels(int out_w, int out_h) {
    auto v = letterbox(out_w, out_h);
    // Round the size and centre what is left, so that the bars differ by a pixel at most.
    int w = static_cast<int>(std::lround(v.w)), h = static_cast<int>(std::lround(v.h));
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

screen_point window_to_screen(double win_w, double win_h, double wx, double wy) {
    auto v = letterbox(win_w, win_h);
    // With no picture to measure against, the answer is the middle of the screen, not a division
    // by zero.
    if (v.w <= 0 || v.h <= 0) return {screen_width / 2.0, screen_height / 2.0};
    // The letterbox undone: in an 1820 x 1200 window the point (910, 600) becomes (455, 256). A
    // point at y = 40 lies in the upper bar and gives -24, which the clamp makes 0. The far edges
    // are included, so x can be exactly 910.
    double x = (wx - v.x) * screen_width / v.w;
    double y = (wy - v.y) * screen_height / v.h;
    return {std::clamp(x, 0.0, double(screen_width)), std::clamp(y, 0.0, double(screen_height))};
}

std::optional<key> key_from_sdl(SDL_Keycode k) {
    // Letters, digits and function keys are mapped by their distance from the first of the run, so
    // the matching key enumerators must stay consecutive and in the same order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<key>(static_cast<int>(key::a) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<key>(static_cast<int>(key::n0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<key>(static_cast<int>(key::f1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_LEFT: return key::left;
    case SDLK_RIGHT: return key::right;
    case SDLK_UP: return key::up;
    case SDLK_DOWN: return key::down;
    case SDLK_BACKSPACE: return key::backspace;
    // Android's Back button leaves a screen as backspace does on a keyboard.
    case SDLK_AC_BACK: return key::backspace;
    case SDLK_ESCAPE: return key::escape;
    case SDLK_SPACE: return key::space;
    case SDLK_RETURN: return key::enter;
    case SDLK_KP_ENTER: return key::enter;
    case SDLK_TAB: return key::tab;
    case SDLK_LSHIFT: return key::lshift;
    case SDLK_RSHIFT: return key::rshift;
    case SDLK_LCTRL: return key::lctrl;
    case SDLK_RCTRL: return key::rctrl;
    case SDLK_LALT: return key::lalt;
    case SDLK_RALT: return key::ralt;
    default: return std::nullopt;
    }
}

std::optional<pad_button> pad_button_from_sdl(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return pad_button::a;
    case SDL_CONTROLLER_BUTTON_B: return pad_button::b;
    case SDL_CONTROLLER_BUTTON_X: return pad_button::x;
    case SDL_CONTROLLER_BUTTON_Y: return pad_button::y;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad_button::dpleft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad_button::dpright;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad_button::dpup;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad_button::dpdown;
    case SDL_CONTROLLER_BUTTON_START: return pad_button::start;
    case SDL_CONTROLLER_BUTTON_BACK: return pad_button::back;
    // Buttons without a counterpart here, such as the shoulders, give nothing, and translate then
    // drops the event.
    default: return std::nullopt;
    }
}

int device_events::slot_of(SDL_JoystickID id) const {
    for (int i = 0; i < pad_slots; ++i)
        if (pads_[i].controller && pads_[i].id == id) return i;
    return -1;
}

void device_events::pad_added(int device_index, const event_sink& sink) {
    // Pads already present when the subsystem starts arrive here too, and a pad may be announced
    // again after it was opened: one controller, one slot.
    if (slot_of(SDL_JoystickGetDeviceInstanceID(device_index)) >= 0) return;
    auto free = std::find_if(pads_.begin(), pads_.end(), [](const pad& p) { return !p.controller; });
    if (free == pads_.end()) return;  // a fifth pad is left alone
    // The device index serves only to open the pad. If opening fails, the slot has not been
    // touched and stays free.
    controller_ptr c(SDL_GameControllerOpen(device_index));
    if (!c) {
        SDL_Log("cannot open gamepad %d: %s", device_index, SDL_GetError());
        return;
    }
    // Later events carry the instance id and not the device index, so this is what slot_of has to
    // find.
    free->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get()));
    free->controller = std::move(c);
    input_event ev{input_event::type::pad_connect};
    ev.slot = static_cast<int>(free - pads_.begin());
    sink(ev);
}

void device_events::pad_removed(SDL_JoystickID id, const event_sink& sink) {
    int slot = slot_of(id);
    // A pad that never got a slot, because all were taken or it would not open, leaves without an
    // event.
    if (slot < 0) return;
    pads_[slot].controller.reset();
    pads_[slot].id = -1;
    // The next pad to take this slot starts with its stick centred.
    pads_[slot].stick = {};
    input_event ev{input_event::type::pad_disconnect};
    ev.slot = slot;
    sink(ev);
}

void device_events::stick_moved(const SDL_ControllerAxisEvent& a, const event_sink& sink) {
    int slot = slot_of(a.which);
    if (slot < 0 || (a.axis != SDL_CONTROLLER_AXIS_LEFTX && a.axis != SDL_CONTROLLER_AXIS_LEFTY)) return;
    // Left and up are the negative ends of their axes.
    std::size_t negative = a.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 2;
    auto& pushed = pads_[slot].stick;
    // A stick flicked from one side to the other lets go of the first before it pushes the second.
    for (bool letting_go : {true, false})
        for (std::size_t dir : {negative, negative + 1}) {
            // How far the stick leans towards dir, positive on that side. As an int, -32768 can be
            // negated without overflow.
            int along = dir == negative ? -int(a.value) : int(a.value);
            // A reading of -17000 on the x axis pushes left; at -9000 left stays pushed, and at
            // -7000 it is let go.
            bool now = pushed[dir] ? along >= stick_dead_zone : along >= stick_push;
            // The first pass lets through only releases and the second only pushes. A jump from
            // -20000 to 20000 thus sends left up, then right down.
            if (now == pushed[dir] || now == letting_go) continue;
            pushed[dir] = now;
            input_event ev{now ? input_event::type::pad_down : input_event::type::pad_up};
            ev.slot = slot;
            // The four stick buttons must follow stickleft in the order of the stick array: left,
            // right, up, down.
            ev.button = static_cast<pad_button>(static_cast<int>(pad_button::stickleft) + static_cast<int>(dir));
            sink(ev);
        }
}

bool device_events::translate(const SDL_Event& e, double win_w, double win_h, const event_sink& sink) {
    using t = input_event::type;
    auto touch = [&](t what, std::int64_t id, screen_point p) {
        input_event ev{what};
        ev.id = id;
        ev.x = p.x;
        ev.y = p.y;
        sink(ev);
    };
    // When SDL is told to make touches out of mouse clicks, those touches stand for the mouse.
    auto mouse_is_touch = [] { return SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE); };

    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key gives a single key_down. Repeats and unmapped keys still return true, as they
        // are device events even when nothing comes of them.
        if (e.key.repeat) return true;
        auto k = key_from_sdl(e.key.keysym.sym);
        if (!k) return true;
        input_event ev{e.type == SDL_KEYDOWN ? t::key_down : t::key_up};
        ev.k = *k;
        sink(ev);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come normalised to the whole window; the picture is only part of it.
        auto p = window_to_screen(win_w, win_h, e.tfinger.x * win_w, e.tfinger.y * win_h);
        t what = e.type == SDL_FINGERDOWN ? t::touch_down : e.type == SDL_FINGERUP ? t::touch_up : t::touch_move;
        touch(what, static_cast<std::int64_t>(e.tfinger.fingerId), p);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A real touch arrives twice, as a finger and as a made-up click: keep the finger.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouse_is_touch())
            return true;
        // Presses and releases must alternate: a second press while held, or a release while not
        // held, sends nothing.
        if ((e.type == SDL_MOUSEBUTTONDOWN) == mouse_held_) return true;  // a lost press or release
        mouse_held_ = e.type == SDL_MOUSEBUTTONDOWN;
        // The mouse acts as one more touch point, under the fixed id -1 from press to release.
        touch(mouse_held_ ? t::touch_down : t::touch_up, -1, window_to_screen(win_w, win_h, e.button.x, e.button.y));
        return true;
    case SDL_MOUSEMOTION:
        // Moving the mouse with no button held is not a touch.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_held_) return true;
        touch(t::touch_move, -1, window_to_screen(win_w, win_h, e.motion.x, e.motion.y));
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added pad SDL puts a device index in this field; for a removed one it is the
        // instance id.
        pad_added(e.cdevice.which, sink);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        pad_removed(e.cdevice.which, sink);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        stick_moved(e.caxis, sink);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int slot = slot_of(e.cbutton.which);
        auto b = pad_button_from_sdl(e.cbutton.button);
        if (slot < 0 || !b) return true;
        input_event ev{e.type == SDL_CONTROLLERBUTTONDOWN ? t::pad_down : t::pad_up};
        ev.slot = slot;
        ev.button = *b;
        sink(ev);
        return true;
    }
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        sink(input_event{t::quit});
        return true;
    default:
        return false;
    }
}

}  // namespace rt::sdl
