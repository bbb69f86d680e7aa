// The kind registry, the world's lookups by kind and id, and an entity's own properties.
#include <gtest/gtest.h>

#include <numbers>
#include <typeindex>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using strings = std::vector<std::string>;

// The message of the logic_error that sealing `add_kinds`'s registry throws.
std::string seal_error(const std::function<void(rt::kind_registry&)>& add_kinds) {
    rt::kind_registry r;
    try {
        // Registration runs inside the try as well, so a refusal thrown by add comes back the same
        // way as one thrown by seal. An exception that is not a logic_error passes through and
        // fails the calling test.
        add_kinds(r);
        r.seal();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    // Returned only when nothing threw, which lets a valid registry be checked with the same
    // helper as the refused ones.
    return "sealed";
}

TEST(kind_registry, seal_refuses_what_does_not_fit_together) {
    EXPECT_EQ(seal_error([](rt::kind_registry& r) { r.add<probe>("a").parent("b"); }),
              "kind a names an unknown parent b");
    EXPECT_EQ(seal_error([](rt::kind_registry& r) { r.add<probe>("a").contact_with("ghost", log_contact); }),
              "kind a has a contact with an unknown kind ghost");
    EXPECT_EQ(seal_error([](rt::kind_registry& r) {
                  r.add<probe>("a");
                  r.add<probe>("a");
              }),
              "kind a registered twice");
    // a names b before b is registered and the complaint is about the cycle, not an unknown
    // parent, so parents are looked up by name at sealing, whatever the order of registration. The
    // message names a, the kind registered first.
    EXPECT_EQ(seal_error([](rt::kind_registry& r) {
                  r.add<probe>("a").parent("b");
                  r.add<probe>("b").parent("a");
              }),
              "kind a has a cycle of parents");
    // The counterpart of the refusals above: a parent that exists and leads to no cycle is
    // accepted.
    EXPECT_EQ(seal_error([](rt::kind_registry& r) {
                  r.add<probe>("a");
                  r.add<probe>("b").parent("a");
              }),
              "sealed");
}

// Derives straight from rt::entity and not from probe, so neither class can stand in for the
// other. The kind_name member is what lets add, create, each and first be called with the type
// alone.
struct loner final : rt::entity {
    static constexpr const char* kind_name = "loner";
    int payload[64] = {};  // larger than an entity of another class, as a mistaken cast would find out
};

// Both ways of registering the class are tried: without a name, where kind_name supplies it, and
// with a different one, which must throw a logic_error that mentions both names.
TEST(kind_registry, a_class_that_names_its_kind_is_registered_under_that_name_only) {
    rt::kind_registry r;
    r.add<loner>();
    EXPECT_EQ(r.get("loner").type, std::type_index(typeid(loner)));
    rt::kind_registry wrong;
    try {
        wrong.add<loner>("hermit");
        ADD_FAILURE() << "registered under another name";
    } catch (const std::logic_error& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("loner"), std::string::npos) << msg;
        EXPECT_NE(msg.find("hermit"), std::string::npos) << msg;
    }
    // The refusal has to leave the registry as it was, with no half-registered entry under the
    // rejected name.
    EXPECT_EQ(wrong.find("hermit"), nullptr);
}

// The kind "loner" made by the test's probe class, as a registry written in error would have it.
void mistaken_kinds(rt::kind_registry& r) { r.add<probe>("loner").sprite("box16"); }

// A typed call finds its kind through kind_name, so here loner leads to a kind whose entities are
// probes. The call must compare the class before it casts, since the name alone matches.
TEST(kind_registry, typed_lookups_of_a_kind_made_by_another_class_throw_naming_both) {
    test_world t{mistaken_kinds};
    t.start_empty();
    auto says_both = [](const std::logic_error& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("loner"), std::string::npos) << msg;
        EXPECT_NE(msg.find("probe"), std::string::npos) << msg;
    };
    try {
        t.w.create<loner>(0, 0);
        ADD_FAILURE() << "created";
    } catch (const std::logic_error& e) {
        says_both(e);
    }
    // The throw must come before construction, otherwise a stray entity would stay in the world
    // after the failed create.
    EXPECT_TRUE(t.w.entities().empty()) << "nothing is made before the check";
    // Spawning goes by the kind's name and yields a probe, which is what this registry really
    // makes. It gives each and first an entity that a wrong cast could reach.
    t.spawn("loner", 0, 0);
    try {
        // Writing the last element makes a missing check visible: on a probe treated as a loner,
        // the write would land far beyond the members the two classes share.
        t.w.each<loner>([](loner& l) { l.payload[63] = 1; });
        ADD_FAILURE() << "each went through";
    } catch (const std::logic_error& e) {
        says_both(e);
    }
    EXPECT_THROW(t.w.first<loner>(), std::logic_error);
}

