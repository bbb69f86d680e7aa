// Timers: armed with N in frame F, the handler runs once, in frame F + N, in the timer pass.
#include <gtest/gtest.h>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using frames = std::vector<std::int64_t>;
using strings = std::vector<std::string>;

void timer_kinds(rt::kind_registry& r) {
    r.add<probe>("clock").sprite("box16");
    r.add<probe>("early").sprite("box16");
}

class timers : public ::testing::Test {
protected:
    test_world t{timer_kinds};
    std::vector<std::pair<std::string, std::int64_t>> fired;  // (who and which timer, frame)

    void SetUp() override { t.start_empty(); }
    // Logs the frame each of e's timers fires in.
    void watch(probe& e) {
        e.timed = [this](probe& self, int n) { fired.emplace_back(self.name + " " + std::to_string(n), t.w.frame()); };
    }
    frames fired_frames() const {
        frames out;
        for (const auto& [who, f] : fired) out.push_back(f);
        return out;
    }
};

class armed_with : public timers, public ::testing::WithParamInterface<int> {};

TEST_P(armed_with, fires_once_n_frames_after_the_frame_it_was_armed_in) {
    const int n = GetParam();
    probe& e = t.spawn("clock", 0, 0);
    watch(e);
    t.run(3);
    std::int64_t armed_in = -1;
    e.update = [&](probe& self) {
        if (armed_in < 0) {
            armed_in = t.w.frame();
            self.set_timer(1, n);
        }
    };
    t.run(n + 10);
    EXPECT_EQ(armed_in, 3);
    EXPECT_EQ(fired_frames(), frames{armed_in + n});
    EXPECT_EQ(e.timer(1), -1);
}

INSTANTIATE_TEST_SUITE_P(counts, armed_with, ::testing::Values(1, 2, 5, 40, 300));

TEST_F(timers, counts_down_the_frames_left) {
    probe& e = t.spawn("clock", 0, 0);
    e.set_timer(2, 3);
    EXPECT_EQ(e.timer(2), 3);
    t.run();
    EXPECT_EQ(e.timer(2), 2);
    t.run(2);
    EXPECT_EQ(e.timer(2), -1);
    EXPECT_EQ(e.timer(0), -1) << "an unarmed timer";
}

class disarmed_with : public timers, public ::testing::WithParamInterface<int> {};

TEST_P(disarmed_with, zero_or_less_stops_a_running_timer) {
    probe& e = t.spawn("clock", 0, 0);
    watch(e);
    e.set_timer(0, 5);
    t.run(2);
    e.set_timer(0, GetParam());
    EXPECT_EQ(e.timer(0), -1);
    t.run(10);
    EXPECT_TRUE(fired.empty());
}

INSTANTIATE_TEST_SUITE_P(counts, disarmed_with, ::testing::Values(0, -1, -100));

TEST_F(timers, the_handler_runs_in_the_timer_pass_before_updates) {
    probe& e = t.spawn("clock", 0, 0, "c");
    e.set_timer(0, 1);
    t.take_log();
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"timer c 0", "update c"}));
}

TEST_F(timers, entities_in_creation_order_and_each_entitys_timers_in_number_order) {
    probe& a = t.spawn("clock", 0, 0, "a");
    probe& b = t.spawn("clock", 0, 0, "b");
    b.set_timer(0, 2);
    a.set_timer(2, 2);
    b.set_timer(1, 2);
    a.set_timer(0, 2);
    t.run();
    t.take_log();
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"timer a 0", "timer a 2", "timer b 0", "timer b 1", "update a", "update b"}));
}

TEST_F(timers, armed_by_another_entitys_update) {
    probe& a = t.spawn("clock", 0, 0, "a");
    probe& b = t.spawn("clock", 0, 0, "b");
    watch(b);
    a.update = [&](probe&) {
        if (t.w.frame() == 4) b.set_timer(0, 3);
    };
    t.run(20);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], std::make_pair(std::string("b 0"), std::int64_t{7}));
}

