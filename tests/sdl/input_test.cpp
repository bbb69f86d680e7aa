// SDL's events turned into the game's: keys, the mouse and fingers through the letterbox, and
// gamepads plugged in and out through SDL's virtual controllers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/platform.hpp"
#include "runtime/sdl/sdl_input.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

using type = rt::input_event::type;

// Checks how SDL events become the game's input events, by two routes. Key and pointer tests build
// an SDL_Event by hand and pass it through translate(), which collects whatever device_events
// hands to its callback for a window of the given size. That object remembers a press between
// calls, so the order of calls within a test matters. Gamepad tests instead attach virtual
// controllers and poll a windowed platform, which must have shown a frame before it looks for
// pads.
std::vector<rt::input_event> translate(rt::sdl::device_events& d, const SDL_Event& e, double w = 1820,
                                       double h = 1024) {
    std::vector<rt::input_event> out;
    d.translate(e, w, h, [&](const rt::input_event& ev) { out.push_back(ev); });
    return out;
}

// A nonzero repeat marks the events SDL sends while a key is held down.
SDL_Event key_event(Uint32 t, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = t;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// The which field names the mouse; SDL_TOUCH_MOUSEID there marks a click that SDL made from a
// touch.
SDL_Event mouse_button(Uint32 t, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = t;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// No button is filled in here, so whether a motion is a drag depends on the press or release
// translated before it.
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

TEST(keys, sdl_keys_map_to_game_keys) {
    struct row {
        SDL_Keycode sdl;
        rt::key k;
    };
    // Some game keys have two sources: the Android back key counts as backspace, and the keypad's
    // Enter as the main one.
    const std::vector<row> rows{
        {SDLK_LEFT, rt::key::left},      {SDLK_RIGHT, rt::key::right},       {SDLK_UP, rt::key::up},
        {SDLK_DOWN, rt::key::down},      {SDLK_BACKSPACE, rt::key::backspace}, {SDLK_AC_BACK, rt::key::backspace},
        {SDLK_ESCAPE, rt::key::escape},  {SDLK_SPACE, rt::key::space},       {SDLK_RETURN, rt::key::enter},
        {SDLK_KP_ENTER, rt::key::enter}, {SDLK_TAB, rt::key::tab},           {SDLK_LSHIFT, rt::key::lshift},
        {SDLK_RSHIFT, rt::key::rshift},  {SDLK_LCTRL, rt::key::lctrl},       {SDLK_RCTRL, rt::key::rctrl},
        {SDLK_LALT, rt::key::lalt},      {SDLK_RALT, rt::key::ralt},         {SDLK_a, rt::key::a},
        {SDLK_m, rt::key::m},            {SDLK_z, rt::key::z},               {SDLK_0, rt::key::n0},
        {SDLK_9, rt::key::n9},           {SDLK_F1, rt::key::f1},             {SDLK_F11, rt::key::f11},
        {SDLK_F12, rt::key::f12},
    };
    rt::sdl::device_events d;
    for (const auto& r : rows) {
        SCOPED_TRACE(SDL_GetKeyName(r.sdl));
        auto down = translate(d, key_event(SDL_KEYDOWN, r.sdl));
        auto up = translate(d, key_event(SDL_KEYUP, r.sdl));
        // Stops here on a wrong count, because indexing an empty vector below would be undefined.
        ASSERT_EQ(down.size(), 1u);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(down[0].what, type::key_down);
        EXPECT_EQ(down[0].k, r.k);
        EXPECT_EQ(up[0].what, type::key_up);
        EXPECT_EQ(up[0].k, r.k);
    }
    // The left arrow was released in the table above, so it is the repeat flag that drops this
    // event, not a key still held.
    EXPECT_TRUE(translate(d, key_event(SDL_KEYDOWN, SDLK_LEFT, true)).empty()) << "key repeats are not presses";
    EXPECT_TRUE(translate(d, key_event(SDL_KEYDOWN, SDLK_CAPSLOCK)).empty());
}

TEST(pointer, mouse_acts_as_touch_minus_one_through_the_letterbox) {
    // A 1920 x 1024 window shows the picture at twice its size with 50-pixel bars at the sides.
    rt::sdl::device_events d;
    EXPECT_TRUE(translate(d, mouse_motion(500, 500), 1920, 1024).empty()) << "motion without a press";
    // The scale is 2, so x is (250 - 50) / 2 = 100 and y is 100 / 2 = 50.
    auto down = translate(d, mouse_button(SDL_MOUSEBUTTONDOWN, 250, 100), 1920, 1024);
    auto move = translate(d, mouse_motion(450, 300), 1920, 1024);
    // x comes to (10 - 50) / 2 = -20 and is pulled to 0. The release is still reported, or the
    // game would think the touch was held on.
    auto up = translate(d, mouse_button(SDL_MOUSEBUTTONUP, 10, 300), 1920, 1024);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(move.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(down[0].what, type::touch_down);
    // The mouse has a fixed id of its own, apart from the ids the fingers bring with them.
    EXPECT_EQ(down[0].id, -1);
    EXPECT_DOUBLE_EQ(down[0].x, 100);
    EXPECT_DOUBLE_EQ(down[0].y, 50);
    EXPECT_EQ(move[0].what, type::touch_move);
    EXPECT_DOUBLE_EQ(move[0].x, 200);
    EXPECT_DOUBLE_EQ(move[0].y, 150);
    EXPECT_EQ(up[0].what, type::touch_up);
    EXPECT_DOUBLE_EQ(up[0].x, 0) << "released over the bar: at the picture's edge";
    EXPECT_TRUE(translate(d, mouse_motion(450, 300), 1920, 1024).empty()) << "released: no more moves";
}

TEST(pointer, clicks_that_are_not_plain_left_clicks_are_ignored) {
    struct row {
        std::string why;
        SDL_Event e;
    };
    // SDL can report one touch as a finger and as a mouse click; taking both would press twice.
    const std::vector<row> rows{
        {"made up by SDL from a real touch", mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
        {"right button", mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)},
        {"middle button", mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE)},
        {"release without a press", mouse_button(SDL_MOUSEBUTTONUP, 10, 10)},
    };
    for (const auto& r : rows) {
        // A new object for each row, so nothing remembered from one click can affect the next.
        rt::sdl::device_events d;
        EXPECT_TRUE(translate(d, r.e).empty()) << r.why;
        // An ignored click must not be remembered as a press either, or this motion would come out
        // as a drag.
        EXPECT_TRUE(translate(d, mouse_motion(20, 20)).empty()) << r.why << ": no drag follows";
    }
}

TEST(pointer, fingers_keep_their_ids_and_map_through_the_letterbox) {
    // Kept for all rows, so finger 8 goes down while 7 is still held, and 7 then lifts under its
    // own id.
    rt::sdl::device_events d;
    struct row {
        Uint32 sdl;
        type what;
        SDL_FingerID id;
        float nx, ny;     // normalised to the window, as SDL gives them
        double x, y;      // expected interface position
    };
    // A 910 x 1024 window: the picture in the middle half, bars above and below.
    const std::vector<row> rows{
        {SDL_FINGERDOWN, type::touch_down, 7, 0.5f, 0.5f, 455, 256},
        {SDL_FINGERMOTION, type::touch_move, 7, 0.25f, 0.375f, 227.5, 128},
        {SDL_FINGERDOWN, type::touch_down, 8, 1.0f, 0.75f, 910, 512},
        {SDL_FINGERUP, type::touch_up, 7, 0.0f, 0.1f, 0, 0},
    };
    for (const auto& r : rows) {
        SDL_Event e{};
        e.type = r.sdl;
        e.tfinger.fingerId = r.id;
        e.tfinger.x = r.nx;
        e.tfinger.y = r.ny;
        // The picture spans y 256 to 768 at scale 1. A finger at 0.375 is at 384 in the window, so
        // 128 in the picture; one at 0.1 is at 102.4, above the picture, and is pulled to 0.
        auto got = translate(d, e, 910, 1024);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].what, r.what);
        EXPECT_EQ(got[0].id, r.id);
        // Finger positions are floats, and values such as 0.1 are not exact in them, hence the
        // small margin.
        EXPECT_NEAR(got[0].x, r.x, 1e-3);
        EXPECT_NEAR(got[0].y, r.y, 1e-3);
    }
}

