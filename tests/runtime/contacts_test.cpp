// Contact handlers: every overlapping pair whose kinds have one, once per pair and frame, in
// creation order, after this frame's motion.
#include <gtest/gtest.h>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using strings = std::vector<std::string>;

// Runs single frames over hand-placed probes and compares the lines their contact handlers log
// with the exact list expected, so a missing, extra or misplaced call fails. The kinds declare
// which kind each handler is for, and most of them share log_contact. Tests that interfere with a
// pass set the game's on_contact hook, which destroys, creates, changes or moves entities while
// the remaining pairs are still to come. The fixture's frame() clears the log, runs one frame and
// keeps what the contacts wrote, so spawning must be finished before it is called.
struct toucher final : probe {
    void touch(rt::game& g, probe& other) { g.note("touch " + name + " " + other.name); }
};

// The different wording lets a log tell this handler, declared on enemy, from the log_contact that
// its child bat declares for the same partner.
void enemy_rule(probe& self, rt::game& g, rt::entity& other) { g.note("enemy rule " + self.name + " " + label(other)); }

void contact_kinds(rt::kind_registry& r) {
    // The coin handler is declared before the enemy one; the test that changes a hero's kind in
    // its first contact relies on there being a second handler left to run.
    r.add<probe>("hero").sprite("box16").contact_with("coin", log_contact).contact_with("enemy", log_contact);
    r.add<probe>("coin").sprite("box16");
    // Has the same sprite as coin but no handler for it anywhere, so when a coin turns into this,
    // it is the kind and not the box that ends its contacts.
    r.add<probe>("spent").sprite("box16");
    r.add<probe>("enemy").sprite("box16").contact_with("coin", enemy_rule);
    r.add<probe>("bat").parent("enemy").sprite("box16").contact_with("coin", log_contact);
    r.add<probe>("hazard").sprite("box16").contact_with("hero", log_contact);
    // Declares no handler itself, so any contact it logs comes from hazard.
    r.add<probe>("lava").parent("hazard").sprite("box16");
    r.add<probe>("crowd").sprite("box16").contact_with("crowd", log_contact);
    r.add<probe>("ghost").contact_with("coin", log_contact);
    r.add<toucher>("toucher").sprite("box16").contact("coin", &toucher::touch);
    r.add<probe>("seeker").sprite("box16").contact_with("many", log_contact);
    r.add<probe>("many").sprite("box16");
}

class contacts : public ::testing::Test {
protected:
    test_world t{contact_kinds};
    void SetUp() override { t.start_empty(); }
    // The contact lines of one frame.
    strings frame() {
        // Throws away what spawning, or an earlier frame, has logged.
        t.take_log();
        t.run();
        strings out;
        // rfind with position 0 is a prefix test. Updates and creations are logged too, and
        // dropping them leaves the contact lines in the order they ran.
        for (auto& l : t.take_log())
            if (l.rfind("update", 0) != 0 && l.rfind("create", 0) != 0) out.push_back(l);
        return out;
    }
};

TEST_F(contacts, run_once_a_frame_for_as_long_as_the_pair_overlaps) {
    probe& hero = t.spawn("hero", 0, 0);
    t.spawn("coin", 8, 0);
    hero.hspeed = 8;  // [8, 24), [16, 32), then [24, 40) has left the coin's [8, 24)
    EXPECT_EQ(frame(), strings{"contact hero coin"});
    EXPECT_EQ(frame(), strings{"contact hero coin"});
    EXPECT_EQ(frame(), strings{});
    EXPECT_EQ(frame(), strings{});
}

struct offset_case {
    double dx, dy;
    bool touching;
};

class coin_at : public contacts, public ::testing::WithParamInterface<offset_case> {};

TEST_P(coin_at, overlaps_only_when_the_half_open_boxes_share_area) {
    const offset_case& c = GetParam();
    t.spawn("hero", 100, 100);
    t.spawn("coin", 100 + c.dx, 100 + c.dy);
    EXPECT_EQ(frame(), c.touching ? strings{"contact hero coin"} : strings{});
}

// At 15.999 the boxes share a strip 0.001 wide and touch; at 16 the edges meet and share nothing.
// The last row is a diagonal one, with a shared corner of 0.5 by 0.5.
INSTANTIATE_TEST_SUITE_P(table, coin_at,
                         ::testing::Values(offset_case{0, 0, true}, offset_case{15.999, 0, true},
                                           offset_case{16, 0, false}, offset_case{-15.999, 0, true},
                                           offset_case{-16, 0, false}, offset_case{0, 16, false},
                                           offset_case{0, -16, false}, offset_case{15, 15, true},
                                           offset_case{16, 16, false}, offset_case{-15.5, 15.5, true}));

