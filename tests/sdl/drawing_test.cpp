// What the canvas paints, read back from screenshots: every primitive at a known place, then the
// whole picture compared between the windowed and the headless paths.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/platform.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

using rt::color;
// Paints small scenes on a real platform canvas, saves each as a PNG and reads pixels back to
// check position, colour and blending. The fixture first fills a scratch folder with tiny painted
// sprites, and each platform is then built from that folder's options and sprite bank. The first
// test runs a table of scenes through one platform, clearing to navy each time, so a navy pixel
// means nothing was painted there. The second draws one scene through two platforms in turn and
// compares the two pictures whole.
constexpr color red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0}, navy{0, 0, 80};

// The tolerance is per channel and defaults to an exact match; scenes with fading or shading
// loosen it, because those values get rounded.
struct expected_pixel {
    int x, y;
    color c;
    int tolerance = 0;
};

struct drawing_case {
    std::string name;
    std::function<void(rt::canvas&, const rt::sprite_bank&)> draw;
    std::vector<expected_pixel> pixels;
};

// Each channel is judged on its own: with a tolerance of 2, an expected {128, 0, 127} accepts
// {126, 2, 129} but not {125, 0, 127}.
bool close_to(color a, color b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class drawing : public testing::Test {
protected:
    drawing() {
        // Frames 0..3 red, green, blue, yellow, two a row.
        data.add_sheet("spr_frames", 10, 10, {red, green, blue, yellow}, 2);
        // Red on its left half, blue on its right: shows which way it faces.
        auto halves = [](int x, int) { return x < 10 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255}; };
        // Drawn from its top-left corner: mirrored at x 300 it covers 280 to 300, red nearest the
        // origin.
        data.add_painted("spr_arrow", 20, 10, halves);
        // The same picture with its origin at (5, 5), so a flip leaves part of it on either side
        // of the drawing position.
        data.add_painted("spr_arrow_mid", 20, 10, halves, 5, 5);
    }
    std::filesystem::path shot(const std::string& name) const { return data.dir() / (name + ".png"); }

    sdl_test::scratch_data data;
};