TEST(pointer, quit_and_unrelated_events) {
    rt::sdl::device_events d;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto got = translate(d, quit);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, type::quit);
    SDL_Event other{};
    // Stands for the many SDL events that mean nothing to the game and must give no event.
    other.type = SDL_CLIPBOARDUPDATE;
    EXPECT_TRUE(translate(d, other).empty());
}

// Gamepads need the real event queue: a windowed platform under the dummy video driver, with
// SDL's virtual controllers standing in for hardware.
class gamepads : public testing::Test {
protected:
    gamepads() : p(data.options(false), data.sprites()) {
        // As in the game, pads are looked for once the first frame is on screen.
        p.begin_frame().rect(0, 0, 10, 10, rt::white, 1);
        p.end_frame();
    }
    // Detaching a pad shifts the device indexes after it, so the loop runs from the last one down.
    // This body runs before the members are destroyed, so the platform still exists while the pads
    // go, and none are left over for the next test.
    ~gamepads() override {
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }

    // Plugs in a pad; returns its SDL instance id.
    SDL_JoystickID plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Asking for SDL's full set of axes and buttons lets press() and tilt() pass the
        // controller enums straight in as indexes.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // A device index changes as other pads come and go; the instance id stays with this pad,
        // so the tests hold on to that.
        return SDL_JoystickGetDeviceInstanceID(index);
    }
    // Looks the pad up afresh because its index may have moved since plug(). An id that is no
    // longer attached matches nothing.
    void unplug(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void press(SDL_JoystickID id, SDL_GameControllerButton b, bool down) {
        // SDL finds only opened joysticks by instance id, so events() has to run between plug()
        // and the first press or tilt, to let the platform open the pad. A failed ASSERT leaves
        // only this helper; the test itself goes on.
        auto* j = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(j, nullptr) << "the platform should have opened the pad";
        SDL_JoystickSetVirtualButton(j, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // Values run from -32768 to 32767 with 0 at rest, and negative y is up. An axis keeps its
    // value until it is set again.
    void tilt(SDL_JoystickID id, SDL_GameControllerAxis axis, Sint16 value) {
        auto* j = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(j, nullptr) << "the platform should have opened the pad";
        SDL_JoystickSetVirtualAxis(j, axis, value);
    }
    // Returns both polls in order. Tests also call it just to throw away what is pending, such as
    // the connect events after plug(), so that later counts hold only what they are about.
    std::vector<rt::input_event> events() {
        // Virtual pads report on the next update; poll twice so nothing is left in flight.
        auto out = sdl_test::poll_all(p);
        auto more = sdl_test::poll_all(p);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    }

    // Declared before the platform, which is built from its options and sprites; members are made
    // in this order and destroyed in reverse.
    sdl_test::scratch_data data;
    rt::sdl::platform p;
};

TEST_F(gamepads, plugging_in_and_out_fills_the_lowest_free_slot) {
    auto first = plug();
    auto got = events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, type::pad_connect);
    EXPECT_EQ(got[0].slot, 0);

    auto second = plug();
    got = events();
    ASSERT_EQ(got.size(), 1u);
    // The first pad still holds slot 0, so the newcomer gets the next one.
    EXPECT_EQ(got[0].slot, 1);

    unplug(first);
    got = events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, type::pad_disconnect);
    EXPECT_EQ(got[0].slot, 0);

    // Slots 0 and 1 have been used and only 1 is still taken; the new pad must get 0, not 2.
    plug();
    got = events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, type::pad_connect);
    EXPECT_EQ(got[0].slot, 0) << "slot 0 was free again";
    unplug(second);
    got = events();
    ASSERT_EQ(got.size(), 1u);
    // The second pad kept slot 1 while slot 0 was emptied and filled again: pads are not moved
    // down when another leaves.
    EXPECT_EQ(got[0].slot, 1);
}

