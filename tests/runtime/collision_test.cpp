// Collision boxes and the overlap tests handlers use: place_meeting, instance_place, point_in and
// distance_to_point.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

// Checks box arithmetic and the world queries that rest on it, with probes placed by hand in an
// empty scene. Tables cover a sprite's box under scale and mirroring, overlap and edge membership
// on bare rt::box values, and distance to a point. The remaining tests ask a world about a kind by
// name, so they also cover parent kinds and destroyed entities. The fixture builds its world from
// these kinds and starts it before the test body runs, so a body can spawn at once. Boxes take in
// their left and top edges and leave out the right and bottom ones, and most of the numbers turn
// on that.
void collision_kinds(rt::kind_registry& r) {
    r.add<probe>("wall").sprite("box16");
    r.add<probe>("solid").sprite("box16");
    r.add<probe>("block").parent("solid").sprite("box16");
    r.add<probe>("shape");  // given its sprite by each test
}

class collision : public ::testing::Test {
protected:
    test_world t{collision_kinds};
    // GoogleTest builds a new fixture for each test and each table row, so entities spawned by one
    // can't be met in another.
    void SetUp() override { t.start_empty(); }
    const rt::kind_info& kind(const char* name) { return t.w.kind(name); }
};

struct box_case {
    const char* sprite;
    double x, y, xscale, yscale;
    // Edges in the order left, top, right, bottom, in scene coordinates and not as offsets from x
    // and y.
    rt::box expected;
};

class collision_box : public collision, public ::testing::WithParamInterface<box_case> {};

// The sprite's box is relative to its origin; scales stretch it about the origin, and negative
// scales mirror it there.
TEST_P(collision_box, follows_origin_scale_and_mirroring) {
    const box_case& c = GetParam();
    probe& e = t.spawn("shape", c.x, c.y);
    e.sprite = &t.sprites.get(c.sprite);
    e.image_xscale = c.xscale;
    e.image_yscale = c.yscale;
    auto b = e.bounds();
    // bounds() gives an optional; the ASSERT ends the test here when it is empty, before b is
    // dereferenced below.
    ASSERT_TRUE(b.has_value());
    EXPECT_DOUBLE_EQ(b->left, c.expected.left);
    EXPECT_DOUBLE_EQ(b->top, c.expected.top);
    EXPECT_DOUBLE_EQ(b->right, c.expected.right);
    EXPECT_DOUBLE_EQ(b->bottom, c.expected.bottom);
    // box_at answers for a position the entity isn't at, with the same sprite and scales. One edge
    // of each axis is enough here, since the size was checked above.
    auto moved = e.box_at(c.x + 5, c.y - 5);
    ASSERT_TRUE(moved.has_value());
    EXPECT_DOUBLE_EQ(moved->left, c.expected.left + 5);
    EXPECT_DOUBLE_EQ(moved->bottom, c.expected.bottom - 5);
}

// Mirrored rows must still come out with left below right and top below bottom. For box32c the
// offsets from the origin are -16 to 16; an xscale of -2 turns them into 32 and -32, which in
// order around 100 give 68 and 132, while a yscale of 0.5 gives 92 and 108. For odd the offsets
// are -2 to 14 across and -1 to 7 down, so an xscale of -1 gives -14 to 2, and a yscale of -1
// gives -7 to 1.
INSTANTIATE_TEST_SUITE_P(table, collision_box,
                         ::testing::Values(box_case{"box16", 10, 20, 1, 1, {10, 20, 26, 36}},
                                           box_case{"box16", 10, 20, 2, 3, {10, 20, 42, 68}},
                                           box_case{"box16", 10, 20, -1, 1, {-6, 20, 10, 36}},
                                           box_case{"box32c", 100, 100, 1, 1, {84, 84, 116, 116}},
                                           box_case{"box32c", 100, 100, -2, 0.5, {68, 92, 132, 108}},
                                           box_case{"odd", 0, 0, 1, 1, {-2, -1, 14, 7}},
                                           box_case{"odd", 0, 0, -1, 1, {-14, -1, 2, 7}},
                                           box_case{"odd", 0, 0, 2, -1, {-4, -7, 28, 1}}));

