// A saved world's state, restored: the run goes on from there exactly as it did, whatever
// happened in between (entities made and destroyed, terrain blown up, another branch of a search
// that reused the same entity ids).
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/world_state.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

constexpr double arena = 320;  // pixels: a square room of blocks

// Bounces about the room at a random speed, now and then throws a spark that it keeps by id and
// drags along, and counts its bounces.
struct bouncer final : rt::entity {
    int bounces = 0;
    rt::entity_id spark = 0;
    void on_create(rt::game& g) override {
        hspeed = g.w.rng().range(-3, 3);
        vspeed = g.w.rng().range(-3, 3);
    }
    void on_update(rt::game& g) override {
        const rt::kind_info& block = g.w.kind("block");
        if (g.w.place_meeting(*this, x + hspeed, y, block)) hspeed = -hspeed, ++bounces;
        if (g.w.place_meeting(*this, x, y + vspeed, block)) vspeed = -vspeed, ++bounces;
        if (g.w.rng().whole(9) == 0) spark = g.w.create("spark", x, y).id();
        if (rt::entity* s = g.w.find(spark)) s->x = x;
    }
};

// Falls, fades out and goes when its random timer runs out.
struct spark final : rt::entity {
    void on_create(rt::game& g) override {
        gravity = 0.25;
        set_timer(0, 3 + g.w.rng().whole(12));
        animate_fade(1, 0, 10, rt::ease::linear);
    }
    void on_timer(rt::game& g, int) override { g.w.destroy(*this); }
};

// Blows up one block of the room every 25 frames, as a rocket does rock.
struct breaker final : rt::entity {
    void on_create(rt::game&) override { set_timer(0, 25); }
    void on_timer(rt::game& g, int) override {
        std::vector<rt::entity*> blocks;
        g.w.each(g.w.kind("block"), [&](rt::entity& b) { blocks.push_back(&b); });
        if (!blocks.empty()) g.w.destroy(*blocks[g.w.rng().whole(static_cast<int>(blocks.size()) - 1)]);
        set_timer(0, 25);
    }
};

struct one_flag final : rt::entity {
    bool flag = false;  // one byte of its own: fits where padding would be
};

void kinds(rt::kind_registry& r) {
    r.add<rt::entity>("block").sprite("box16").fixed();
    r.add<bouncer>("bouncer").sprite("box16").contact_with("spark", [](bouncer& b, rt::game&, rt::entity&) {
        ++b.bounces;
    });
    r.add<spark>("spark").sprite("anim");
    r.add<breaker>("breaker");
    r.add<one_flag>("one_flag");
    r.add<probe>("blob").sprite("box32c");
    r.add<probe>("holder").sprite("box16");
}

rt::scene_data room() {
    std::vector<rt::placed_entity> es;
    for (double d = 0; d < arena; d += 16) {
        es.push_back(place("block", d, 0));
        es.push_back(place("block", d, arena - 16));
        es.push_back(place("block", 0, d + 16));
        es.push_back(place("block", arena - 16, d + 16));
    }
    for (int i = 0; i < 4; ++i) es.push_back(place("bouncer", 60 + 50 * i, 100 + 30 * i));
    es.push_back(place("breaker", 0, 0));
    return scene("room", std::move(es));
}

// Everything that can be told of every live entity, and of the world.
std::string describe(const rt::world& w) {
    std::ostringstream o;
    o << "frame " << w.frame() << ' ' << w.scene_name() << '\n';
    for (const auto& e : w.entities()) {
        if (!e->alive()) continue;
        o << e->id() << ' ' << e->kind().name << ' ' << e->x << ' ' << e->y << ' ' << e->hspeed << ' '
          << e->vspeed << ' ' << e->image_alpha << ' ' << e->image_index << ' ' << e->timer(0);
        if (auto* b = dynamic_cast<const bouncer*>(e.get())) o << " bounces " << b->bounces << " spark " << b->spark;
        o << '\n';
    }
    return o.str();
}

class saved_world : public ::testing::Test {
protected:
    test_world t{kinds};
    rt::world_saver saver{t.w};

    void SetUp() override {
        t.w.rng().reseed(3);
        t.start(room());
    }
    // The world after each of n frames.
    std::vector<std::string> record(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            t.run();
            out.push_back(describe(t.w));
        }
        return out;
    }
    std::size_t live(const char* kind) const { return t.w.count(t.w.kind(kind)); }
};