TEST_F(gamepads, buttons_come_as_pad_presses_and_releases_of_their_slot) {
    // This pad only takes up slot 0. The one under test then sits in slot 1, so code that always
    // reported slot 0 would fail.
    plug();
    auto pad = plug();
    // Drops the two connect events, which would otherwise be counted with the first button.
    events();
    struct row {
        SDL_GameControllerButton sdl;
        rt::pad_button button;
    };
    const std::vector<row> rows{
        {SDL_CONTROLLER_BUTTON_A, rt::pad_button::a},
        {SDL_CONTROLLER_BUTTON_B, rt::pad_button::b},
        {SDL_CONTROLLER_BUTTON_X, rt::pad_button::x},
        {SDL_CONTROLLER_BUTTON_Y, rt::pad_button::y},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, rt::pad_button::dpleft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, rt::pad_button::dpright},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, rt::pad_button::dpup},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, rt::pad_button::dpdown},
        {SDL_CONTROLLER_BUTTON_START, rt::pad_button::start},
        {SDL_CONTROLLER_BUTTON_BACK, rt::pad_button::back},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(rt::pad_button_name(r.button));
        press(pad, r.sdl, true);
        // Polled between press and release, so that each change is reported and counted by itself.
        auto down = events();
        press(pad, r.sdl, false);
        auto up = events();
        ASSERT_EQ(down.size(), 1u);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(down[0].what, type::pad_down);
        EXPECT_EQ(down[0].slot, 1);
        EXPECT_EQ(down[0].button, r.button);
        EXPECT_EQ(up[0].what, type::pad_up);
        EXPECT_EQ(up[0].button, r.button);
    }
    press(pad, SDL_CONTROLLER_BUTTON_GUIDE, true);
    EXPECT_TRUE(events().empty()) << "buttons the game has no use for";
}

