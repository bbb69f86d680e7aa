// The software renderer's shortcuts must not show: circles filled from rows and prepared discs
// look like the fans a graphics card draws, and a clear that a background hides is skipped only
// when nothing of it would be seen.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/assets.hpp"
#include "runtime/sdl/png_file.hpp"
#include "runtime/sdl/sdl_canvas.hpp"
#include "tests/sdl/scratch_data.hpp"
#include "tests/sdl/surface_canvas.hpp"

namespace {

using rt::color;

using sdl_test::surface_canvas;

// The largest difference in any one channel, so an error in a single channel is not averaged away.
// For example {10, 200, 30} against {14, 190, 30} gives 10.
int channel_gap(color a, color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Makes the same circle call on two canvases, one drawing as for a graphics card and one as for
// the processor, and compares the pictures pixel by pixel with a tolerance that depends on the
// distance from the centre.
TEST(circles, rows_and_prepared_discs_match_the_fans) {
    struct circle {
        double x, y, r;
        color centre, rim;
        double alpha;
        rt::blend_mode mode;
    };
    // Equal centre and rim colours make a plain circle, different ones a shaded one. The last
    // circle also runs off the screen: its centre is at y 380 and its radius is 300, so it would
    // reach 680 on a screen 512 high.
    const std::vector<std::pair<std::string, circle>> cases{
        {"plain, opaque", {100, 100, 40, {200, 60, 30}, {200, 60, 30}, 1, rt::blend_mode::normal}},
        {"plain, translucent", {250, 100, 25.5, {20, 220, 90}, {20, 220, 90}, 0.4, rt::blend_mode::normal}},
        {"plain, additive", {400, 100, 12, {90, 90, 255}, {90, 90, 255}, 0.8, rt::blend_mode::add}},
        {"fading to black, additive", {550, 120, 60, {255, 200, 100}, rt::black, 0.9, rt::blend_mode::add}},
        {"two colours, translucent", {750, 120, 50, {255, 255, 255}, {255, 0, 0}, 0.7, rt::blend_mode::normal}},
        {"black to a colour", {150, 350, 33, rt::black, {0, 200, 255}, 1, rt::blend_mode::normal}},
        {"small", {300, 300, 4, {255, 255, 0}, {255, 128, 0}, 1, rt::blend_mode::add}},
        {"larger than the largest disc picture", {600, 380, 300, {40, 40, 40}, {10, 80, 10}, 0.5, rt::blend_mode::normal}},
    };
    sdl_test::scratch_data data;
    for (const auto& [name, c] : cases) {
        SCOPED_TRACE(name);
        // New canvases for each case, so nothing prepared for one circle is left over for the
        // next.
        surface_canvas fans(data.dir(), rt::sdl::drawn_by::graphics_card), prepared(data.dir(), rt::sdl::drawn_by::processor);
        for (auto* target : {&fans, &prepared}) {
            auto& cv = target->canvas();
            // A ground that is not black gives the translucent and additive circles something to
            // mix with.
            cv.clear({30, 30, 60});
            cv.set_blend(c.mode);
            cv.circle(c.x, c.y, c.r, c.centre, c.rim, c.alpha);
            cv.set_blend(rt::blend_mode::normal);
        }
        // Rims may differ by a pixel where the fan's straight edges cut the circle. Inside, the
        // shades agree within a few levels: a fan's shading is radial only along its spokes.
        int inside = 0, off_inside = 0, rim_off = 0, rim = 0;
        for (int y = int(c.y - c.r - 2); y <= int(c.y + c.r + 2); ++y)
            for (int x = int(c.x - c.r - 2); x <= int(c.x + c.r + 2); ++x) {
                // The box around a circle may reach past the screen, where there is no pixel to
                // read.
                if (x < 0 || y < 0 || x >= 910 || y >= 512) continue;
                // Measured from the middle of the pixel, hence the halves.
                double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
                int gap = channel_gap(fans.at(x, y), prepared.at(x, y));
                // Three bands: for a radius of 40, pixels nearer than 38.5 are inside, those up to
                // 41.5 are rim, and those beyond must be identical in both pictures.
                if (d < c.r - 1.5) {
                    ++inside;
                    off_inside += gap > 12;
                } else if (d < c.r + 1.5) {
                    ++rim;
                    rim_off += gap > 12;
                } else {
                    EXPECT_EQ(gap, 0) << "outside the circle at " << x << "," << y;
                }
            }
        // With no pixels counted the two limits below would hold for nothing.
        EXPECT_GT(inside + rim, 0);
        // Whole-number division: about 4650 inner pixels at radius 40 allow 46 to differ, while a
        // circle with fewer than 100 inner pixels allows none.
        EXPECT_LE(off_inside, inside / 100) << off_inside << " of " << inside << " inner pixels differ";
        EXPECT_LE(rim_off, rim / 2 + 2) << rim_off << " of " << rim << " rim pixels differ";
    }
}

// Draws the same texts through both kinds of canvas and expects equal pictures, after enough
// frames for the tinted copies to be in use.
TEST(text, tinted_copies_of_the_font_match_tinting_on_the_fly) {
    sdl_test::scratch_data data;
    // The made-up font's glyphs are white blocks; repaint them in shades and half-transparent
    // columns, so that the tint meets every kind of pixel.
    {
        std::string error;
        rt::sdl::surface_ptr font(rt::sdl::load_png(data.dir() / "fonts" / "font1.png", error));
        ASSERT_TRUE(font) << error;
        // Brought to one known layout, since the repainting below puts alpha, red, green and blue
        // together by shifts.
        rt::sdl::surface_ptr argb(SDL_ConvertSurfaceFormat(font.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) {
                // The pitch counts bytes and may include padding, so the row is found in bytes
                // first and x is added only after the cast to whole pixels.
                auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch) + x;
                // Fully transparent pixels stay as they are, which keeps the glyph shapes. At x 3,
                // y 2 the result is alpha 255, red 21, green 60, blue 200; even columns get alpha
                // 130.
                if (*p >> 24) *p = Uint32(x % 2 ? 255 : 130) << 24 | Uint32(x * 7 % 256) << 16 | Uint32(y * 30) << 8 | 200;
            }
        // Saved before either canvas is made, so both work from the repainted font.
        sdl_test::save_surface_png(data.dir() / "fonts" / "font1.png", argb.get());
    }
    surface_canvas card(data.dir(), rt::sdl::drawn_by::graphics_card), cpu(data.dir(), rt::sdl::drawn_by::processor);
    // Twenty frames of the same texts: copies are made for colours in steady use, more colours
    // than are kept come and go, and the last frame is compared.
    for (int frame = 0; frame < 20; ++frame) {
        for (auto* target : {&card, &cpu}) {
            auto& cv = target->canvas();
            cv.clear({40, 40, 40});
            cv.text(20, 20, "Hello#world", {255, 0, 0}, 1, rt::halign::left);
            cv.text(455, 100, "centre", {51, 51, 51}, 1, rt::halign::center);
            cv.text(890, 200, "faded", {10, 200, 250}, 0.5, rt::halign::right);
            cv.text(300, 300, "white", rt::white, 1, rt::halign::left);
            // Ten further colours in each frame, with red going from 0 to 225 in steps of 25.
            for (int i = 0; i < 10; ++i)
                cv.text(20, 400 + i * 10, "many", color{Uint8(i * 25), 100, 200}, 1, rt::halign::left);
        }
    }
    int differing = 0, inked = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 910; ++x) {
            auto a = card.at(x, y), b = cpu.at(x, y);
            inked += a != color{40, 40, 40};
            // One level is allowed for rounding, as the two ways of tinting need not round alike.
            differing += channel_gap(a, b) > 1;
        }
    // Two blank pictures would also match, so enough pixels must differ from the ground.
    EXPECT_GT(inked, 500);
    EXPECT_EQ(differing, 0);
}

// Each row draws something after a clear and looks at one pixel, which shows either what covered
// the clear or the clear's own colour.
TEST(clear, a_hidden_clear_is_skipped_and_a_visible_one_is_not) {
    sdl_test::scratch_data data;
    // As large as the screen, so drawn at its corner unscaled, unturned and opaque it leaves
    // nothing of the clear visible. The other sheet is half as wide and ends at x 455.
    auto back = data.add_sheet("spr_back", 910, 512, {{10, 100, 10}});
    auto half = data.add_sheet("spr_half", 455, 512, {{200, 0, 0}});
    const color clear_colour{0, 0, 200};
    struct row {
        std::string name;
        std::function<void(rt::canvas&)> draw;
        int x, y;
        color expected;
        // Zero asks for the exact colour. The faded background needs some room: half of {10, 100,
        // 10} over half of {0, 0, 200} is {5, 50, 105}, give or take rounding.
        int tolerance = 0;
    };
    // The pixels are chosen where a wrong skip would show: with the background moved 3 to the
    // right, x 1 lies in the uncovered strip.
    const std::vector<row> rows{
        {"a full-screen background covers it", [&](rt::canvas& cv) { cv.sprite(back, 0, 0, 0, 1, 1, 0, 1, rt::white); },
         500, 300, {10, 100, 10}},
        {"a half-screen picture leaves half of it", [&](rt::canvas& cv) { cv.sprite(half, 0, 0, 0, 1, 1, 0, 1, rt::white); },
         600, 300, clear_colour},
        {"a faded background lets it through",
         [&](rt::canvas& cv) { cv.sprite(back, 0, 0, 0, 1, 1, 0, 0.5, rt::white); }, 500, 300, {5, 50, 105}, 2},
        {"a background moved aside uncovers it",
         [&](rt::canvas& cv) { cv.sprite(back, 0, 3, 0, 1, 1, 0, 1, rt::white); }, 1, 300, clear_colour},
        {"a turned background uncovers it", [&](rt::canvas& cv) { cv.sprite(back, 0, 0, 0, 1, 1, 5, 1, rt::white); },
         2, 500, clear_colour},
        {"drawing before the background keeps it",
         [&](rt::canvas& cv) {
             // Half transparent, so it mixes with what the clear left: the clear is already needed
             // here, although the background then covers both.
             cv.rect(0, 0, 4, 4, {255, 255, 0}, 0.5);
             cv.sprite(back, 0, 0, 0, 1, 1, 0, 1, rt::white);
         },
         500, 300, {10, 100, 10}},
        {"nothing drawn after it", [](rt::canvas&) {}, 10, 10, clear_colour},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        surface_canvas target(data.dir(), rt::sdl::drawn_by::processor);
        auto& cv = target.canvas();
        cv.clear({99, 99, 99});  // last frame's picture, as far as this frame is concerned
        // Paints the screen an opaque grey, so if the next clear were skipped wrongly, this grey
        // would appear in place of the clear colour.
        cv.rect(0, 0, 910, 512, {77, 77, 77}, 1);
        cv.clear(clear_colour);
        r.draw(cv);
        EXPECT_LE(channel_gap(target.at(r.x, r.y), r.expected), r.tolerance)
            << "got " << rt::to_hex(target.at(r.x, r.y)) << ", expected " << rt::to_hex(r.expected);
    }
}

}  // namespace