// Inside the timer pass, an earlier entity's handler arms a later entity's timer, and the other
// way round. Either way it is F + N, never a frame early because the pass had not reached it yet.
TEST_F(timers, armed_inside_the_timer_pass_by_an_earlier_or_later_entity) {
    probe& early = t.spawn("early", 0, 0, "early");
    probe& late = t.spawn("clock", 0, 0, "late");
    early.set_timer(0, 2);  // fires in frame 1
    early.timed = [&](probe&, int n) {
        fired.emplace_back("early " + std::to_string(n), t.w.frame());
        if (n == 0) late.set_timer(0, 2);  // frame 3
    };
    late.timed = [&](probe&, int n) {
        fired.emplace_back("late " + std::to_string(n), t.w.frame());
        if (n == 0) early.set_timer(1, 2);  // frame 5
    };
    t.run(10);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, std::int64_t>>{{"early 0", 1}, {"late 0", 3}, {"early 1", 5}}));
}

TEST_F(timers, a_handler_may_arm_its_own_timer_again) {
    probe& e = t.spawn("clock", 0, 0, "e");
    e.set_timer(0, 3);
    e.timed = [&](probe& self, int) {
        fired.emplace_back("e", t.w.frame());
        if (fired.size() < 4) self.set_timer(0, 3);
    };
    t.run(20);
    EXPECT_EQ(fired_frames(), (frames{2, 5, 8, 11}));
}

TEST_F(timers, a_later_arming_replaces_an_earlier_one) {
    probe& e = t.spawn("clock", 0, 0);
    watch(e);
    e.set_timer(0, 10);
    t.run(2);
    e.set_timer(0, 2);  // between frames 1 and 2: fires in frame 3
    t.run(20);
    EXPECT_EQ(fired_frames(), frames{3});
}

TEST_F(timers, a_destroyed_entitys_timers_never_fire) {
    probe& killer = t.spawn("clock", 0, 0, "killer");
    probe& victim = t.spawn("clock", 0, 0, "victim");
    watch(victim);
    victim.set_timer(0, 2);
    killer.set_timer(0, 2);
    killer.timed = [&](probe&, int) { t.w.destroy(victim); };
    t.run(5);
    EXPECT_TRUE(fired.empty());
}

TEST_F(timers, an_entity_destroyed_by_its_own_timer_runs_no_later_timer) {
    probe& e = t.spawn("clock", 0, 0, "e");
    e.set_timer(0, 1);
    e.set_timer(1, 1);
    e.timed = [&](probe& self, int) { t.w.destroy(self); };
    t.take_log();
    t.run();
    EXPECT_EQ(t.take_log(), strings{"timer e 0"});
}

// Armed in the creation handler of a scene's entities, or by the scene's start code: the first
// scene is built before frame 0 and counts as made in frame 0, a later one at the end of the
// frame that asked for it.
TEST(timers_in_scenes, count_from_the_frame_the_scene_was_built_in) {
    test_world t{timer_kinds};
    std::vector<std::pair<std::string, std::int64_t>> fired;
    auto watch = [&](probe& self) {
        self.timed = [&](probe& p, int n) {
            fired.emplace_back(t.w.scene_name() + " " + p.name + " " + std::to_string(n), t.w.frame());
        };
    };
    t.g.on_create["clock"] = [&](probe& self) {
        self.set_timer(0, 5);
        watch(self);
    };
    t.w.on_scene_start("second", [&](rt::game& g) {
        auto& e = static_cast<probe&>(*g.w.first(g.w.kind("clock")));
        e.set_timer(1, 2);
    });
    t.w.add_scene(scene("second", {place("clock", 0, 0)}));
    t.start(scene("first", {place("clock", 0, 0)}));
    probe& mover = t.spawn("early", 0, 0, "mover");
    mover.update = [&](probe&) {
        if (t.w.frame() == 7) t.w.goto_scene("second");
    };
    t.run(20);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, std::int64_t>>{
                         {"first clock 0", 5}, {"second clock 1", 9}, {"second clock 0", 12}}));
}

}  // namespace
}  // namespace zt