// The left stick comes as four direction buttons, pushed about half-way over and let go only back
// inside the dead zone; the right stick is not the game's.
TEST_F(gamepads, the_left_stick_pushes_directions_past_its_dead_zone) {
    auto pad = plug();
    events();
    using pb = rt::pad_button;
    struct row {
        SDL_GameControllerAxis axis;
        Sint16 value;
        std::vector<std::pair<type, pb>> expect;
    };
    // The rows run in order on one pad, so what a value gives depends on the row before. Going
    // out, -15000 is not yet a push but -20000 is; coming back, -9000 still holds the direction
    // and -7000 lets it go. The gap keeps a stick resting near one limit from flickering. A swing
    // from one end to the other releases the old direction before it presses the new one.
    const std::vector<row> rows{
        {SDL_CONTROLLER_AXIS_LEFTX, -7000, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -15000, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, {{type::pad_down, pb::stickleft}}},
        {SDL_CONTROLLER_AXIS_LEFTX, -9000, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -7000, {{type::pad_up, pb::stickleft}}},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, {{type::pad_down, pb::stickright}}},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, {{type::pad_up, pb::stickright}, {type::pad_down, pb::stickleft}}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {{type::pad_up, pb::stickleft}}},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, {{type::pad_down, pb::stickup}}},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {{type::pad_up, pb::stickup}, {type::pad_down, pb::stickdown}}},
        {SDL_CONTROLLER_AXIS_RIGHTX, -30000, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.axis) + " to " + std::to_string(r.value));
        tilt(pad, r.axis, r.value);
        std::vector<std::pair<type, pb>> got;
        for (const auto& e : events()) {
            EXPECT_EQ(e.slot, 0);
            got.emplace_back(e.what, e.button);
        }
        // Compares whole lists, so an extra event or a press ahead of its release fails too.
        EXPECT_EQ(got, r.expect);
    }
    // The last left-stick row left the pad pushed down, so it is unplugged with that direction
    // held. Were this state kept for the slot, the push below would look like no change and give
    // no event.
    unplug(pad);
    events();
    auto again = plug();
    events();
    tilt(again, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    auto got = events();
    ASSERT_EQ(got.size(), 1u) << "a pad plugged into a freed slot starts centred";
    EXPECT_EQ(got[0].button, pb::stickdown);
}

// A pad SDL has no mapping of its own for is described in the data folder's mapping database,
// read when the pads are first looked for.
TEST(pad_mappings, the_data_folders_database_is_read_with_the_pads) {
    sdl_test::scratch_data data;
    const char* guid = "03000000d00d00000000000000000000";
    // Written before the platform draws its first frame, since the file is read only when pads are
    // looked for. The platform field ties the line to Linux: SDL skips mappings meant for other
    // systems.
    data.write_file("gamecontrollerdb.txt", "# made up for this test\n" + std::string(guid) +
                                                ",Scratch Pad,a:b0,b:b1,dpleft:h0.8,dpright:h0.2,leftx:a0,"
                                                "lefty:a1,platform:Linux,\n");
    rt::sdl::platform p(data.options(false), data.sprites());
    // SDL returns an allocated string that the caller must free, or null when it knows no mapping.
    // Null becomes an empty string here, so the search below fails cleanly instead of reading a
    // null pointer.
    auto mapping = [&] {
        char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        std::string out = m ? m : "";
        SDL_free(m);
        return out;
    };
    // One finished frame is what sets off the search for pads, and with it the reading of the
    // database; no pad has to be attached.
    p.begin_frame().rect(0, 0, 10, 10, rt::white, 1);
    p.end_frame();
    EXPECT_NE(mapping().find("Scratch Pad"), std::string::npos) << mapping();
}

}  // namespace
