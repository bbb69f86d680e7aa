// The broad phase must answer exactly as a plain scan of every entity would, whatever the grid
// behind it: here thousands of random boxes are tested both ways, between and inside frames,
// while entities move, scale, mirror, die, change kind and turn up far outside the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "runtime/random.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

// Kinds of every sort a level has: fixed terrain, things that move, a fixed parent with a
// moving child and the other way round, and two kinds at either side of the plain-scan limit.
void phase_kinds(rt::kind_registry& r) {
    r.add<probe>("wall").sprite("box16").fixed();
    r.add<probe>("crate").sprite("box32c");
    r.add<probe>("solid").sprite("box16").fixed();
    r.add<probe>("block").parent("solid").sprite("box16").fixed();
    r.add<probe>("lift").parent("solid").sprite("odd");
    r.add<probe>("thing").sprite("odd");
    r.add<probe>("rock").parent("thing").sprite("box16").fixed();
    r.add<probe>("few").sprite("box16");
    r.add<probe>("edge").sprite("box16");
    r.add<probe>("seeker").sprite("box16");
    r.add<any_tap_probe>("listener").sprite("box16");
}

const std::vector<std::string> targets{"wall", "crate", "solid", "block", "lift", "thing", "rock", "few", "edge"};

// The plain scan the broad phase stands in for: every live entity of the kind but e itself.
rt::entity* scan_place(const rt::world& w, const rt::entity& e, double px, double py, const rt::kind_info& k) {
    auto b = e.box_at(px, py);
    if (!b) return nullptr;
    for (const auto& o : w.entities()) {
        if (!o->alive() || o.get() == &e || !o->is(k)) continue;
        auto ob = o->bounds();
        if (ob && ob->overlaps(*b)) return o.get();
    }
    return nullptr;
}

std::string describe(const rt::entity* e) {
    if (!e) return "none";
    std::ostringstream o;
    o << e->kind().name << " #" << e->id() << " at (" << e->x << ", " << e->y << ") scale (" << e->image_xscale << ", "
      << e->image_yscale << ")";
    return o.str();
}

class broad_phase_vs_scan : public ::testing::Test {
protected:
    test_world t{phase_kinds};
    rt::random rng{20240611};
    int compared = 0;
    std::vector<std::string> mismatches;

    void SetUp() override { t.start_empty(); }

    // Most entities are in or near the scene; some lists also have members far outside it, which
    // stretch their grid's cells. The terrain family stays near, so its cells stay small.
    double coordinate(double size, bool near = false) {
        double roll = near ? 1 : rng.unit();
        if (roll < 0.03) return rng.range(-1e6, 1e6);
        if (roll < 0.06) return rng.range(-5000, 5000);
        return rng.range(-100, size + 100);
    }
    double scale() {
        static constexpr double scales[] = {1, 1, 1, 2, 0.5, -1, -2.5, 3, 0.25, 0};
        return scales[rng.whole(9)];
    }
    const rt::sprite_info* sprite() {
        static constexpr const char* names[] = {"box16", "box32c", "odd", "nobox"};
        double roll = rng.unit();
        if (roll < 0.05) return nullptr;  // no sprite, no box
        return &t.sprites.get(names[rng.whole(3)]);
    }
    void shuffle_shape(rt::entity& e) {
        if (rng.unit() < 0.3) e.sprite = sprite();
        e.image_xscale = scale();
        e.image_yscale = rng.unit() < 0.5 ? e.image_xscale : scale();
    }
    probe& scatter(const std::string& kind) {
        bool n = t.w.kind(kind).is(t.w.kind("solid"));
        probe& e = t.spawn(kind, coordinate(910, n), coordinate(512, n));
        if (rng.unit() < 0.5) shuffle_shape(e);
        return e;
    }

    void populate() {
        const std::vector<std::pair<std::string, int>> counts{{"wall", 300}, {"crate", 120}, {"block", 60},
                                                              {"lift", 40},  {"solid", 3},   {"thing", 40},
                                                              {"rock", 50},  {"few", 32},    {"edge", 33}};
        // Interleaved, so that every list holds members of widely spread ids.
        for (int round = 0; round < 300; ++round)
            for (const auto& [kind, n] : counts)
                if (round < n) scatter(kind);
    }