TEST_F(contacts, each_a_meets_each_overlapping_b_in_creation_order) {
    t.spawn("coin", 0, 0, "c1");
    t.spawn("hero", 0, 0, "h1");
    t.spawn("coin", 4, 0, "c2");
    t.spawn("hero", 20, 0, "h2");  // [20, 36) misses c1 and c2 [4, 20)
    t.spawn("coin", 30, 0, "c3");  // [30, 46) misses h1
    t.spawn("coin", 8, 0, "c4");   // [8, 24) meets both
    // The heroes set the outer order and the coins the inner one. That c1 is older than h1 changes
    // nothing, and c4 turns up once under each hero.
    EXPECT_EQ(frame(), (strings{"contact h1 c1", "contact h1 c2", "contact h1 c4", "contact h2 c3", "contact h2 c4"}));
}

TEST_F(contacts, motion_of_this_frame_counts) {
    probe& hero = t.spawn("hero", 0, 0);
    t.spawn("coin", 20, 0);
    // Before the move [0, 16) doesn't reach the coin at 20. After it [5, 21) shares [20, 21), so
    // the pass must work from the moved position.
    hero.hspeed = 5;
    EXPECT_EQ(frame(), strings{"contact hero coin"});
}

TEST_F(contacts, a_handler_declared_for_a_parent_kind_finds_its_children) {
    t.spawn("hero", 0, 0);
    t.spawn("bat", 0, 0);       // an enemy
    t.spawn("lava", 100, 0);    // a hazard, whose kind says nothing of heroes itself
    t.spawn("hero", 100, 0, "h2");
    // The two lines cover both sides of a pair: the bat is found as the partner of a handler
    // declared for enemy, and lava runs as self a handler it has from hazard. The pairs stand 100
    // apart so they can't mix.
    EXPECT_EQ(frame(), (strings{"contact hero bat", "contact lava h2"}));
}

TEST_F(contacts, a_childs_own_handler_runs_and_then_its_parents) {
    t.spawn("bat", 0, 0);
    t.spawn("coin", 0, 0);
    // One pair, two handlers: the child's doesn't replace its parent's although both are for coin.
    EXPECT_EQ(frame(), (strings{"contact bat coin", "enemy rule bat coin"}));
}

TEST_F(contacts, a_member_function_handler_receives_its_partner) {
    t.spawn("toucher", 0, 0, "t");
    t.spawn("coin", 0, 0, "c");
    EXPECT_EQ(frame(), strings{"touch t c"});
}

TEST_F(contacts, a_kind_meeting_its_own_kind_runs_once_for_each_ordered_pair) {
    t.spawn("crowd", 0, 0, "x");
    t.spawn("crowd", 8, 0, "y");
    t.spawn("crowd", 40, 0, "z");
    // x and y meet twice with the roles swapped. Neither meets itself, and z at [40, 56) is clear
    // of both.
    EXPECT_EQ(frame(), (strings{"contact x y", "contact y x"}));
}

TEST_F(contacts, an_entity_without_a_sprite_never_touches) {
    t.spawn("ghost", 0, 0);
    t.spawn("coin", 0, 0);
    EXPECT_EQ(frame(), strings{});
}

TEST_F(contacts, a_partner_destroyed_by_a_handler_is_not_met_again) {
    t.spawn("hero", 0, 0, "h1");
    t.spawn("hero", 0, 0, "h2");
    t.spawn("coin", 0, 0, "c");
    // h2 overlaps the coin as well, but its turn comes after h1's handler has destroyed it.
    t.g.on_contact = [&](probe&, rt::entity& other) { t.w.destroy(other); };
    EXPECT_EQ(frame(), strings{"contact h1 c"});
    EXPECT_EQ(t.w.count(t.w.kind("coin")), 0u);
}

TEST_F(contacts, an_entity_destroyed_by_its_handler_meets_no_one_else) {
    t.spawn("hero", 0, 0, "h");
    t.spawn("coin", 0, 0, "c1");
    t.spawn("coin", 0, 0, "c2");
    t.spawn("lava", 0, 0, "l");  // would meet the hero after it
    // The hero dies while its own handler is still running. It must then be skipped both as self,
    // with c2 next in line, and as a partner, when the lava's turn comes.
    t.g.on_contact = [&](probe& self, rt::entity&) { t.w.destroy(self); };
    EXPECT_EQ(frame(), strings{"contact h c1"});
}