// The late add must throw and also leave no trace, which the lookup of b confirms.
TEST(kind_registry, takes_no_kind_after_it_is_sealed) {
    rt::kind_registry r;
    r.add<probe>("a");
    r.seal();
    EXPECT_THROW(r.add<probe>("b"), std::logic_error);
    EXPECT_EQ(r.find("b"), nullptr);
}

// Three generations, thing, enemy and bat, are registered parent first. Each sets different
// properties, so it shows which belong to a kind alone.
TEST(kind_registry, knows_its_kinds_by_name_in_registration_order_with_their_lineage) {
    rt::kind_registry r;
    r.add<probe>("thing").sprite("box16").depth(5);
    r.add<probe>("enemy").parent("thing").persistent();
    r.add<probe>("bat").parent("enemy").fixed();
    r.seal();
    const rt::kind_info& bat = r.get("bat");
    // Indexes count from 0 in registration order: thing is 0, enemy 1, bat 2.
    EXPECT_EQ(bat.index, 2);
    EXPECT_EQ(bat.parent, &r.get("enemy"));
    // The lineage runs from the kind itself upwards: bat, then enemy at 1, then thing at 2.
    ASSERT_EQ(bat.lineage.size(), 3u);
    EXPECT_EQ(bat.lineage[1]->name, "enemy");
    EXPECT_EQ(bat.lineage[2]->name, "thing");
    // The kind test goes up the lineage only: a bat is a thing, but a thing is not a bat.
    EXPECT_TRUE(bat.is(r.get("thing")));
    EXPECT_FALSE(r.get("thing").is(bat));
    EXPECT_TRUE(bat.fixed);
    EXPECT_FALSE(bat.persistent) << "a parent's flags are its own";
    EXPECT_TRUE(r.get("enemy").persistent);
    EXPECT_EQ(r.get("thing").depth, 5);
    EXPECT_EQ(r.get("thing").sprite_name, "box16");
    EXPECT_EQ(r.find("dragon"), nullptr);
    // get and find differ on an unknown name: find returns null, while get throws an out_of_range
    // whose message carries the name asked for.
    try {
        r.get("dragon");
        ADD_FAILURE() << "an unknown kind was found";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("dragon"), std::string::npos);
    }
}

// The four registrations differ in nothing but their name and class, so the flags must be worked
// out from the class given to add.
TEST(kind_registry, notes_which_handlers_a_kind_has) {
    rt::kind_registry r;
    r.add<probe>("plain");
    r.add<tap_probe>("tap");
    r.add<any_tap_probe>("any");
    r.add<layered_probe>("layered");
    r.seal();
    // Turns the four flags into words so that one comparison covers them all and a mismatch prints
    // the whole set.
    auto flags = [&](const char* name) {
        const rt::kind_info& k = r.get(name);
        return strings{k.has_tap ? "tap" : "-", k.has_any_tap ? "any" : "-", k.has_late_draw ? "late" : "-",
                       k.has_gui_draw ? "gui" : "-"};
    };
    EXPECT_EQ(flags("plain"), (strings{"-", "-", "-", "-"}));
    EXPECT_EQ(flags("tap"), (strings{"tap", "-", "-", "-"}));
    EXPECT_EQ(flags("any"), (strings{"-", "any", "-", "-"}));
    EXPECT_EQ(flags("layered"), (strings{"-", "-", "late", "gui"}));
}

struct named final : rt::entity {
    static constexpr const char* kind_name = "named";
};

// enemy is a child of thing, while other stands outside that family and has no sprite. The lookups
// below need both to show what is included and what is left out.
void lookup_kinds(rt::kind_registry& r) {
    r.add<probe>("thing").sprite("box16");
    r.add<probe>("enemy").parent("thing").sprite("anim").depth(-3);
    r.add<probe>("other");
    r.add<named>();
}

// Gives each test a fresh world holding these kinds and an empty scene already started. The
// parameterised fixtures further down build on it.
class lookups : public ::testing::Test {
protected:
    test_world t{lookup_kinds};
    void SetUp() override { t.start_empty(); }
};