    // Compares the broad phase with the plain scan for one box, placed as e's at (px, py).
    void compare(const rt::entity& e, double px, double py) {
        for (const auto& name : targets) {
            const rt::kind_info& k = t.w.kind(name);
            rt::entity* expected = scan_place(t.w, e, px, py, k);
            bool meeting = t.w.place_meeting(e, px, py, k);
            rt::entity* found = t.w.instance_place(e, px, py, k);
            ++compared;
            if (meeting != (expected != nullptr) || found != expected) {
                if (mismatches.size() < 5) {
                    std::ostringstream o;
                    o << "frame " << t.w.frame() << ", " << describe(&e) << " placed at (" << px << ", " << py
                      << ") against " << name << ": place_meeting " << meeting << ", instance_place "
                      << describe(found) << ", plain scan " << describe(expected);
                    mismatches.push_back(o.str());
                }
            }
        }
    }

    // Random boxes: a seeker of random shape, and entities of the lists themselves (which must
    // never meet themselves), placed at random and where they stand.
    void compare_many(probe& seeker, int boxes) {
        for (int i = 0; i < boxes; ++i) {
            shuffle_shape(seeker);
            if (!seeker.sprite) seeker.sprite = &t.sprites.get("box16");
            compare(seeker, coordinate(910), coordinate(512));
        }
        const auto& all = t.w.entities();
        for (int i = 0; i < boxes / 4; ++i) {
            const rt::entity& e = *all[rng.whole(int(all.size()) - 1)];
            if (e.alive()) compare(e, e.x, e.y);
        }
    }

    // Movers move by their speed and by hand, and change shape; the members stay the same.
    void move() {
        for (const auto& up : t.w.entities()) {
            rt::entity& e = *up;
            if (!e.alive() || e.kind().fixed || e.kind().name == "seeker") continue;
            double roll = rng.unit();
            if (roll < 0.3) {
                e.hspeed = rng.range(-40, 40);
                e.vspeed = rng.range(-40, 40);
            } else if (roll < 0.4) {
                bool n = e.is(t.w.kind("solid"));
                e.x = coordinate(910, n);
                e.y = coordinate(512, n);
            } else if (roll < 0.5) {
                shuffle_shape(e);
            }
        }
    }
    // Some entities die, some change kind, new ones appear.
    void churn() {
        std::vector<rt::entity*> doomed, changed;
        for (const auto& up : t.w.entities()) {
            if (up->kind().name == "seeker") continue;
            double roll = rng.unit();
            if (roll < 0.04) doomed.push_back(up.get());
            else if (roll < 0.06 && !up->kind().fixed) changed.push_back(up.get());
        }
        for (rt::entity* e : doomed) t.w.destroy(*e);
        for (rt::entity* e : changed) t.w.change_kind(*e, t.w.kind(rng.unit() < 0.5 ? "crate" : "thing"));
        for (int i = 0; i < 15; ++i) scatter(targets[rng.whole(int(targets.size()) - 1)]);
    }
};

TEST_F(broad_phase_vs_scan, agree_between_frames) {
    populate();
    probe& seeker = t.spawn("seeker", 0, 0);
    for (int frame = 0; frame < 4; ++frame) {
        compare_many(seeker, 120);
        move();
        t.run();
        compare_many(seeker, 120);
        churn();  // deaths and changes of kind count before the frame's end, too
        compare_many(seeker, 60);
        t.run();
    }
    EXPECT_GT(compared, 10000);
    EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
}

// Inside a frame: a stirrer asks first and, every other frame, kills, changes and makes
// entities; then the movers move themselves; then a seeker asks, and must see every change.
TEST_F(broad_phase_vs_scan, agree_inside_a_frame) {
    probe& stirrer = t.spawn("seeker", 0, 0, "stirrer");  // asks first, before the movers move
    populate();
    for (const auto& up : t.w.entities()) {
        auto* p = dynamic_cast<probe*>(up.get());
        if (!p || p->kind().fixed || p == &stirrer) continue;
        p->update = [this](probe& self) {
            if (rng.unit() < 0.2) {
                self.x += rng.range(-60, 60);
                self.y += rng.range(-60, 60);
            }
        };
    }
    stirrer.update = [this](probe& self) {
        if (t.w.frame() % 2) churn();
        compare_many(self, 40);
    };
    probe& seeker = t.spawn("seeker", 0, 0, "seeker");
    seeker.update = [this](probe& self) { compare_many(self, 120); };
    t.run(6);
    EXPECT_GT(compared, 10000);
    EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
}