TEST_F(collision, an_entity_without_a_sprite_has_no_box_and_meets_nothing) {
    probe& e = t.spawn("shape", 0, 0);
    // The wall stands at the very spot that is asked about, so the misses below come from the
    // missing sprite and not from distance.
    t.spawn("wall", 0, 0);
    EXPECT_FALSE(e.bounds().has_value());
    EXPECT_FALSE(t.w.place_meeting(e, 0, 0, kind("wall")));
    EXPECT_EQ(t.w.instance_place(e, 0, 0, kind("wall")), nullptr);
}

struct overlap_case {
    rt::box a, b;
    bool overlap;
};

class box_overlap : public ::testing::TestWithParam<overlap_case> {};

// Each pair is asked both ways round, because overlap must not depend on which box asks.
TEST_P(box_overlap, is_half_open) {
    const overlap_case& c = GetParam();
    EXPECT_EQ(c.a.overlaps(c.b), c.overlap);
    EXPECT_EQ(c.b.overlaps(c.a), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(table, box_overlap,
                         ::testing::Values(overlap_case{{0, 0, 10, 10}, {5, 5, 15, 15}, true},
                                           overlap_case{{0, 0, 10, 10}, {10, 0, 20, 10}, false},   // side by side
                                           overlap_case{{0, 0, 10, 10}, {0, 10, 10, 20}, false},   // stacked
                                           overlap_case{{0, 0, 10, 10}, {10, 10, 20, 20}, false},  // corners
                                           overlap_case{{0, 0, 10, 10}, {9.999, 9.999, 20, 20}, true},
                                           overlap_case{{0, 0, 10, 10}, {2, 2, 4, 4}, true},       // inside
                                           overlap_case{{0, 0, 10, 10}, {-5, 3, 15, 4}, true},     // across
                                           overlap_case{{0, 0, 10, 10}, {20, 20, 30, 30}, false}));

// With edges like these, a point on the border of two adjoining boxes, such as x = 10 between [0,
// 10) and [10, 20), belongs to one of them and not to both.
TEST(box_contains, the_left_and_top_edges_belong_to_the_box_the_right_and_bottom_do_not) {
    rt::box b{0, 0, 10, 10};
    EXPECT_TRUE(b.contains(0, 0));
    EXPECT_TRUE(b.contains(9.999, 9.999));
    EXPECT_FALSE(b.contains(10, 5));
    EXPECT_FALSE(b.contains(5, 10));
    EXPECT_FALSE(b.contains(-0.001, 5));
}

TEST_F(collision, place_meeting_tests_the_box_where_it_would_be_and_never_the_entity_itself) {
    probe& e = t.spawn("wall", 0, 0);
    EXPECT_FALSE(t.w.place_meeting(e, 0, 0, kind("wall"))) << "alone, it meets no wall";
    t.spawn("wall", 40, 0);
    EXPECT_FALSE(t.w.place_meeting(e, 0, 0, kind("wall")));
    EXPECT_FALSE(t.w.place_meeting(e, 24, 0, kind("wall"))) << "[24, 40) touches [40, 56) only";
    EXPECT_TRUE(t.w.place_meeting(e, 25, 0, kind("wall")));
    // The far corner: a box at (55, 15) shares just [55, 56) x [15, 16) with the wall at 40. One
    // step further, at 56, it starts where that wall ends.
    EXPECT_TRUE(t.w.place_meeting(e, 55, 15, kind("wall")));
    EXPECT_FALSE(t.w.place_meeting(e, 56, 0, kind("wall")));
    EXPECT_EQ(e.x, 0) << "asking moves nothing";
}

TEST_F(collision, a_parent_kind_finds_its_children_but_not_the_other_way_round) {
    probe& e = t.spawn("wall", 0, 0);
    t.spawn("block", 0, 0);
    EXPECT_TRUE(t.w.place_meeting(e, 0, 0, kind("solid")));
    EXPECT_TRUE(t.w.place_meeting(e, 0, 0, kind("block")));
    probe& b = t.spawn("block", 100, 0);
    t.spawn("solid", 100, 0);
    // A block and a solid both stand at 100, but neither is a wall, and the one wall there is, e,
    // is the entity asking.
    EXPECT_FALSE(t.w.place_meeting(e, 100, 0, kind("wall")));
    EXPECT_TRUE(t.w.place_meeting(b, 100, 0, kind("solid")));
    // The solid at the same spot isn't found either: asking for a child kind doesn't take in its
    // parent.
    EXPECT_FALSE(t.w.place_meeting(b, 100, 0, kind("block"))) << "the only block there is b itself";
}

TEST_F(collision, instance_place_gives_the_first_created_of_those_met) {
    probe& e = t.spawn("shape", 0, 0);
    // This sprite reaches 16 to each side of its origin, so at (0, 0) the box is [-16, 16) both
    // ways. It meets w2 at [8, 24) and w3 at [-8, 8), and creation order has to decide between
    // them.
    e.sprite = &t.sprites.get("box32c");
    probe& w1 = t.spawn("wall", 200, 0);  // out of reach
    probe& w2 = t.spawn("wall", 8, 8);
    probe& w3 = t.spawn("wall", -8, -8);
    (void)w1;
    EXPECT_EQ(t.w.instance_place(e, 0, 0, kind("wall")), &w2);
    t.w.destroy(w2);
    EXPECT_EQ(t.w.instance_place(e, 0, 0, kind("wall")), &w3) << "a destroyed entity is met no more, at once";
    // Asked for at 200, the box covers [184, 216) and takes in w1, which shows w1 was passed over
    // before because of its place.
    EXPECT_EQ(t.w.instance_place(e, 200, 0, kind("wall")), &w1);
    EXPECT_EQ(t.w.instance_place(e, 500, 0, kind("wall")), nullptr);
}

TEST_F(collision, point_in_is_half_open_too) {
    t.spawn("wall", 10, 10);
    t.spawn("block", 100, 100);
    EXPECT_TRUE(t.w.point_in(kind("wall"), 10, 10));
    EXPECT_TRUE(t.w.point_in(kind("wall"), 25.5, 25.5));
    EXPECT_FALSE(t.w.point_in(kind("wall"), 26, 12));
    EXPECT_FALSE(t.w.point_in(kind("wall"), 12, 26));
    EXPECT_FALSE(t.w.point_in(kind("wall"), 9.9, 12));
    // The block answers for its parent kind solid; 115.9 is still inside its [100, 116).
    EXPECT_TRUE(t.w.point_in(kind("solid"), 100, 115.9));
    // A wall does cover (10, 10), but wall isn't a child of solid.
    EXPECT_FALSE(t.w.point_in(kind("solid"), 10, 10));
}

struct distance_case {
    double px, py, distance;
};

class distance_to_point : public collision, public ::testing::WithParamInterface<distance_case> {};

// From the box [0, 16) x [0, 16).
TEST_P(distance_to_point, is_zero_inside_and_the_shortest_way_to_the_box_outside) {
    const distance_case& c = GetParam();
    probe& e = t.spawn("wall", 0, 0);
    EXPECT_DOUBLE_EQ(rt::world::distance_to_point(e, c.px, c.py), c.distance);
}

// Outside the box, the distance is the straight line to the nearest edge or corner. From (19, 20)
// the corner (16, 16) is 3 across and 4 down, so 5. The right edge counts as 16 and not as a last
// pixel at 15, which is why (20, 8) gives 4.
INSTANTIATE_TEST_SUITE_P(table, distance_to_point,
                         ::testing::Values(distance_case{8, 8, 0}, distance_case{0, 0, 0}, distance_case{15, 15, 0},
                                           distance_case{20, 8, 4}, distance_case{8, -3, 3},
                                           distance_case{19, 20, 5}, distance_case{-3, -4, 5},
                                           distance_case{-6, 8, 6}, distance_case{8, 116, 100}));

TEST_F(collision, distance_from_an_entity_without_a_box_is_from_its_position) {
    probe& e = t.spawn("shape", 10, 10);
    // The point is 3 across and 4 down from (10, 10), hence 5.
    EXPECT_DOUBLE_EQ(rt::world::distance_to_point(e, 13, 14), 5);
}

}  // namespace
}  // namespace zt
