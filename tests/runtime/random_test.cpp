// The seedable random source: the same sequence for the same seed on every machine, and draws
// that stay inside their ranges and reach every value of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "runtime/random.hpp"

namespace {

// Each call builds its own generator, so the result depends on the seed and the count alone and
// two calls can be compared directly.
std::vector<std::uint64_t> first(std::uint64_t seed, int n) {
    rt::random r(seed);
    std::vector<std::uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

TEST(random, the_same_seed_gives_the_same_sequence) {
    EXPECT_EQ(first(42, 1000), first(42, 1000));
    EXPECT_NE(first(42, 10), first(43, 10));
    rt::random r(42);
    // Moves the generator well away from its start, so that reseeding has something to undo.
    for (int i = 0; i < 50; ++i) r.next();
    r.reseed(42);
    EXPECT_EQ(r.next(), first(42, 1)[0]) << "reseeding starts the sequence again";
}

// xoshiro256** seeded through splitmix64, worked out independently of this code: a run recorded
// on one machine replays on any other.
TEST(random, is_xoshiro256_starstar_seeded_by_splitmix64) {
    EXPECT_EQ(first(1, 4), (std::vector<std::uint64_t>{0xb3f2af6d0fc710c5ull, 0x853b559647364ceaull,
                                                         0x92f89756082a4514ull, 0x642e1c7bc266a3a7ull}));
    EXPECT_EQ(first(0x5eed, 4), (std::vector<std::uint64_t>{0xef33f17055244b74ull, 0xe1f591112fb5051bull,
                                                             0xd8ab05640214863aull, 0xf985e1f2fb897b03ull}));
}

class whole : public ::testing::TestWithParam<int> {};

TEST_P(whole, covers_zero_to_n_both_included_and_nothing_else) {
    const int n = GetParam();
    rt::random r(7);
    std::set<int> seen;
    // Draws 200 times per possible value, which makes missing one extremely unlikely. With the
    // seed fixed, the outcome is the same on every run.
    for (int i = 0; i < 200 * (n + 1); ++i) {
        int v = r.whole(n);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, n);
        seen.insert(v);
    }
    // All draws were checked to lie in 0 to n, so n + 1 different values means that each one came
    // up. For n = 0 that is the single value 0.
    EXPECT_EQ(seen.size(), std::size_t(n + 1));
}

INSTANTIATE_TEST_SUITE_P(limits, whole, ::testing::Values(0, 1, 2, 7, 100));

TEST(random, whole_of_a_negative_limit_is_zero) {
    rt::random r(3);
    EXPECT_EQ(r.whole(-5), 0);
}

TEST(random, whole_is_even_handed) {
    rt::random r(11);
    std::array<int, 10> counts{};
    const int draws = 100000;
    // The draw is used directly as an array index, which relies on whole(9) staying within 0 to 9.
    for (int i = 0; i < draws; ++i) ++counts[r.whole(9)];
    // Each value is expected 10000 times and may be off by 2000.
    for (int c : counts) EXPECT_NEAR(c, draws / 10, draws / 50);
}

TEST(random, whole_range_includes_both_ends) {
    rt::random r(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.whole_range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    // From -3 to 4 with both ends included there are 8 whole numbers.
    EXPECT_EQ(seen.size(), 8u);
}

struct range_case {
    double lo, hi;
};

class real_range : public ::testing::TestWithParam<range_case> {};

TEST_P(real_range, stays_at_or_above_lo_and_below_hi_and_spans_it) {
    const auto [lo, hi] = GetParam();
    rt::random r(9);
    // Started at the opposite ends so that the first draw replaces both.
    double least = hi, most = lo;
    for (int i = 0; i < 20000; ++i) {
        double v = r.range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        least = std::min(least, v);
        most = std::max(most, v);
    }
    // Some draws must fall in the lowest and highest hundredth of the range: for -3 to 5, below
    // -2.92 and above 4.92.
    EXPECT_LT(least, lo + (hi - lo) * 0.01);
    EXPECT_GT(most, hi - (hi - lo) * 0.01);
}

INSTANTIATE_TEST_SUITE_P(table, real_range,
                         ::testing::Values(range_case{0, 1}, range_case{-3, 5}, range_case{100, 100.5},
                                           range_case{-1e6, 1e6}));

// The lower limit may be drawn, the upper one may not.
TEST(random, unit_and_real_stay_below_their_limit) {
    rt::random r(13);
    for (int i = 0; i < 20000; ++i) {
        double u = r.unit(), v = r.real(360);
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 1);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 360);
    }
}

}  // namespace
