#include "runtime/input.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace rt {

namespace {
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
constexpr std::array<std::string_view, static_cast<std::size_t>(pad_button::count)> button_names{
    "a", "b", "x", "y", "dpleft", "dpright", "dpup", "dpdown", "start", "back"};
}  // namespace

std::optional<key> key_from_name(std::string_view name) {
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
    pressed_.fill(false);
    presses_.clear();
    for (auto& p : pads_) p.pressed.fill(false);
    pads_changed_ = false;
}

void input::apply(const input_event& e) {
    using t = input_event::type;
    auto ki = static_cast<std::size_t>(e.k);
    bool slot_ok = e.slot >= 0 && e.slot < pad_slots;
    auto bi = static_cast<std::size_t>(e.button);
    switch (e.what) {
    case t::key_down:
        if (!held_[ki]) pressed_[ki] = true;
        held_[ki] = true;
        break;
    case t::key_up: held_[ki] = false; break;
    case t::touch_down: {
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
            if (!pads_[e.slot].held[bi]) pads_[e.slot].pressed[bi] = true;
            pads_[e.slot].held[bi] = true;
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
    return pad_connected(slot) && pads_[slot].held[static_cast<std::size_t>(b)];
}

bool input::pad_pressed(int slot, pad_button b) const {
    return pad_connected(slot) && pads_[slot].pressed[static_cast<std::size_t>(b)];
}

}  // namespace rt
