/*
 * Turns a stream of input events into held and pressed states that the game can query for one
 * frame. begin_frame drops last frame's presses, apply folds in each event, and end_events then
 * derives the touch regions from the resulting touch points, so they must run in that order. A
 * press is a change from up to down, while held states carry over from frame to frame. The queries
 * only read this state, combining the keyboard with touch regions and the D-pad with the stick.
 */
#include "runtime/input.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace rt {

namespace {
// One entry for each key except key::none, hence count minus one. Both lookups search by content,
// so the order is free, but a key left out would leave a filler entry at the end that pairs an
// empty name with key::none.
constexpr std::array<std::pair<key, std::string_view>, static_cast<std::size_t>(key::count) - 1> key_names{{
    {key::left, "left"}, {key::right, "right"}, {key::up, "up"}, {key::down, "down"},
    {key::backspace, "backspace"}, {key::escape, "escape"}, {key::space, "space"}, {key::enter, "return"},
    {key::tab, "tab"}, {key::lshift, "lshift"}, {key::rshift, "rshift"}, {key::lctrl, "lctrl"},
    {key::rctrl, "rctrl"}, {key::lalt, "lalt"}, {key::ralt, "ralt"},
    {key::a, "a"}, {key::b, "b"}, {key::c, "c"}, {key::d, "d"}, {key::e, "e"}, {key::f, "f"}, {key::g, "g"},
    {key::h, "h"}, {key::i, "i"}, {key::j, "j"}, {key::k, "k"}, {key::l, "l"}, {key::m, "m"}, {key::n, "n"},
    {key::o, "o"}, {key::p, "p"}, {key::q, "q"}, {key::r, "r"}, {key::s, "s"}, {key::t, "t"}, {key::u, "u"},
    {key::v, "v"}, {key::w, "w"}, {key::x, "x"}, {key::y, "y"}, {key::z, "z"},
    {key::n0, "0"}, {key::n1, "1"}, {key::n2, "2"}, {key::n3, "3"}, {key::n4, "4"}, {key::n5, "5"},
    {key::n6, "6"}, {key::n7, "7"}, {key::n8, "8"}, {key::n9, "9"},
    {key::f1, "f1"}, {key::f2, "f2"}, {key::f3, "f3"}, {key::f4, "f4"}, {key::f5, "f5"}, {key::f6, "f6"},
    {key::f7, "f7"}, {key::f8, "f8"}, {key::f9, "f9"}, {key::f10, "f10"}, {key::f11, "f11"}, {key::f12, "f12"},
}};
// Indexed by the enum's value, so the order must match pad_button exactly.
constexpr std::array<std::string_view, static_cast<std::size_t>(pad_button::count)> button_names{
    "a", "b", "x", "y", "dpleft", "dpright", "dpup", "dpdown", "start", "back",
    "stickleft", "stickright", "stickup", "stickdown"};

constexpr auto first_dpad = static_cast<std::size_t>(pad_button::dpleft);
constexpr auto first_stick = static_cast<std::size_t>(pad_button::stickleft);

// The D-pad direction a button steers, if it steers one: the D-pad's own, or the stick's.
std::optional<std::size_t> direction_of(pad_button b) {
    // Both groups list left, right, up, down in that order, so subtracting the group's start gives
    // a shared index from 0 to 3: dpup is 6 - 4 = 2 and stickup is 12 - 10 = 2.
    auto i = static_cast<std::size_t>(b);
    if (i >= first_dpad && i < first_dpad + 4) return i - first_dpad;
    if (i >= first_stick && i < first_stick + 4) return i - first_stick;
    return std::nullopt;
}
}  // namespace

bool input::pad::steers(pad_button dpad) const {
    // The optional is read unchecked, so callers must pass a button that has a direction.
    auto d = *direction_of(dpad);
    return held[first_dpad + d] || held[first_stick + d];
}

std::optional<key> key_from_name(std::string_view name) {
    // An alias: the table knows this key as "return", which is also what key_name gives back.
    if (name == "enter") return key::enter;
    for (auto& [k, n] : key_names)
        if (n == name) return k;
    return std::nullopt;
}

std::string_view key_name(key k) {
    for (auto& [kk, n] : key_names)
        if (kk == k) return n;
    return "none";
}

std::optional<pad_button> pad_button_from_name(std::string_view name) {
    for (std::size_t i = 0; i < button_names.size(); ++i)
        if (button_names[i] == name) return static_cast<pad_button>(i);
    return std::nullopt;
}

std::string_view pad_button_name(pad_button b) { return button_names[static_cast<std::size_t>(b)]; }

void input::begin_frame() {
    // Only presses are cleared; held keys, current touches and quit_ persist. Presses from touch
    // regions stay until end_events rewrites them.
    pressed_.fill(false);
    presses_.clear();
    for (auto& p : pads_) {
        p.pressed.fill(false);
        p.steer_pressed.fill(false);
    }
    pads_changed_ = false;
}