TEST_F(lookups, a_new_entity_takes_its_kinds_sprite_depth_and_animation_speed) {
    probe& e = t.spawn("enemy", 3, 4);
    EXPECT_EQ(e.sprite, &t.sprites.get("anim"));
    EXPECT_EQ(e.depth, -3);
    EXPECT_EQ(e.image_speed, 0.5);
    EXPECT_EQ(e.x, 3);
    // The previous position starts out equal to the spawn position, so a new entity does not
    // appear to have moved from somewhere else.
    EXPECT_EQ(e.xprevious, 3);
    EXPECT_EQ(e.yprevious, 4);
    EXPECT_EQ(t.spawn("other", 0, 0).sprite, nullptr);
}

// The spawn order mixes the kinds on purpose. Asking for thing must give e1, t1, e2 in the order
// they were made, not grouped by kind, and must leave out o1.
TEST_F(lookups, each_count_and_first_see_a_kind_and_its_children_in_creation_order) {
    t.spawn("enemy", 0, 0, "e1");
    t.spawn("thing", 0, 0, "t1");
    t.spawn("other", 0, 0, "o1");
    probe& e2 = t.spawn("enemy", 0, 0, "e2");
    strings things;
    t.w.each(t.w.kind("thing"), [&](rt::entity& e) { things.push_back(label(e)); });
    EXPECT_EQ(things, (strings{"e1", "t1", "e2"}));
    EXPECT_EQ(t.w.count(t.w.kind("thing")), 3u);
    EXPECT_EQ(t.w.count(t.w.kind("enemy")), 2u);
    EXPECT_EQ(label(*t.w.first(t.w.kind("thing"))), "e1");
    // The first enemy is e1. Once it is destroyed, first must move on to e2 and the count of
    // things falls from 3 to 2, all without a frame being run.
    t.w.destroy(*t.w.first(t.w.kind("enemy")));
    EXPECT_EQ(t.w.first(t.w.kind("enemy")), &e2) << "the dead are passed over before the frame ends";
    EXPECT_EQ(t.w.count(t.w.kind("thing")), 2u);
    EXPECT_TRUE(t.w.exists(t.w.kind("other")));
    t.w.destroy(*t.w.first(t.w.kind("other")));
    EXPECT_FALSE(t.w.exists(t.w.kind("other")));
    EXPECT_EQ(t.w.first(t.w.kind("other")), nullptr);
}

TEST_F(lookups, entities_are_found_by_an_id_never_used_again) {
    probe& a = t.spawn("thing", 0, 0);
    const rt::entity_id id = a.id();
    // Zero is never given out as an id, so it can stand for no entity; looking it up at the end of
    // this test finds nothing.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(t.w.find(id), &a);
    t.w.destroy(a);
    EXPECT_EQ(t.w.find(id), nullptr);
    // The entity is still readable here because no frame has ended since destroy. After the run
    // below, the test relies on the saved id alone.
    EXPECT_FALSE(a.alive());
    t.run();
    probe& b = t.spawn("thing", 0, 0);
    // Ids only grow, so a stale id cannot start to mean a newer entity, even one of the same kind.
    EXPECT_GT(b.id(), id);
    EXPECT_EQ(t.w.find(id), nullptr);
    EXPECT_EQ(t.w.find(0), nullptr);
}

// Both calls fall in the same frame, before the run clears the entity away, so the second one
// meets an entity that is already dead.
TEST_F(lookups, destroying_twice_is_harmless) {
    probe& a = t.spawn("thing", 0, 0);
    t.w.destroy(a);
    t.w.destroy(a);
    t.run();
    EXPECT_TRUE(t.w.entities().empty());
}

TEST_F(lookups, typed_create_and_each_use_the_kind_named_by_the_class) {
    named& n = t.w.create<named>(1, 2);
    EXPECT_EQ(n.kind().name, "named");
    int seen = 0;
    // Adds 1 only when the visited entity is the one created above, so a total of 1 means that it
    // was visited exactly once.
    t.w.each<named>([&](named& e) { seen += &e == &n; });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(t.w.first<named>(), &n);
}

struct velocity_case {
    double hspeed, vspeed, speed, direction;
};

// Uses WithParamInterface because lookups is already a gtest fixture; TestWithParam would bring in
// the Test base class a second time.
class velocity : public lookups, public ::testing::WithParamInterface<velocity_case> {};