TEST_F(contacts, entities_made_during_the_pass_take_part_from_the_next_frame) {
    t.spawn("hero", 0, 0, "h1");
    t.spawn("coin", 0, 0, "c");
    t.spawn("hero", 0, 0, "h2");
    bool made = false;
    t.g.on_contact = [&](probe&, rt::entity&) {
        // std::exchange returns the old value, so the first contact makes the newcomers and later
        // ones, in this frame or the next, make none.
        if (!std::exchange(made, true)) {
            t.spawn("coin", 0, 0, "new coin");
            t.spawn("lava", 0, 0, "new lava");
        }
    };
    EXPECT_EQ(frame(), (strings{"contact h1 c", "contact h2 c"}));
    // Both newcomers now take part, each in its place by creation order: the new coin after c for
    // each hero, and the new lava as self with a line for each hero.
    EXPECT_EQ(frame(), (strings{"contact h1 c", "contact h1 new coin", "contact h2 c", "contact h2 new coin",
                                "contact new lava h1", "contact new lava h2"}));
}

// Kind tests see an entity's new kind at once, the contact pass's included.
TEST_F(contacts, a_partner_changed_to_another_kind_during_the_pass_is_no_longer_met_as_the_old_one) {
    t.spawn("hero", 0, 0, "h1");
    t.spawn("coin", 0, 0, "c1");
    probe& c2 = t.spawn("coin", 0, 0, "c2");
    t.spawn("hero", 0, 0, "h2");
    t.g.on_contact = [&](probe&, rt::entity& other) {
        // By the first call, h1 has met c1 but not yet c2, so c2 must drop out for h1 within the
        // same run through the coins, and for h2 after it.
        if (&other != &c2) t.w.change_kind(c2, t.w.kind("spent"));
    };
    EXPECT_EQ(frame(), (strings{"contact h1 c1", "contact h2 c1"}));
    EXPECT_TRUE(c2.is(t.w.kind("spent")));
}

TEST_F(contacts, an_entity_changed_to_another_kind_by_its_handler_runs_no_more_of_the_old_kinds) {
    probe& h = t.spawn("hero", 0, 0, "h");
    t.spawn("coin", 0, 0, "c1");
    t.spawn("coin", 0, 0, "c2");
    t.spawn("bat", 0, 0, "bat");  // the hero's second handler, for enemies, would meet it
    t.g.on_contact = [&](probe& self, rt::entity&) {
        // The bat has contacts of its own in this frame, and this check keeps the hook to the
        // hero.
        if (&self == &h) t.w.change_kind(h, t.w.kind("spent"));
    };
    strings log = frame();
    // The bat meets both coins, each through its own handler and the enemy rule. All those lines
    // contain "bat c"; with them gone, whatever is left concerns the hero.
    std::erase_if(log, [](const std::string& l) { return l.find("bat c") != std::string::npos; });
    EXPECT_EQ(log, strings{"contact h c1"});
}

// A handler moves the partner onto a second seeker that comes later in the pass. That seeker
// must find it, whether the partners are few (a plain scan) or many (a grid built earlier in
// the pass, before the move).
class moved_partner : public contacts, public ::testing::WithParamInterface<int> {};

// The expected lines are the same for each count, so the way partners are searched must not show
// in the result.
TEST_P(moved_partner, is_met_where_it_was_moved_to) {
    t.spawn("seeker", 0, 0, "s1");
    t.spawn("seeker", 500, 300, "s2");
    probe& m = t.spawn("many", 4, 0, "m");
    // Starts at 1 because m is already one of the many. The others begin at x = 2040, y = 2000,
    // well away from both seekers, so they add to the count and to no contact.
    for (int i = 1; i < GetParam(); ++i) t.spawn("many", 2000 + 40.0 * i, 2000 + 30.0 * (i % 7), "far");
    t.g.on_contact = [&](probe& self, rt::entity& other) {
        if (self.name == "s1") {
            // Puts m at [504, 520) x [300, 316), across s2's [500, 516) x [300, 316). Where it
            // started, at [4, 20), s2 could not have met it.
            other.x = 504;
            other.y = 300;
        }
    };
    ASSERT_EQ(t.w.count(t.w.kind("many")), std::size_t(GetParam()));
    EXPECT_EQ(frame(), (strings{"contact s1 m", "contact s2 m"}));
    EXPECT_EQ(m.x, 504);
}

INSTANTIATE_TEST_SUITE_P(partners, moved_partner, ::testing::Values(1, 32, 33, 200));

}  // namespace
}  // namespace zt