TEST_F(drawing, each_primitive_lands_where_and_how_it_was_asked) {
    auto spr = [](const rt::sprite_bank& b, const char* n) -> const rt::sprite_info& { return b.get(n); };
    const std::vector<drawing_case> cases{
        {"rect, right and bottom edges outside",
         [](rt::canvas& cv, auto&) { cv.rect(100, 100, 150, 150, red, 1); },
         {{100, 100, red}, {149, 149, red}, {150, 150, navy}, {99, 120, navy}}},
        {"sprite frames, in rows of columns, wrapped",
         [&](rt::canvas& cv, auto& b) {
             // Frame 2 is the first of the sheet's second row, so blue proves that rows are
             // counted as well as columns.
             cv.sprite(spr(b, "spr_frames"), 2, 200, 200, 1, 1, 0, 1, rt::white);
             // With four frames, 5 wraps to frame 1 (green), and -1 below wraps to frame 3
             // (yellow).
             cv.sprite(spr(b, "spr_frames"), 5, 220, 200, 1, 1, 0, 1, rt::white);
             cv.sprite(spr(b, "spr_frames"), -1, 240, 200, 1, 1, 0, 1, rt::white);
         },
         {{205, 205, blue}, {225, 205, green}, {245, 205, yellow}, {215, 205, navy}}},
        {"mirrored about its origin",
         [&](rt::canvas& cv, auto& b) {
             cv.sprite(spr(b, "spr_arrow"), 0, 300, 100, -1, 1, 0, 1, rt::white);
             // The origin stays at x 400 and the 20 pixels run leftwards from 405 to 385: 402 is
             // red, 388 blue.
             cv.sprite(spr(b, "spr_arrow_mid"), 0, 400, 100, -1, 1, 0, 1, rt::white);
             cv.sprite(spr(b, "spr_arrow_mid"), 0, 400, 200, 1, -1, 0, 1, rt::white);
         },
         {{285, 105, blue}, {295, 105, red}, {301, 105, navy},
          {388, 100, blue}, {402, 100, red}, {405, 100, navy}, {384, 100, navy},
          {397, 197, red}, {407, 203, blue}, {397, 206, navy}}},
        {"turned counter-clockwise about its origin",
         [&](rt::canvas& cv, auto& b) { cv.sprite(spr(b, "spr_arrow"), 0, 500, 200, 1, 1, 90, 1, rt::white); },
         {{505, 195, red}, {505, 185, blue}, {505, 205, navy}, {495, 195, navy}}},
        {"scaled from its origin",
         [&](rt::canvas& cv, auto& b) { cv.sprite(spr(b, "spr_frames"), 0, 600, 100, 2, 3, 0, 1, rt::white); },
         {{600, 100, red}, {619, 129, red}, {621, 110, navy}, {610, 131, navy}}},
        {"faded and tinted",
         [&](rt::canvas& cv, auto& b) {
             // Replaces the navy from the loop, so half-faded red mixes with pure blue to about
             // {128, 0, 127}.
             cv.clear(blue);
             cv.sprite(spr(b, "spr_frames"), 0, 100, 300, 1, 1, 0, 0.5, rt::white);
             // Tinting multiplies channel by channel: yellow times magenta keeps only red.
             cv.sprite(spr(b, "spr_frames"), 3, 120, 300, 1, 1, 0, 1, color{255, 0, 255});
         },
         {{105, 305, {128, 0, 127}, 2}, {125, 305, red}}},
        {"additive blending adds, and stays until set back",
         [](rt::canvas& cv, auto&) {
             cv.rect(100, 400, 140, 440, red, 1);
             cv.set_blend(rt::blend_mode::add);
             // Over the red rectangle this sums to yellow; past x 140 it adds to navy and gives
             // {0, 255, 80}.
             cv.rect(120, 400, 160, 440, green, 1);
             cv.circle(200, 420, 15, green, green, 1);
             cv.set_blend(rt::blend_mode::normal);
             // Half green mixed normally over navy gives {0, 128, 40}; if adding were still on,
             // blue would stay at 80, well outside the tolerance.
             cv.rect(300, 400, 340, 440, green, 0.5);
         },
         {{130, 420, yellow}, {150, 420, {0, 255, 80}}, {200, 420, {0, 255, 80}}, {320, 420, {0, 128, 40}, 2}}},
        {"circle shaded from centre to rim",
         [](rt::canvas& cv, auto&) { cv.circle(700, 300, 40, rt::white, rt::black, 1); },
         {{700, 300, rt::white, 12}, {737, 300, {12, 12, 12}, 12}, {700, 262, {12, 12, 12}, 12},
          {742, 300, navy}, {729, 329, navy}}},
        {"triangle strip with colour per vertex; two vertices draw nothing",
         [](rt::canvas& cv, auto&) {
             std::vector<rt::vertex> quad{{400, 300, green, 1}, {500, 300, green, 1}, {400, 350, green, 1},
                                          {500, 350, green, 1}};
             cv.triangle_strip(quad);
             // The pixel checked at (450, 380) is the midpoint between these two vertices, so even
             // a thin line joining them would fail.
             std::vector<rt::vertex> two{{400, 360, red, 1}, {500, 400, red, 1}};
             cv.triangle_strip(two);
         },
         {{410, 310, green}, {490, 340, green}, {450, 380, navy}, {505, 325, navy}}},
        {"text in its colour",
         [](rt::canvas& cv, auto&) { cv.text(50, 470, "AB", red, 1, rt::halign::left); },
         {{50, 471, red}, {50, 470, navy}, {50, 478, navy}}},
    };
    // Shared by all the cases, so a case that changes the blend mode sets it back before it ends.
    rt::sdl::platform p(data.options(), data.sprites());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same file name, so its picture is read before the next case
        // replaces it.
        auto png = sdl_test::shoot(p, shot("case"), [&](rt::canvas& cv) {
            cv.clear(navy);
            c.draw(cv, data.sprites());
        });
        sdl_test::picture pic(png);
        ASSERT_EQ(pic.width(), 910);
        ASSERT_EQ(pic.height(), 512);
        for (const auto& e : c.pixels) {
            auto got = pic.at(e.x, e.y);
            EXPECT_TRUE(close_to(got, e.c, e.tolerance))
                << "at (" << e.x << ", " << e.y << ") got " << rt::to_hex(got) << ", expected " << rt::to_hex(e.c);
        }
    }
}

// One scene, drawn in a window and off screen: the screenshots must be the same picture, pixel
// for pixel, whatever size the window has.
TEST_F(drawing, window_and_headless_screenshots_agree) {
    auto scene = [&](rt::canvas& cv) {
        cv.clear(navy);
        cv.sprite(data.sprites().get("spr_arrow_mid"), 0, 200, 200, -2, 2, 30, 0.8, rt::white);
        cv.sprite(data.sprites().get("spr_frames"), 3, 10, 10, 1, 1, 0, 1, rt::white);
        cv.set_blend(rt::blend_mode::add);
        cv.circle(600, 250, 50, yellow, rt::black, 0.9);
        cv.set_blend(rt::blend_mode::normal);
        cv.text(455, 400, "Centre#two", rt::white, 1, rt::halign::center);
    };
    std::filesystem::path headless_png, window_png;
    {
        // The inner scope destroys this platform before the windowed one is made, so the two never
        // exist together; only the paths outlive them.
        rt::sdl::platform p(data.options(true), data.sprites());
        headless_png = sdl_test::shoot(p, shot("headless"), scene);
    }
    {
        rt::sdl::platform p(data.options(false), data.sprites());
        window_png = sdl_test::shoot(p, shot("window"), scene);
    }
    sdl_test::picture a(headless_png), b(window_png);
    ASSERT_EQ(b.width(), 910);
    ASSERT_EQ(b.height(), 512);
    int differing = 0;
    // Each unequal pixel adds one, so a failure tells how much of the picture differs and not
    // merely that it does.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 910; ++x) differing += a.at(x, y) != b.at(x, y);
    EXPECT_EQ(differing, 0);
    // Two equally blank pictures would also agree; this corner of the yellow sprite shows that the
    // scene was really painted.
    EXPECT_EQ(a.at(10, 10), yellow);
}

}  // namespace