void input::apply(const input_event& e) {
    using t = input_event::type;
    auto ki = static_cast<std::size_t>(e.k);
    bool slot_ok = e.slot >= 0 && e.slot < pad_slots;
    auto bi = static_cast<std::size_t>(e.button);
    switch (e.what) {
    case t::key_down:
        // A repeated down while the key is held is no new press. Key up leaves pressed_ alone, so
        // a key tapped within one frame still reads as pressed.
        if (!held_[ki]) pressed_[ki] = true;
        held_[ki] = true;
        break;
    case t::key_up: held_[ki] = false; break;
    case t::touch_down: {
        // Dropping an old point with this id keeps ids unique in touches_, even if no up event
        // came for it.
        std::erase_if(touches_, [&](const touch_point& p) { return p.id == e.id; });
        touches_.push_back({e.id, e.x, e.y});
        presses_.push_back({e.id, e.x, e.y});
        break;
    }
    case t::touch_move:
        for (auto& p : touches_)
            if (p.id == e.id) p.x = e.x, p.y = e.y;
        break;
    case t::touch_up: std::erase_if(touches_, [&](const touch_point& p) { return p.id == e.id; }); break;
    case t::pad_connect:
        if (slot_ok) {
            // Starting from a fresh pad keeps buttons held before a reconnect from staying stuck
            // down.
            pads_[e.slot] = pad{};
            pads_[e.slot].connected = true;
            pads_changed_ = true;
        }
        break;
    case t::pad_disconnect:
        if (slot_ok) {
            pads_[e.slot] = pad{};
            pads_changed_ = true;
        }
        break;
    case t::pad_down:
        if (slot_ok && pads_[e.slot].connected) {
            pad& p = pads_[e.slot];
            auto d = direction_of(e.button);
            // The stick pushed while the D-pad already holds the direction (or the other way
            // round) is no new press of it.
            bool steered = d && p.steers(static_cast<pad_button>(first_dpad + *d));
            // held is set last because both press tests need the state before this event. With
            // dpleft held, pushing stickleft sets pressed for the stick button but leaves
            // steer_pressed[0] false.
            if (!p.held[bi]) p.pressed[bi] = true;
            p.held[bi] = true;
            if (d && !steered) p.steer_pressed[*d] = true;
        }
        break;
    case t::pad_up:
        if (slot_ok) pads_[e.slot].held[bi] = false;
        break;
    case t::quit: quit_ = true; break;
    }
}

void input::end_events() {
    region_held_.resize(regions_.size(), false);
    region_pressed_.assign(regions_.size(), false);
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        bool now = std::any_of(touches_.begin(), touches_.end(),
                               [&](const touch_point& p) { return regions_[i].contains(p.x, p.y); });
        // A touch that went down and up within one frame still presses the key once.
        bool tapped = std::any_of(presses_.begin(), presses_.end(),
                                  [&](const touch_point& p) { return regions_[i].contains(p.x, p.y); });
        // While one finger holds the region, a second tap inside it is no new press. A finger
        // sliding in from outside does count as one.
        region_pressed_[i] = (now || tapped) && !region_held_[i];
        region_held_[i] = now;
    }
}

bool input::key_held(key k) const {
    if (held_[static_cast<std::size_t>(k)]) return true;
    for (std::size_t i = 0; i < regions_.size() && i < region_held_.size(); ++i)
        if (regions_[i].acts_as == k && region_held_[i]) return true;
    return false;
}

// Can be true while key_held is false, after a tap that began and ended within the frame.
bool input::key_pressed(key k) const {
    if (pressed_[static_cast<std::size_t>(k)]) return true;
    for (std::size_t i = 0; i < regions_.size() && i < region_pressed_.size(); ++i)
        if (regions_[i].acts_as == k && region_pressed_[i]) return true;
    return false;
}

void input::add_region(const touch_region& r) {
    if (std::find(regions_.begin(), regions_.end(), r) != regions_.end()) return;
    regions_.push_back(r);
    // A region added mid-frame sees its touch points from the next frame on.
    region_held_.push_back(false);
    region_pressed_.push_back(false);
}

bool input::pad_connected(int slot) const { return slot >= 0 && slot < pad_slots && pads_[slot].connected; }

bool input::pad_held(int slot, pad_button b) const {
    if (!pad_connected(slot)) return false;
    // Only the D-pad names merge the two sources; asking for stickleft tests the stick alone.
    if (auto i = static_cast<std::size_t>(b); i >= first_dpad && i < first_dpad + 4) return pads_[slot].steers(b);
    return pads_[slot].held[static_cast<std::size_t>(b)];
}

bool input::pad_pressed(int slot, pad_button b) const {
    if (!pad_connected(slot)) return false;
    auto i = static_cast<std::size_t>(b);
    if (i >= first_dpad && i < first_dpad + 4) return pads_[slot].steer_pressed[i - first_dpad];
    return pads_[slot].pressed[i];
}

bool input::any_keyboard_press() const {
    return std::any_of(pressed_.begin(), pressed_.end(), [](bool p) { return p; });
}

// Looks at the raw button presses, so pushing the stick counts even when the D-pad already holds
// that direction.
bool input::any_pad_press() const {
    return std::any_of(pads_.begin(), pads_.end(), [](const pad& p) {
        return p.connected && std::any_of(p.pressed.begin(), p.pressed.end(), [](bool b) { return b; });
    });
}

}  // namespace rt
