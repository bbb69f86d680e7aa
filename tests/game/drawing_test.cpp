// The game's own drawing routines, on the recording canvas.
#include <gtest/gtest.h>

#include <set>

#include "game/text_outline.hpp"
#include "game/devices/lightning.hpp"

namespace {

using rec = rt::recording_canvas;
// The tests below expect blue at each disc's centre, a white-to-cyan tint along the strip, and 15
// pixels both as the disc radius and as the spacing between discs.
const zv::bolt_style teleporter{{255, 255, 255}, {0, 255, 255}, {0, 0, 255}, 15, 15};

}  // namespace

TEST(text_outline, draws_nine_dark_grey_copies_then_one_in_the_colour) {
    rec cv;
    zv::text_outline_pequena(cv, 100, 50, 1, "+1000", rt::color{0, 255, 0}, 0.5, rt::halign::center);
    auto texts = cv.only<rec::text_call>();
    ASSERT_EQ(texts.size(), 10u);
    // Offsets of -1, 0 and 1 on each axis give 3 x 3 = 9 places; the set drops repeats, so a size
    // of 9 proves that no two grey copies coincide.
    std::set<std::pair<double, double>> at;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(texts[i].c, zv::outline_grey);
        EXPECT_EQ(texts[i].text, "+1000");
        EXPECT_EQ(texts[i].alpha, 0.5);
        EXPECT_EQ(texts[i].align, rt::halign::center);
        at.insert({texts[i].x, texts[i].y});
    }
    EXPECT_EQ(at.size(), 9u);
    EXPECT_TRUE(at.contains({100, 50}));
    EXPECT_TRUE(at.contains({99, 49}));
    EXPECT_TRUE(at.contains({101, 51}));
    // The coloured copy must be the last call, at the exact position asked for, or the grey ones
    // would cover it.
    EXPECT_EQ(texts[9].c, (rt::color{0, 255, 0}));
    EXPECT_EQ(texts[9].x, 100);
    EXPECT_EQ(texts[9].y, 50);
}

TEST(text_outline, a_wider_outline_draws_every_offset_in_its_square) {
    rec cv;
    zv::text_outline_pequena(cv, 0, 0, 2, "x", rt::white, 1, rt::halign::left);
    // A width of 2 gives offsets from -2 to 2, so 5 x 5 grey copies, plus the coloured one.
    EXPECT_EQ(cv.only<rec::text_call>().size(), 25u + 1u);
}

TEST(lightning, a_100_pixel_bolt_has_six_discs_and_eight_vertices) {
    rec cv;
    rt::random rng(3);
    zv::draw_lightning(cv, rng, 100, 200, 200, 200, teleporter);
    auto discs = cv.only<rec::circle_call>();
    // Discs stand at x 115, 130 and so on to 190; a seventh at 205 would lie past the end at 200.
    ASSERT_EQ(discs.size(), 6u);
    for (std::size_t i = 0; i < discs.size(); ++i) {
        EXPECT_EQ(discs[i].mode, rt::blend_mode::add);
        EXPECT_EQ(discs[i].radius, 15);
        EXPECT_EQ(discs[i].centre, (rt::color{0, 0, 255}));
        EXPECT_EQ(discs[i].rim, rt::black);
        EXPECT_NEAR(discs[i].x, 100 + 15.0 * (i + 1), 1e-9);  // a horizontal bolt jitters only in y
        EXPECT_LE(std::abs(discs[i].y - 200), 7.5);
    }
    auto strips = cv.only<rec::strip_call>();
    ASSERT_EQ(strips.size(), 1u);
    const auto& v = strips[0].vertices;
    // Eight matches the six disc positions plus the two ends, which keep their exact x.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(strips[0].mode, rt::blend_mode::normal);
    EXPECT_EQ(v.front().x, 100);
    EXPECT_EQ(v.back().x, 200);
    for (const auto& p : v) {
        // A tint between white and cyan: only red varies.
        EXPECT_EQ(p.c.g, 255);
        EXPECT_EQ(p.c.b, 255);
        EXPECT_EQ(p.alpha, 1);
    }
    // The discs are drawn additively, so the mode has to be put back or later drawing would add
    // too.
    EXPECT_EQ(cv.blend, rt::blend_mode::normal);
}

TEST(lightning, a_bolt_no_longer_than_its_step_draws_nothing_visible) {
    // 15 is the boundary: a bolt exactly one step long still gets no disc.
    for (double length : {0.0, 10.0, 15.0}) {
        rec cv;
        rt::random rng(3);
        zv::draw_lightning(cv, rng, 50, 50, 50 + length, 50, teleporter);
        EXPECT_TRUE(cv.only<rec::circle_call>().empty()) << length;
        auto strips = cv.only<rec::strip_call>();
        // Two vertices make no triangle.
        for (const auto& s : strips) EXPECT_LT(s.vertices.size(), 3u) << length;
    }
}

TEST(lightning, flickers_from_call_to_call) {
    rec a, b;
    // Both bolts draw from one generator, whose state moves on between the calls; two generators
    // with the same seed would repeat the same bolt.
    rt::random rng(9);
    zv::draw_lightning(a, rng, 0, 0, 300, 100, teleporter);
    zv::draw_lightning(b, rng, 0, 0, 300, 100, teleporter);
    auto da = a.only<rec::circle_call>(), db = b.only<rec::circle_call>();
    ASSERT_EQ(da.size(), db.size());
    bool differs = false;
    for (std::size_t i = 0; i < da.size(); ++i) differs |= da[i].x != db[i].x || da[i].y != db[i].y;
    EXPECT_TRUE(differs);
}
