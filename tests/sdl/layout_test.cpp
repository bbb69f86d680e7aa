// Letterboxing, both ways, and the font's layout: pure arithmetic, no window needed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/font.hpp"
#include "runtime/sdl/sdl_input.hpp"

namespace {

using rt::sdl::window_to_screen;

TEST(letterbox, picture_rect_for_window_shapes) {
    struct row {
        int w, h;
        SDL_Rect expected;
    };
    const std::vector<row> rows{
        {910, 512, {0, 0, 910, 512}},     // exact
        {1820, 1024, {0, 0, 1820, 1024}}, // twice
        {1920, 1024, {50, 0, 1820, 1024}},// wider: bars left and right
        {910, 1024, {0, 256, 910, 512}},  // taller: bars above and below
        {455, 256, {0, 0, 455, 256}},     // smaller than the picture
        {1280, 720, {0, 0, 1280, 720}},   // 16:9 fits 910:512 within a pixel
        {0, 0, {0, 0, 0, 0}},             // minimised
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        auto got = rt::sdl::letterbox_pixels(r.w, r.h);
        EXPECT_EQ(got.x, r.expected.x);
        EXPECT_EQ(got.y, r.expected.y);
        EXPECT_EQ(got.w, r.expected.w);
        EXPECT_EQ(got.h, r.expected.h);
    }
}

TEST(letterbox, window_points_map_back_to_interface_coordinates) {
    struct row {
        double win_w, win_h, wx, wy, x, y;
    };
    const std::vector<row> rows{
        {910, 512, 100, 200, 100, 200},
        {1820, 1024, 200, 400, 100, 200},
        {1920, 1024, 50, 0, 0, 0},           // top-left corner of the picture, right of the bar
        {1920, 1024, 1870, 1024, 910, 512},  // bottom-right corner
        {1920, 1024, 960, 512, 455, 256},    // centre
        {910, 1024, 455, 256 + 128, 455, 128},
        {1920, 1024, 10, 500, 0, 250},       // over the left bar: pulled to the edge
        {910, 1024, 100, 1000, 100, 512},    // over the bottom bar
        {455, 256, 455, 256, 910, 512},      // half size
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.win_w) + "x" + std::to_string(r.win_h) + " at " + std::to_string(r.wx) + "," +
                     std::to_string(r.wy));
        auto p = window_to_screen(r.win_w, r.win_h, r.wx, r.wy);
        EXPECT_NEAR(p.x, r.x, 1e-9);
        EXPECT_NEAR(p.y, r.y, 1e-9);
    }
}

// Glyph advances of this font: 'a' 3, 'b' 4, 'c' 5, 'd' 6, '?' 5; no glyph for 'z'.
rt::sdl::font_data test_font() {
    rt::sdl::font_data f;
    f.set_line_height(12);
    int x = 0;
    for (char c : std::string("abcd?")) {
        int w = c == '?' ? 4 : c - 'a' + 2;
        f.set(c, {x, 0, w, 8, 1, 2, w + 1});
        x += w + 1;
    }
    f.set(' ', {0, 0, 0, 0, 0, 0, 4});
    return f;
}

struct line_extent {
    int left, right, top;  // pen start, pen end, line top
};

// Where each line's pen starts and ends, from the glyphs laid out.
std::vector<line_extent> extents(const rt::sdl::font_data& f, double x, double y, const std::string& text,
                                 rt::halign a) {
    std::vector<rt::sdl::placed_glyph> out;
    f.layout(x, y, text, a, out);
    std::vector<line_extent> lines;
    for (const auto& g : out) {
        int pen = g.x - g.g.xoffset, top = g.y - g.g.yoffset;
        if (lines.empty() || lines.back().top != top) lines.push_back({pen, pen, top});
        lines.back().right = pen + g.g.advance;
    }
    return lines;
}

TEST(font, lines_align_on_x_each_by_its_own_width) {
    auto f = test_font();
    struct row {
        rt::halign align;
        std::string text;
        std::vector<line_extent> lines;
    };
    const std::vector<row> rows{
        {rt::halign::left, "abc", {{100, 112, 50}}},
        {rt::halign::right, "abc", {{88, 100, 50}}},
        {rt::halign::center, "abcd", {{91, 109, 50}}},
        // Three lines of widths 3, 12 and 10, a line height apart; a half pixel rounds away from 0.
        {rt::halign::left, "a#abc#bd", {{100, 103, 50}, {100, 112, 62}, {100, 110, 74}}},
        {rt::halign::right, "a#abc#bd", {{97, 100, 50}, {88, 100, 62}, {90, 100, 74}}},
        {rt::halign::center, "a#abc#bd", {{99, 102, 50}, {94, 106, 62}, {95, 105, 74}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text + " aligned " + std::to_string(int(r.align)));
        auto got = extents(f, 100, 50, r.text, r.align);
        ASSERT_EQ(got.size(), r.lines.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].left, r.lines[i].left) << "line " << i;
            EXPECT_EQ(got[i].right, r.lines[i].right) << "line " << i;
            EXPECT_EQ(got[i].top, r.lines[i].top) << "line " << i;
        }
    }
}

TEST(font, widths_and_stand_in_glyph) {
    auto f = test_font();
    struct row {
        std::string text;
        int width;
    };
    const std::vector<row> rows{
        {"", 0}, {"a", 3}, {"abcd", 18}, {"a b", 11},
        {"z", 5},        // not in the font: drawn as '?'
        {"\x01", 5},     // below 32
        {"\x7f", 5},     // DEL
        {"\xc3\xa9", 10} // bytes above 126, each a '?'
    };
    for (const auto& r : rows) EXPECT_EQ(f.line_width(r.text), r.width) << "\"" << r.text << "\"";
    std::vector<rt::sdl::placed_glyph> out;
    f.layout(0, 0, "z", rt::halign::left, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].g.w, 4);  // the '?' glyph
    out.clear();
    f.layout(0, 0, "a a", rt::halign::left, out);
    EXPECT_EQ(out.size(), 2u) << "an empty space glyph places nothing";
}

TEST(font, half_pixel_positions_round_to_whole_pixels) {
    auto f = test_font();
    auto got = extents(f, 10.6, 20.4, "abc", rt::halign::center);  // 10.6 - 6 = 4.6
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].left, 5);
    EXPECT_EQ(got[0].top, 20);
}

}  // namespace
