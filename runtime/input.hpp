#pragma once
// The state of every input device for one frame. Devices (SDL's events, or an input script)
// feed it events between frames; the game reads held and pressed states during the frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Keys by the names the input script uses ("left", "return", "a", "f11", ...).
enum class key : std::uint16_t {
    none, left, right, up, down, backspace, escape, space, enter, tab, lshift, rshift, lctrl, rctrl, lalt, ralt,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    n0, n1, n2, n3, n4, n5, n6, n7, n8, n9,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    count
};
std::optional<key> key_from_name(std::string_view name);
std::string_view key_name(key k);

// The left stick arrives as four more buttons, one a direction, pushed once it leaves its dead
// zone (the SDL side decides where that is). They steer as the D-pad does: a D-pad test is true
// for the D-pad button or the stick pushed the same way.
enum class pad_button : std::uint8_t {
    a, b, x, y, dpleft, dpright, dpup, dpdown, start, back, stickleft, stickright, stickup, stickdown, count
};
std::optional<pad_button> pad_button_from_name(std::string_view name);
std::string_view pad_button_name(pad_button b);

inline constexpr int pad_slots = 4;

struct touch_point {
    std::int64_t id;
    double x, y;  // interface coordinates, 910 x 512
};

// A screen rectangle that acts as a key while a touch point lies inside it.
struct touch_region {
    double left, top, width, height;
    key acts_as;
    bool contains(double x, double y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    friend bool operator==(const touch_region&, const touch_region&) = default;
};

// One event, as SDL or an input script delivers it.
struct input_event {
    enum class type : std::uint8_t { key_down, key_up, touch_down, touch_move, touch_up, pad_connect, pad_disconnect,
                                     pad_down, pad_up, quit };
    type what;
    key k = key::none;
    std::int64_t id = 0;  // touch id
    double x = 0, y = 0;
    int slot = 0;
    pad_button button = pad_button::a;
};

class input {
public:
    // Starts a new frame: what was pressed last frame is no longer pressed.
    void begin_frame();
    void apply(const input_event& e);
    // Brings the touch regions up to date with the touch points; call after the frame's events.
    void end_events();

    // The key, or a touch region that acts as it.
    bool key_held(key k) const;
    bool key_pressed(key k) const;
    // The key on the keyboard itself, whatever the touch regions do.
    bool keyboard_pressed(key k) const { return pressed_[static_cast<std::size_t>(k)]; }
    // Any key of the keyboard, any button of any pad, went down in this frame.
    bool any_keyboard_press() const;
    bool any_pad_press() const;

    void add_region(const touch_region& r);  // an identical region already in force adds nothing
    const std::vector<touch_region>& regions() const { return regions_; }

    const std::vector<touch_point>& touches() const { return touches_; }
    // Points that went down in this frame (for tap handlers).
    const std::vector<touch_point>& touch_presses() const { return presses_; }

    int pad_count() const { return pad_slots; }
    bool pad_connected(int slot) const;
    // A D-pad direction counts the stick pushed that way too; it is pressed in the frame the
    // first of the two takes it.
    bool pad_held(int slot, pad_button b) const;
    bool pad_pressed(int slot, pad_button b) const;
    // True in the frame a pad was plugged in or out; the game rescans then.
    bool pads_changed() const { return pads_changed_; }

    bool quit_requested() const { return quit_; }

private:
    static constexpr std::size_t nkeys = static_cast<std::size_t>(key::count);
    static constexpr std::size_t nbuttons = static_cast<std::size_t>(pad_button::count);
    std::array<bool, nkeys> held_{}, pressed_{};
    std::vector<touch_region> regions_;
    std::vector<bool> region_held_, region_pressed_;
    std::vector<touch_point> touches_, presses_;
    struct pad {
        bool connected = false;
        std::array<bool, nbuttons> held{}, pressed{};
        // D-pad directions, from the D-pad button or the stick: went down in this frame.
        std::array<bool, 4> steer_pressed{};
        bool steers(pad_button dpad) const;
    };
    std::array<pad, pad_slots> pads_{};
    bool pads_changed_ = false;
    bool quit_ = false;
};

}  // namespace rt