// Directions are degrees counter-clockwise from the right, with y growing downward.
TEST_P(velocity, reads_as_a_speed_and_a_direction) {
    const velocity_case& c = GetParam();
    probe& e = t.spawn("thing", 0, 0);
    e.hspeed = c.hspeed;
    e.vspeed = c.vspeed;
    EXPECT_NEAR(e.speed(), c.speed, 1e-9);
    EXPECT_NEAR(e.direction(), c.direction, 1e-9);
    // A resting entity has no direction to keep, so the setters are tried only on moving ones. The
    // rest case has a test of its own below.
    if (c.speed > 0) {
        // Changing the speed must keep the direction: (3, -4) with speed 5 becomes (6, -8) with
        // speed 10.
        e.set_speed(2 * c.speed);
        EXPECT_NEAR(e.hspeed, 2 * c.hspeed, 1e-9);
        EXPECT_NEAR(e.vspeed, 2 * c.vspeed, 1e-9);
        // Turning by half a circle must keep the doubled speed, so (6, -8) becomes (-6, 8).
        // Depending on the case the angle passed reaches 360 or more, which must be accepted too.
        e.set_direction(c.direction + 180);
        EXPECT_NEAR(e.hspeed, -2 * c.hspeed, 1e-9);
        EXPECT_NEAR(e.vspeed, -2 * c.vspeed, 1e-9);
    }
}

// With y growing downward, a negative vspeed is upward: (0, -1) reads as 90 and (0, 3) as 270. The
// pair (3, -4) gives about 53.13 degrees, and (-1, 1), left and down, gives 225.
INSTANTIATE_TEST_SUITE_P(table, velocity,
                         ::testing::Values(velocity_case{1, 0, 1, 0}, velocity_case{0, -1, 1, 90},
                                           velocity_case{-2, 0, 2, 180}, velocity_case{0, 3, 3, 270},
                                           velocity_case{3, -4, 5, std::atan2(4.0, 3.0) * 180 / std::numbers::pi},
                                           velocity_case{-1, 1, std::numbers::sqrt2, 225},
                                           velocity_case{0, 0, 0, 0}));

// The direction follows from the two velocity parts and is not remembered apart from them. Setting
// 90 at rest is therefore lost, and the later speed of 4 goes to the right, not up.
TEST_F(lookups, set_direction_at_rest_stays_at_rest_and_set_speed_at_rest_goes_right) {
    probe& e = t.spawn("thing", 0, 0);
    e.set_direction(90);
    EXPECT_EQ(e.speed(), 0);
    e.set_speed(4);
    EXPECT_NEAR(e.hspeed, 4, 1e-12);
    EXPECT_NEAR(e.vspeed, 0, 1e-12);
}

struct frame_case {
    double image_index;
    int frame;
};

class whole_frame : public lookups, public ::testing::WithParamInterface<frame_case> {};

TEST_P(whole_frame, is_the_animation_frame_wrapped_into_the_sprite) {
    probe& e = t.spawn("thing", 0, 0);  // box16: 4 frames
    e.image_index = GetParam().image_index;
    EXPECT_EQ(e.frame(), GetParam().frame);
}

// The index is rounded down and then wrapped into 0 to 3: 9.2 becomes 9 and then 1, -0.5 becomes
// -1 and then 3. Rounding toward zero would wrongly give 0 for -0.5.
INSTANTIATE_TEST_SUITE_P(table, whole_frame,
                         ::testing::Values(frame_case{0, 0}, frame_case{1.99, 1}, frame_case{3.5, 3},
                                           frame_case{4, 0}, frame_case{9.2, 1}, frame_case{-0.5, 3},
                                           frame_case{-4, 0}, frame_case{-5, 3}));

// set_sprite leaves image_index alone, fraction included, so an animation carries on where it was.
// With a null sprite frame() must still answer, and the answer is 0.
TEST_F(lookups, a_sprite_change_keeps_the_frame_number) {
    probe& e = t.spawn("thing", 0, 0);
    e.image_index = 2.5;
    e.set_sprite(&t.sprites.get("anim"));
    EXPECT_EQ(e.image_index, 2.5);
    EXPECT_EQ(e.frame(), 2);
    e.set_sprite(nullptr);
    EXPECT_EQ(e.frame(), 0) << "without a sprite there is one frame";
}

}  // namespace
}  // namespace zt
