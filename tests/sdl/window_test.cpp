// The windowed platform under the dummy video driver: events that went through SDL's own queue,
// fullscreen keys, and the letterbox when the window is not the picture's size.
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/display.hpp"
#include "runtime/sdl/platform.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

using type = rt::input_event::type;

// SDL numbers windows from 1 and returns null for an id with no window, so scanning the low ids
// finds the first live one. Null means no window has an id below 64, and callers assert on that
// before using the pointer.
SDL_Window* the_window() {
    for (Uint32 id = 1; id < 64; ++id)
        if (auto* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Gives each test a fresh platform with a real window rather than a headless one. `data` must stay
// declared before `p`: `p` is built from its options and sprites, and members are destroyed in
// reverse order, so the data outlives the platform.
class window : public testing::Test {
protected:
    window() : p(data.options(false), data.sprites()) {}
    sdl_test::scratch_data data;
    rt::sdl::platform p;
};

TEST_F(window, opens_at_the_picture_size_and_scales_when_resized) {
    auto* w = the_window();
    ASSERT_NE(w, nullptr);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, 910);
    EXPECT_EQ(wh, 512);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
    SDL_SetWindowSize(w, 910, 1024);
    // Lets the platform take in the resize before the picture is shot.
    sdl_test::poll_all(p);
    // Screenshots stay 910 x 512 whatever the window.
    auto png = sdl_test::shoot(p, data.dir() / "tall.png", [](rt::canvas& cv) {
        cv.clear({10, 20, 30});
        cv.rect(0, 0, 10, 10, {255, 0, 0}, 1);
    });
    sdl_test::picture pic(png);
    EXPECT_EQ(pic.width(), 910);
    EXPECT_EQ(pic.height(), 512);
    // (5, 5) lies inside the 10 x 10 red square and (5, 300) far below it, so the second shows the
    // clear colour.
    EXPECT_EQ(pic.at(5, 5), (rt::color{255, 0, 0}));
    EXPECT_EQ(pic.at(5, 300), (rt::color{10, 20, 30}));
}

// The sound server and the desktop list the game under its own name (its window's title,
// "Zarvio"), not SDL's.
TEST_F(window, names_the_application_after_the_game) {
    const char* name = SDL_GetHint(SDL_HINT_APP_NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), data.options(false).title);
    EXPECT_EQ(rt::sdl::platform_options{}.title, "Zarvio");
}

TEST_F(window, appears_with_the_first_frame_that_draws_something) {
    auto* w = the_window();
    ASSERT_NE(w, nullptr);
    // Reads the flags afresh at each call, since they change as frames go by.
    auto hidden = [&] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) != 0; };
    EXPECT_TRUE(hidden()) << "shown before it had a picture";
    for (int i = 0; i < 3; ++i) {
        p.begin_frame().clear({0, 0, 0});
        p.end_frame();
    }
    EXPECT_TRUE(hidden()) << "shown for frames that only cleared";
    p.begin_frame().rect(0, 0, 10, 10, {255, 255, 255}, 1);
    p.end_frame();
    EXPECT_FALSE(hidden());
}

TEST_F(window, appears_anyway_when_nothing_is_drawn_for_half_a_second) {
    auto* w = the_window();
    ASSERT_NE(w, nullptr);
    // At 60 frames a second, 31 frames last about 517 ms, just past the half second. The loop has
    // no wait of its own.
    for (int i = 0; i < 31; ++i) {
        p.begin_frame().clear({0, 0, 0});
        p.end_frame();
    }
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
}

TEST_F(window, touches_and_clicks_through_sdl_arrive_in_interface_coordinates) {
    auto* w = the_window();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 910, 1024);  // bars of 256 above and below
    // Empties the queue of what the resize caused, so that the next poll returns just the two
    // events pushed below.
    sdl_test::poll_all(p);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window: 0.25 * 910 = 227.5 across and 0.375 *
    // 1024 = 384 down, which is 128 once the top bar of 256 is taken off.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.375f;
    SDL_PushEvent(&finger);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    // Mouse positions are in window units instead, so only the bar comes off: 640 - 256 = 384.
    click.button.x = 455;
    click.button.y = 640;
    SDL_PushEvent(&click);
    auto got = sdl_test::poll_all(p);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].what, type::touch_down);
    EXPECT_EQ(got[0].id, 3);
    EXPECT_NEAR(got[0].x, 227.5, 1e-3);
    EXPECT_NEAR(got[0].y, 128, 1e-3);
    EXPECT_EQ(got[1].what, type::touch_down);
    // The mouse arrives as a touch with id -1, which tells it apart from the finger, whose own id
    // 3 is kept.
    EXPECT_EQ(got[1].id, -1);
    EXPECT_NEAR(got[1].x, 455, 1e-3);
    EXPECT_NEAR(got[1].y, 384, 1e-3);
}

TEST_F(window, f11_and_alt_enter_toggle_fullscreen_and_still_reach_the_game) {
    auto* w = the_window();
    ASSERT_NE(w, nullptr);
    // Pushes a press and a release, hence the two events expected per key. The modifier travels in
    // the event itself, because pushing events does not change SDL's own keyboard state.
    auto push_key = [](SDL_Keycode k, Uint16 mod) {
        for (Uint32 t : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = t;
            e.key.keysym.sym = k;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    };
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this is true for
    // either kind of fullscreen.
    auto fullscreen = [&] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    EXPECT_FALSE(fullscreen());
    push_key(SDLK_F11, KMOD_NONE);
    auto got = sdl_test::poll_all(p);
    EXPECT_TRUE(fullscreen());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].k, rt::key::f11);
    // The window is still fullscreen from F11, so this toggle has to bring it back.
    push_key(SDLK_RETURN, KMOD_LALT);
    got = sdl_test::poll_all(p);
    EXPECT_FALSE(fullscreen());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].k, rt::key::enter);
    push_key(SDLK_RETURN, KMOD_NONE);
    sdl_test::poll_all(p);
    EXPECT_FALSE(fullscreen()) << "Enter alone is just Enter";
}

TEST(renderer_choice, from_the_environment_and_the_gl_driver_name) {
    EXPECT_EQ(rt::sdl::renderer_pick_from(nullptr), rt::sdl::renderer_pick::automatic);
    EXPECT_EQ(rt::sdl::renderer_pick_from("software"), rt::sdl::renderer_pick::software);
    EXPECT_EQ(rt::sdl::renderer_pick_from("accelerated"), rt::sdl::renderer_pick::accelerated);
    // An unknown word counts the same as no setting at all.
    EXPECT_EQ(rt::sdl::renderer_pick_from("fast"), rt::sdl::renderer_pick::automatic);
    for (const char* s : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"})
        EXPECT_TRUE(rt::sdl::is_software_gl(s)) << s;
    // The AMD name contains "LLVM" although it is a hardware driver, so that word alone must not
    // decide. An empty name does not count as software either.
    for (const char* s : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                          "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", ""})
        EXPECT_FALSE(rt::sdl::is_software_gl(s)) << s;
}

TEST(headless, plays_no_sound_and_has_no_events) {
    sdl_test::scratch_data data;
    // With a sound in the data, the silent sound object can't be put down to having nothing to
    // play.
    data.add_tone("snd_beep", 0.2);
    rt::sdl::platform p(data.options(true), data.sprites());
    EXPECT_NE(dynamic_cast<rt::headless_sound*>(&p.sound()), nullptr);
    EXPECT_TRUE(sdl_test::poll_all(p).empty());
    EXPECT_FALSE(p.paused());
}

}  // namespace
