// Which rectangles a frame repaints, from the calls it made and the ones the last frame made.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/sdl/damage.hpp"

namespace {

using rt::sdl::damage_map;
using rt::sdl::pixel_rect;

struct drawn {
    pixel_rect box;
    std::uint64_t hash;
    bool exact = true;
};

// One frame of calls; returns what it repaints.
std::vector<pixel_rect> frame(damage_map& d, const std::vector<drawn>& calls) {
    d.begin_frame();
    for (const auto& c : calls) d.add(c.box, c.hash, c.exact);
    return d.end_frame();
}

bool covered(const std::vector<pixel_rect>& rects, const pixel_rect& box) {
    // Every pixel of `box` lies in some rectangle.
    for (int y = box.y1; y < box.y2; ++y)
        for (int x = box.x1; x < box.x2; ++x) {
            bool in = false;
            for (const auto& r : rects) in = in || (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2);
            if (!in) return false;
        }
    return true;
}

long total_area(const std::vector<pixel_rect>& rects) {
    long a = 0;
    for (const auto& r : rects) a += r.area();
    return a;
}

const drawn background{{0, 0, 910, 512}, 1};

TEST(damage, the_first_frame_and_an_invalidated_one_repaint_the_whole_screen) {
    damage_map d(910, 512);
    EXPECT_EQ(frame(d, {background}), (std::vector<pixel_rect>{{0, 0, 910, 512}}));
    EXPECT_TRUE(frame(d, {background}).empty());
    d.invalidate();
    EXPECT_EQ(frame(d, {background}), (std::vector<pixel_rect>{{0, 0, 910, 512}}));
}

TEST(damage, a_moved_call_repaints_where_it_was_and_where_it_is_and_little_else) {
    damage_map d(910, 512);
    frame(d, {background, {{100, 100, 120, 120}, 7}});
    pixel_rect now{300, 200, 320, 220};
    auto rects = frame(d, {background, {now, 7}});
    EXPECT_TRUE(covered(rects, {100, 100, 120, 120}));
    EXPECT_TRUE(covered(rects, now));
    // Whole cells around each box: at most 3 x 3 cells apiece.
    EXPECT_LE(total_area(rects), 2L * 9 * damage_map::cell * damage_map::cell);
    EXPECT_FALSE(covered(rects, {600, 400, 601, 401}));
}

TEST(damage, what_decides_a_cell_is_every_call_touching_it_in_order) {
    damage_map d(910, 512);
    drawn a{{40, 40, 60, 60}, 11}, b{{50, 50, 70, 70}, 12};
    frame(d, {background, a, b});
    EXPECT_TRUE(frame(d, {background, a, b}).empty());
    // The same two calls the other way round change only where they overlap.
    auto swapped = frame(d, {background, b, a});
    EXPECT_TRUE(covered(swapped, {50, 50, 60, 60}));
    EXPECT_LE(total_area(swapped), long(damage_map::cell) * damage_map::cell);
    // A call that changes its hash (a new frame of its animation) repaints its cells.
    auto changed = frame(d, {background, b, {a.box, 99}});
    EXPECT_TRUE(covered(changed, a.box));
}

TEST(damage, boxes_beyond_the_screen_are_cut_to_it) {
    damage_map d(910, 512);
    frame(d, {background});
    auto rects = frame(d, {background, {{900, 500, 1200, 900}, 5}, {{-50, -50, -10, -10}, 6}});
    ASSERT_FALSE(rects.empty());
    for (const auto& r : rects) EXPECT_TRUE(pixel_rect({0, 0, 910, 512}).holds(r));
    EXPECT_TRUE(covered(rects, {900, 500, 910, 512}));
}

TEST(damage, an_inexact_call_is_never_cut_by_a_rectangle_edge) {
    damage_map d(910, 512);
    // A big scaled picture that stays put, and a small sprite moving over its corner.
    drawn sign{{200, 100, 500, 300}, 21, false};
    frame(d, {background, sign, {{190, 90, 200, 100}, 3}});
    // A call's hash holds its position, so a moved call hashes differently.
    auto rects = frame(d, {background, sign, {{195, 95, 205, 105}, 13}});
    ASSERT_FALSE(rects.empty());
    for (const auto& r : rects) {
        if (r.overlaps(sign.box)) {
            EXPECT_TRUE(r.holds(sign.box));
        }
    }
    EXPECT_TRUE(covered(rects, {190, 90, 205, 105}));
    // Rectangles that grew into each other have become one: none overlap.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].overlaps(rects[j]));
}

TEST(damage, growth_goes_on_until_every_inexact_call_touched_is_whole) {
    damage_map d(910, 512);
    // A chain: the change touches A, A overlaps B, B overlaps C. All three end up inside.
    drawn a{{100, 100, 200, 140}, 31, false}, b{{190, 130, 300, 170}, 32, false}, c{{290, 160, 400, 200}, 33, false};
    frame(d, {background, a, b, c, {{90, 90, 100, 100}, 4}});
    auto rects = frame(d, {background, a, b, c, {{95, 95, 105, 105}, 14}});
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(rects[0].holds(a.box));
    EXPECT_TRUE(rects[0].holds(b.box));
    EXPECT_TRUE(rects[0].holds(c.box));
    // An inexact call the change never reaches is left alone.
    frame(d, {background, c, {{90, 90, 100, 100}, 4}});
    auto apart = frame(d, {background, c, {{95, 95, 105, 105}, 14}});
    ASSERT_FALSE(apart.empty());
    for (const auto& r : apart) EXPECT_FALSE(r.overlaps(c.box));
}

TEST(damage, many_scattered_changes_or_most_of_the_screen_become_one_rectangle) {
    damage_map d(910, 512);
    std::vector<drawn> dots{background}, moved{background};
    for (int i = 0; i < 80; ++i) {
        int x = (i % 20) * 45, y = (i / 20) * 120;
        dots.push_back({{x, y, x + 4, y + 4}, std::uint64_t(100 + i)});
        moved.push_back({{x, y, x + 4, y + 4}, std::uint64_t(500 + i)});
    }
    frame(d, dots);
    EXPECT_EQ(frame(d, moved), (std::vector<pixel_rect>{{0, 0, 910, 512}}));

    frame(d, {background, {{0, 0, 800, 500}, 1}});
    EXPECT_EQ(frame(d, {background, {{0, 0, 800, 500}, 2}}), (std::vector<pixel_rect>{{0, 0, 910, 512}}));
}

}  // namespace