// One handler asks about crates, then moves one to (500, 500); the next handler asks there.
// It must find it, with crates few (a plain scan) or many (a grid built by the first question).
struct move_case {
    const char* handler;
    int crates;
};

class moved_by_a_handler : public ::testing::TestWithParam<move_case> {};

TEST_P(moved_by_a_handler, is_found_where_it_went_by_the_next_handler) {
    const move_case& c = GetParam();
    test_world t{phase_kinds};
    t.start_empty();
    const rt::kind_info& crate = t.w.kind("crate");
    probe& first = t.spawn("crate", 0, 0, "first");
    for (int i = 1; i < c.crates; ++i) t.spawn("crate", 1000 + 50.0 * i, 1000);
    bool found = false;
    std::string handler = c.handler;
    if (handler == "any tap") {
        probe& mover = t.spawn("listener", 0, 300);
        probe& asker = t.spawn("listener", 0, 300);
        mover.any_tapped = [&](probe& self) {
            EXPECT_FALSE(t.w.place_meeting(self, 500, 500, crate));
            first.x = first.y = 500;
        };
        asker.any_tapped = [&](probe& self) { found = t.w.place_meeting(self, 500, 500, crate); };
        t.touch(1, 10, 10);
    } else {
        // A crate's creation handler asks, then moves the new crate itself; its maker asks next.
        probe& maker = t.spawn("seeker", 0, 300);
        t.g.on_create["crate"] = [&](probe& self) {
            EXPECT_FALSE(t.w.place_meeting(self, 500, 500, crate));
            self.x = self.y = 500;
        };
        maker.update = [&](probe& self) {
            if (t.w.frame() > 0) return;
            t.spawn("crate", 3000, 3000);
            found = t.w.place_meeting(self, 500, 500, crate);
        };
    }
    t.run();
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(handlers, moved_by_a_handler,
                         ::testing::Values(move_case{"any tap", 3}, move_case{"any tap", 40},
                                           move_case{"creation", 3}, move_case{"creation", 40}),
                         [](const auto& info) {
                             std::string name = info.param.handler;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name + "_" + std::to_string(info.param.crates);
                         });

// A box that reaches millions of cells past a grid's edge (the path of a walker that has fallen
// for hours, say) still finds what the grid holds, and misses what it does not.
struct reach_case {
    const char* name;
    double y, yscale;  // the seeker's position and height scale (its box is 16 high unscaled)
    bool meets;
};

class far_reaching_box : public ::testing::TestWithParam<reach_case> {};

TEST_P(far_reaching_box, is_answered_as_a_plain_scan_would) {
    const reach_case& c = GetParam();
    test_world t{phase_kinds};
    t.start_empty();
    for (int i = 0; i < 40; ++i) t.spawn("wall", 16.0 * i, 400);  // past the plain-scan limit: a grid
    probe& seeker = t.spawn("seeker", 100, c.y);
    seeker.image_yscale = c.yscale;
    const rt::kind_info& wall = t.w.kind("wall");
    EXPECT_EQ(scan_place(t.w, seeker, seeker.x, seeker.y, wall) != nullptr, c.meets);
    EXPECT_EQ(t.w.place_meeting(seeker, seeker.x, seeker.y, wall), c.meets);
    std::vector<rt::entity*> found;
    t.w.overlapping(wall, *seeker.bounds(), found);
    EXPECT_EQ(found.size(), c.meets ? 2u : 0u);  // the seeker, 16 wide at x 100, spans two walls
}

INSTANTIATE_TEST_SUITE_P(boxes, far_reaching_box,
                         ::testing::Values(reach_case{"down_from_above_the_grid", 300, 1e12, true},
                                           reach_case{"up_from_below_the_grid", 500, -1e12, true},
                                           reach_case{"across_the_whole_grid", 400, 1e13, true},
                                           reach_case{"all_of_it_far_below", 1e13, 1e11, false},
                                           reach_case{"all_of_it_far_above", -1e13, 1e11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt
