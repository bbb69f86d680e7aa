// Painting only what changed must give, frame after frame, the very picture a full redraw gives:
// every kind of call, moving, turning, scaled, faded, added, over and under calls that stay put.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/frame_record.hpp"
#include "tests/sdl/scratch_data.hpp"
#include "tests/sdl/surface_canvas.hpp"

namespace {

using rt::color;

using sdl_test::surface_canvas;

// One sprite on the move. After each compared frame vx, vy and spin are added to x, y and angle,
// so both draws of a frame see the same state.
struct mover {
    const rt::sprite_info* s;
    double x, y, vx, vy, xscale, yscale, angle, spin, alpha;
    color tint;
};

class repaint : public testing::Test {
protected:
    repaint() {
        // Stripes and a chequer, so that a picture shifted by a pixel shows.
        data.add_painted("spr_back", 910, 512, [](int x, int y) {
            // Neighbouring columns differ by 7 in red and rows by 5 in green, and blue flips every
            // 8 pixels: 40 at (0, 0), 200 at (8, 0), 40 again at (8, 8).
            return SDL_Color{Uint8(x * 7 % 256), Uint8(y * 5 % 256), Uint8((x / 8 + y / 8) % 2 ? 200 : 40), 255};
        });
        data.add_painted(
            "spr_ball", 21, 17,
            [](int x, int y) {
                // Mixes clear, half and solid pixels, so what lies underneath shows through: (0,
                // 0) gets 0, (1, 3) gets 128 and (1, 1) gets 255.
                Uint8 a = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 128 : 255;
                return SDL_Color{Uint8(40 + x * 10), Uint8(200 - y * 9), Uint8(x * y % 256), a};
            },
            10, 8);
        data.add_painted("spr_tile", 16, 16, [](int x, int y) {
            return SDL_Color{Uint8(x * 16), Uint8(y * 16), Uint8((x ^ y) * 16), 255};
        });
        data.add_painted("spr_sign", 60, 30, [](int x, int y) {
            return SDL_Color{Uint8(x * 4), Uint8(255 - y * 8), Uint8((x + y) % 2 ? 255 : 0), 255};
        });
    }
    sdl_test::scratch_data data;
};

TEST_F(repaint, only_what_changed_gives_the_picture_of_a_full_redraw) {
    // Both canvases read the same data. The first is drawn in full every frame, the second only
    // through the record, so a spot the record misses shows up as a difference.
    surface_canvas whole(data.dir()), changes(data.dir());
    rt::sdl::frame_record record(changes.font(), 910, 512);
    const auto& bank = data.sprites();
    const auto &back = bank.get("spr_back"), &ball = bank.get("spr_ball"), &tile = bank.get("spr_tile"),
               &sign = bank.get("spr_sign");

    // A fixed seed repeats the same engine sequence on each run, so a failing frame can be met
    // again.
    std::mt19937 rng(7);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double scales[] = {1, 1, 1, -1, 2, 1.5, 0.5, -2};
    std::vector<mover> movers;
    for (int i = 0; i < 24; ++i) {
        // The two scales step at different rates, which mixes mirrored and stretched axes: mover 3
        // gets -1 by 1, mover 7 gets -2 by -1.
        double xs = scales[i % 8], ys = scales[(i / 2) % 8];
        bool moves = i % 3 != 0;  // a third stay put all along
        // Braces evaluate left to right, so the random draws have a fixed order, and adding one
        // shifts all that follow. Movers 4, 8 and 16 go only sideways without spin, while 5, 10
        // and 20 turn as they go.
        movers.push_back({i % 4 == 3 ? &tile : &ball, uniform(-20, 930), uniform(-20, 530),
                          moves ? uniform(-1.5, 1.5) : 0, moves && i % 4 != 0 ? uniform(-1.5, 1.5) : 0, xs, ys,
                          i % 5 == 0 ? uniform(0, 360) : 0, i % 5 == 0 && moves ? uniform(-7, 7) : 0,
                          i % 6 == 1 ? 0.5 : 1, i % 7 == 2 ? color{255, 120, 60} : rt::white});
    }

    // Issues the same calls to a real canvas or to the record. It may depend only on f and the
    // movers, or the two pictures would differ for reasons of their own.
    auto draw = [&](rt::canvas& cv, int f) {
        cv.set_blend(rt::blend_mode::normal);
        cv.clear({0, 0, 80});
        cv.sprite(back, 0, 0, 0, 1, 1, 0, 1, rt::white);
        for (int i = 0; i < 20; ++i) cv.sprite(tile, 0, 100 + 16 * i, 400, 1, 1, 0, 1, rt::white);
        // A big scaled picture that never moves, under things that do.
        cv.sprite(sign, 0, 300, 150, 3, 3, 0, 1, rt::white);
        // Half of them keep one frame, and some of those move only sideways, so that only where
        // they are tells this frame from the last.
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const auto& m = movers[i];
            // Odd movers pass f as their frame, so even one that stands still, such as mover 3,
            // makes a different call each time.
            cv.sprite(*m.s, i % 2 ? f : 0, m.x, m.y, m.xscale, m.yscale, m.angle, m.alpha, m.tint);
        }
        cv.text(20, 20, "SCORE " + std::to_string(f / 10), {255, 255, 0}, 1, rt::halign::left);
        cv.text(455, 300, "AT REST#TWO LINES", rt::white, 0.7, rt::halign::center);
        // The left edge runs from 600 to 629 and jumps back at frame 30 while the right edge
        // stays, so the shape both shrinks and grows.
        cv.rect(600 + f % 30, 60, 660, 90, {30, 200, 90}, 0.6);
        cv.rect(700, 200, 760, 260, {200, 30, 30}, 1);
        cv.circle(150 + 2.5 * f, 250, 14 + f % 5, {255, 255, 255}, {255, 0, 0}, 1);
        cv.circle(800, 420, 20, {40, 90, 250}, {40, 90, 250}, 0.8);
        cv.set_blend(rt::blend_mode::add);
        // Added colour brightens again if it is painted twice, so a spot repainted without first
        // restoring what is under it would show.
        cv.circle(500 + 3 * std::sin(f * 0.3), 100, 12, {120, 60, 0}, {0, 0, 0}, 1);
        // The first two corners slide past the fixed third, and the first triangle turns over
        // between frames 46 and 47.
        std::vector<rt::vertex> strip{{400.0 + f, 470, {255, 0, 0}, 1}, {420.0 + f, 500, {0, 255, 0}, 1},
                                      {440, 460, {0, 0, 255}, 0.5}, {470, 490, {255, 255, 0}, 1}};
        cv.triangle_strip(strip);
        cv.set_blend(rt::blend_mode::normal);
        if (f % 20 < 10) cv.sprite(ball, 0, 880, 30, 1, 1, 0, 1, rt::white);  // comes and goes
    };