TEST_F(saved_world, runs_on_from_a_restored_state_as_it_did_from_the_saved_one) {
    t.run(20);
    rt::world_state s = saver.save();
    EXPECT_EQ(s.frame(), t.w.frame());
    auto first = record(120);
    // Blocks were blown up and sparks came and went in the meantime.
    ASSERT_LT(live("block"), s.entity_count());
    saver.restore(s);
    EXPECT_EQ(t.w.frame(), s.frame());
    EXPECT_EQ(record(120), first);
    // Restoring again, and from a world that ran further, gives the same once more.
    saver.restore(s);
    EXPECT_EQ(record(120), first);
}

TEST_F(saved_world, a_state_of_another_branch_comes_back_whole_though_the_branches_reused_its_ids) {
    t.run(5);
    rt::world_state fork = saver.save();
    const rt::entity_id first = t.spawn("holder", 40, 40, "kept").id();
    t.run(15);
    rt::world_state a = saver.save();
    auto after_a = record(60);

    // The other branch hands out the same ids to entities of other kinds and classes.
    saver.restore(fork);
    EXPECT_EQ(t.w.create("one_flag", 80, 80).id(), first);
    t.w.rng().reseed(99);
    t.run(15);
    rt::world_state b = saver.save();
    auto after_b = record(60);
    ASSERT_NE(after_a, after_b);

    saver.restore(a);
    auto* kept = dynamic_cast<const probe*>(t.w.find(first));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name, "kept");
    EXPECT_EQ(live("one_flag"), 0u);
    EXPECT_EQ(record(60), after_a);
    saver.restore(b);
    EXPECT_EQ(live("holder"), 0u);
    EXPECT_EQ(record(60), after_b);
}

TEST_F(saved_world, terrain_that_did_not_change_is_shared_and_terrain_blown_up_comes_back) {
    t.run(3);
    saver.save();
    const std::size_t blocks = live("block");
    ASSERT_GT(blocks, rt::broad_phase::scan_limit);  // the blocks are looked up through a grid
    t.run();
    rt::world_state s = saver.save();
    EXPECT_EQ(saver.shared(), blocks);  // the breaker has no variables either, but its timer counts down
    EXPECT_EQ(saver.copied(), s.entity_count() - blocks);

    // Every block blown up: the room is open, then whole again after the restore.
    std::vector<rt::entity*> all;
    t.w.each(t.w.kind("block"), [&](rt::entity& b) { all.push_back(&b); });
    for (rt::entity* b : all) t.w.destroy(*b);
    t.run();
    probe& h = t.spawn("holder", 0, 0);
    EXPECT_FALSE(t.w.place_meeting(h, 100, 0, t.w.kind("block")));
    saver.restore(s);
    EXPECT_EQ(live("block"), blocks);
    EXPECT_EQ(live("holder"), 0u);
    rt::entity& again = t.w.create("holder", 0, 0);
    EXPECT_TRUE(t.w.place_meeting(again, 100, 0, t.w.kind("block")));
    EXPECT_TRUE(t.w.place_meeting(again, arena - 16, 200, t.w.kind("block")));
}

TEST_F(saved_world, brings_back_the_input_the_scene_and_the_random_source) {
    t.press(rt::key::right);
    t.run();
    rt::world_state s = saver.save();
    double draw = rt::random(t.w.rng()).unit();
    t.release(rt::key::right);
    t.w.add_scene(scene("elsewhere", {place("blob", 5, 5)}));
    t.w.goto_scene("elsewhere");
    t.run();
    ASSERT_EQ(t.w.scene_name(), "elsewhere");
    ASSERT_FALSE(t.w.in().key_held(rt::key::right));

    saver.restore(s);
    EXPECT_EQ(t.w.scene_name(), "room");
    EXPECT_EQ(live("blob"), 0u);
    EXPECT_EQ(live("bouncer"), 4u);
    EXPECT_TRUE(t.w.in().key_held(rt::key::right));
    EXPECT_EQ(t.w.rng().unit(), draw);
}

TEST(kind_copies, a_class_has_variables_of_its_own_even_when_they_fit_in_a_byte) {
    test_world t{kinds};
    EXPECT_FALSE(t.kinds.get("block").own_vars);
    EXPECT_FALSE(t.kinds.get("breaker").own_vars);
    EXPECT_TRUE(t.kinds.get("one_flag").own_vars);
    EXPECT_TRUE(t.kinds.get("bouncer").own_vars);

    // A copy made by the kind is the same class with the same values.
    t.start_empty();
    auto& b = static_cast<bouncer&>(t.w.create("bouncer", 7, 9));
    b.bounces = 4;
    std::unique_ptr<rt::entity> c = b.kind().clone(b);
    auto* copy = dynamic_cast<bouncer*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->bounces, 4);
    EXPECT_EQ(copy->id(), b.id());
    EXPECT_EQ(copy->x, 7);
}

}  // namespace
}  // namespace zt