    for (int f = 0; f < 90; ++f) {
        draw(whole.canvas(), f);
        whole.flush();
        record.begin_frame();
        draw(record, f);
        record.paint_changes(
            changes.canvas(), [&](const rt::sdl::pixel_rect* r) { changes.canvas().clip(r); },
            [&] { changes.canvas().finish(); });
        changes.flush();
        // An empty string means no difference. The test stops at the first bad frame, as later
        // ones could merely carry its error along.
        ASSERT_EQ(changes.first_difference(whole), "") << "frame " << f;
        for (auto& m : movers) {
            m.x += m.vx;
            m.y += m.vy;
            m.angle += m.spin;
        }
    }
}

TEST_F(repaint, a_frame_like_the_last_paints_nothing_and_a_change_paints_near_it) {
    surface_canvas changes(data.dir());
    rt::sdl::frame_record record(changes.font(), 910, 512);
    const auto& ball = data.sprites().get("spr_ball");
    auto clip = [&](const rt::sdl::pixel_rect* r) { changes.canvas().clip(r); };
    auto finish = [&] { changes.canvas().finish(); };
    // Records a clear and one ball at x, and returns the rectangles that were painted for it.
    auto frame = [&](double x) {
        record.begin_frame();
        record.clear({0, 0, 80});
        record.sprite(ball, 0, x, 200, 1, 1, 0, 1, rt::white);
        return record.paint_changes(changes.canvas(), clip, finish);
    };
    // With no earlier frame to compare with, the whole canvas is painted.
    EXPECT_EQ(frame(100), (std::vector<rt::sdl::pixel_rect>{{0, 0, 910, 512}}));
    EXPECT_TRUE(frame(100).empty());
    auto moved = frame(130);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(moved.empty());
    // The ball spans 90 to 111 before and 120 to 141 after, so its old and new places lie apart,
    // and each painted rectangle must touch one of them.
    for (const auto& r : moved) EXPECT_TRUE(r.overlaps(rt::sdl::frame_record::sprite_box(ball, 130, 200, 1, 1, 0)) ||
                                            r.overlaps(rt::sdl::frame_record::sprite_box(ball, 100, 200, 1, 1, 0)));
    // Forgets what is on the canvas, so even an unchanged frame is painted whole.
    record.invalidate();
    EXPECT_EQ(frame(130), (std::vector<rt::sdl::pixel_rect>{{0, 0, 910, 512}}));
}

}  // namespace
