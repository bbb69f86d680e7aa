// Scenes: building one from its data, switching, restarting and quitting at the end of the frame,
// persistent kinds, and changing an entity's kind in place.
#include <gtest/gtest.h>

#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using strings = std::vector<std::string>;

// A kind with a placement value of its own.
struct sign final : probe {
    std::string text;
    // std::get throws bad_variant_access if the value is not text, and that is not a
    // runtime_error. The test that passes a number for text expects a runtime_error, so the
    // mismatch has to be reported in another way than by this line.
    void set_value(rt::game& g, std::string_view name, const rt::property& v) override {
        g.note("value " + std::string(name));
        text = std::get<std::string>(v);
    }
};

// walker alone has a contact handler, and only with wall; ghost has none. The change_kind test
// depends on that difference, and on shade having no sprite to hand over.
void scene_kinds(rt::kind_registry& r) {
    r.add<sign>("sign").value("text", rt::value_type::text);
    r.add<probe>("player").sprite("box16").persistent();
    r.add<probe>("wall").sprite("box16").depth(50);
    r.add<probe>("marker");
    r.add<probe>("walker").sprite("box16").contact_with("wall", log_contact);
    r.add<probe>("ghost").sprite("odd");
    r.add<probe>("shade");  // no sprite of its own
}

class scenes : public ::testing::Test {
protected:
    test_world t{scene_kinds};
    // Lines of the log that are not updates.
    strings events() {
        strings out;
        // Taking the log also empties it, so a second call returns only what happened since. The
        // rfind with position 0 tests for a line that starts with the word.
        for (auto& l : t.take_log())
            if (l.rfind("update", 0) != 0) out.push_back(l);
        return out;
    }
    // The walker stands close enough to the wall to touch it, so each full frame of the first
    // scene logs a contact. The player is persistent and is carried into the second scene, whose
    // size is given so that tests can see it change.
    void add_two_scenes() {
        t.w.add_scene(scene("first", {place("wall", 0, 0), place("walker", 8, 0), place("player", 100, 100)}));
        t.w.add_scene(scene("second", {place("marker", 5, 5), place("wall", 200, 0)}, 1820, 1024));
        t.w.on_scene_start("second", [](rt::game& g) { g.note("start second"); });
    }
};

TEST_F(scenes, start_creates_the_placed_entities_in_order_then_runs_the_scenes_code) {
    // Counting the entities from inside the scene's code proves that all of them exist before it
    // runs.
    t.w.on_scene_start("level", [](rt::game& g) {
        g.note("start level with " + std::to_string(g.w.entities().size()) + " entities");
    });
    t.start(scene("level", {place("wall", 0, 0), place("marker", 10, 0), place("wall", 20, 0)}));
    EXPECT_EQ(t.take_log(), (strings{"create wall", "create marker", "create wall", "start level with 3 entities"}));
    EXPECT_EQ(t.w.scene_name(), "level");
    // No frame has run yet. The first one will be number 0.
    EXPECT_EQ(t.w.frame(), -1);
}

TEST_F(scenes, placement_values_are_applied_after_the_creation_handler) {
    std::map<std::string, double> seen;
    // Records what the handler finds, then writes three properties. Two of them are also given by
    // the placement and must be overwritten afterwards; image_yscale is not, so the handler's 4
    // must survive.
    t.g.on_create["wall"] = [&](probe& e) {
        seen = {{"depth", e.depth}, {"image_index", e.image_index}, {"image_alpha", e.image_alpha},
                {"image_xscale", e.image_xscale}, {"image_angle", e.image_angle}};
        e.depth = 99;         // the placement's depth wins
        e.image_speed = 3;    // ... and its speed
        e.image_yscale = 4;   // no placement value says otherwise
    };
    rt::placed_entity p = place("wall", 10, 20,
                                {{"depth", 7.0}, {"visible", false}, {"image_index", 2.0}, {"image_speed", 0.25},
                                 {"image_angle", 30.0}, {"image_alpha", 0.5}});
    // Scale and angle are fields of the placement itself and are in force before the handler runs,
    // unlike the named values. That is why the handler sees an angle of 15, while the image_angle
    // value turns it into 30 afterwards.
    p.xscale = 2;
    p.angle = 15;
    t.start(scene("level", {p}));
    // The creation handler saw the kind's defaults and the placed size and angle.
    EXPECT_EQ(seen, (std::map<std::string, double>{
                        {"depth", 50}, {"image_index", 0}, {"image_alpha", 1}, {"image_xscale", 2}, {"image_angle", 15}}));
    probe& e = dynamic_cast<probe&>(*t.w.entities().front());
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 20);
    EXPECT_EQ(e.depth, 7);
    EXPECT_FALSE(e.visible);
    EXPECT_EQ(e.image_index, 2);
    EXPECT_EQ(e.image_speed, 0.25);
    EXPECT_EQ(e.image_angle, 30);
    EXPECT_EQ(e.image_alpha, 0.5);
    EXPECT_EQ(e.image_xscale, 2);
    EXPECT_EQ(e.image_yscale, 4);
}

TEST_F(scenes, a_kinds_own_placement_value_is_handed_to_it_after_creation) {
    // Mixes a value the kind declared with a built-in one. Only text reaches set_value, since the
    // log has no line for depth, yet both take effect.
    t.start(scene("level", {place("sign", 0, 0, {{"text", std::string("Level one")}, {"depth", 4.0}})}));
    EXPECT_EQ(t.take_log(), (strings{"create sign", "value text"}));
    const auto& s = dynamic_cast<const sign&>(*t.w.entities().front());
    EXPECT_EQ(s.text, "Level one");
    EXPECT_EQ(s.depth, 4);
    // Each refused scene gets a world of its own, so nothing left by a failed start can affect the
    // next check.
    test_world other{scene_kinds};
    EXPECT_THROW(other.start(scene("level", {place("sign", 0, 0, {{"text", 3.0}})})), std::runtime_error);
    test_world third{scene_kinds};
    EXPECT_THROW(third.start(scene("level", {place("wall", 0, 0, {{"text", std::string("x")}})})), std::runtime_error)
        << "a value that only another kind takes";
}

// A scene built in code is held to the rules the loader applies to a map.
TEST_F(scenes, a_placement_value_unknown_or_of_the_wrong_type_is_an_error_naming_where) {
    // Each entry breaks a different rule: text where a number belongs, a number where a boolean
    // belongs (0.0 is not taken for false), a name no kind declares, and a sprite name that leads
    // to no sprite.
    for (auto props : {std::map<std::string, rt::property>{{"depth", std::string("deep")}},
                       std::map<std::string, rt::property>{{"visible", 0.0}},
                       std::map<std::string, rt::property>{{"colour", std::string("red")}},
                       std::map<std::string, rt::property>{{"sprite", std::string("no_such_sprite")}}}) {
        rt::placed_entity p = place("wall", 0, 0, props);
        // The message must repeat this text and the property's name, so that a mistake can be
        // found in the map.
        p.where = "levels/cave.tmj, object 3";
        test_world fresh{scene_kinds};
        try {
            fresh.start(scene("level", {p}));
            ADD_FAILURE() << "accepted " << props.begin()->first;
        } catch (const std::runtime_error& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("levels/cave.tmj, object 3"), std::string::npos) << msg;
            EXPECT_NE(msg.find(props.begin()->first), std::string::npos) << msg;
        }
    }
}

TEST_F(scenes, a_switch_is_carried_out_at_the_end_of_the_frame_that_asked) {
    add_two_scenes();
    t.w.start("first");
    auto& walker = static_cast<probe&>(*t.w.first(t.w.kind("walker")));
    walker.update = [&](probe&) {
        // Frames count from 0, so the run of two frames below covers 0 and 1 and the request is
        // made in the single frame after them.
        if (t.w.frame() == 2) t.w.goto_scene("second");
    };
    t.run(2);
    // Drops the lines of the first two frames so that the next comparison holds the switching
    // frame alone.
    t.take_log();
    t.run();
    // The frame goes on in the old scene: later updates, its contacts; then the new scene is built.
    EXPECT_EQ(t.take_log(), (strings{"update wall", "update walker", "update player", "contact walker wall",
                                     "create marker", "create wall", "start second"}));
    EXPECT_EQ(t.w.scene_name(), "second");
    EXPECT_EQ(t.w.scene_width(), 1820);
    EXPECT_EQ(t.w.scene_height(), 1024);
    t.run();
    // The player comes first because it is older than the entities the second scene created.
    EXPECT_EQ(t.take_log(), (strings{"update player", "update marker", "update wall"}));
}

TEST_F(scenes, the_old_scenes_entities_go_without_a_handler_and_persistent_ones_stay) {
    add_two_scenes();
    t.w.start("first");
    probe& player = static_cast<probe&>(*t.w.first(t.w.kind("player")));
    // The id is kept because the second scene has a wall too, so looking for the kind would find
    // the new one.
    const rt::entity_id wall_id = t.w.first(t.w.kind("wall"))->id();
    player.set_timer(0, 5);
    // Differs from the placed 100, so a player that had been built again would be noticed.
    player.x = 300;
    t.w.goto_scene("second");
    t.run();
    EXPECT_EQ(t.w.find(wall_id), nullptr);
    EXPECT_EQ(t.w.count(t.w.kind("walker")), 0u);
    ASSERT_EQ(t.w.first(t.w.kind("player")), &player);
    EXPECT_EQ(player.x, 300);
    // Set to 5 before the switching frame, which counts it down once like any other frame.
    EXPECT_EQ(player.timer(0), 4) << "its timers go on counting";
    // The player that stayed, plus the marker and the wall of the second scene.
    EXPECT_EQ(t.w.entities().size(), 3u);
}

TEST_F(scenes, a_restart_builds_the_scene_afresh_and_runs_its_code_again) {
    add_two_scenes();
    t.w.start("second");
    t.take_log();
    probe& marker = static_cast<probe&>(*t.w.first(t.w.kind("marker")));
    const rt::entity_id old_id = marker.id();
    // The closure belongs to this one entity. The marker built by the restart does not have it, so
    // the scene does not restart again every frame.
    marker.update = [&](probe&) { t.w.restart_scene(); };
    t.run();
    EXPECT_EQ(events(), (strings{"create marker", "create wall", "start second"}));
    EXPECT_EQ(t.w.scene_name(), "second");
    // The new marker stands at its placed position but has a new id, which shows that it was built
    // again and not moved back.
    const rt::entity& again = *t.w.first(t.w.kind("marker"));
    EXPECT_NE(again.id(), old_id);
    EXPECT_EQ(again.x, 5);
}

TEST_F(scenes, quit_lets_the_frame_finish) {
    add_two_scenes();
    t.w.start("first");
    auto& wall = static_cast<probe&>(*t.w.first(t.w.kind("wall")));
    // The wall is the first to update, so the walker, the player and the contact all come after
    // the request and must still happen.
    wall.update = [&](probe&) { t.w.quit(); };
    t.take_log();
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"update wall", "update walker", "update player", "contact walker wall"}));
    EXPECT_TRUE(t.w.quitting());
}

TEST_F(scenes, a_switch_to_an_unknown_scene_is_refused_with_a_message) {
    add_two_scenes();
    t.w.start("first");
    t.w.goto_scene("nowhere");
    ::testing::internal::CaptureStderr();
    t.run();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("nowhere"), std::string::npos) << err;
    EXPECT_EQ(t.w.scene_name(), "first");
    EXPECT_EQ(t.w.count(t.w.kind("walker")), 1u);
    // Starting an unknown scene throws, unlike a switch to one, since there is no running scene to
    // stay in.
    EXPECT_THROW(t.w.start("nowhere either"), std::runtime_error);
}

TEST_F(scenes, the_loader_is_asked_for_a_scene_once_when_it_is_first_needed) {
    strings asked;
    // An empty optional is the loader's way to say that it has no such scene, and the switch is
    // then refused like one to any unknown name.
    t.w.set_scene_loader([&](std::string_view name) -> std::optional<rt::scene_data> {
        asked.emplace_back(name);
        if (name == "missing") return std::nullopt;
        return scene(std::string(name), {place("marker", 1, 2)});
    });
    t.w.start("loaded");
    EXPECT_EQ(t.w.count(t.w.kind("marker")), 1u);
    // The restart must use the data already kept: the list of names asked for has loaded in it
    // once, although the scene is built twice.
    t.w.restart_scene();
    t.run();
    t.w.goto_scene("missing");
    ::testing::internal::CaptureStderr();
    t.run();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("missing"), std::string::npos);
    EXPECT_EQ(t.w.scene_name(), "loaded");
    EXPECT_EQ(asked, (strings{"loaded", "missing"}));
    EXPECT_NE(t.w.find_scene("loaded"), nullptr);
}

TEST_F(scenes, an_unknown_kind_in_the_scene_is_an_error_naming_where) {
    // The bad placement sits between two good ones, so the message has to point at the right one.
    rt::placed_entity odd = place("dragon", 0, 0);
    odd.where = "levels/cave.tmj, object 12";
    try {
        t.start(scene("cave", {place("wall", 0, 0), odd, place("marker", 0, 0)}));
        ADD_FAILURE() << "the scene was built";
    } catch (const std::runtime_error& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("levels/cave.tmj, object 12"), std::string::npos) << msg;
        EXPECT_NE(msg.find("dragon"), std::string::npos) << msg;
    }
}

TEST_F(scenes, goto_next_scene_follows_the_scene_order) {
    add_two_scenes();
    t.w.set_scene_order({"first", "second"});
    t.w.start("first");
    t.w.goto_next_scene();
    t.run();
    EXPECT_EQ(t.w.scene_name(), "second");
    ::testing::internal::CaptureStderr();
    // The second scene is the last in the order. Going on from there does not wrap round to the
    // first: it prints a message and stays.
    t.w.goto_next_scene();
    t.run();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("second"), std::string::npos);
    EXPECT_EQ(t.w.scene_name(), "second");
}

TEST_F(scenes, the_frame_observer_sees_the_frame_before_its_switch) {
    add_two_scenes();
    t.w.start("first");
    strings seen;
    // The switch is asked for before the first frame, yet the observer still reads first at the
    // end of it. It is called before the scene is replaced, and reads second only one frame later.
    t.w.set_frame_observer([&] { seen.push_back(t.w.scene_name()); });
    t.w.goto_scene("second");
    t.run(2);
    EXPECT_EQ(seen, (strings{"first", "second"}));
}

TEST_F(scenes, an_idle_frame_passes_time_and_nothing_else) {
    t.start_empty();
    probe& e = t.spawn("walker", 0, 0);
    // Movement, a timer and a fade are all set going, so that anything the idle frame advances by
    // mistake would show up in the checks below.
    e.hspeed = 2;
    e.set_timer(0, 2);
    e.animate_fade(1, 0, 4, rt::ease::linear);
    t.take_log();
    t.w.idle_frame();
    // The frame number is the one thing that moves on, from -1 to 0.
    EXPECT_EQ(t.w.frame(), 0);
    EXPECT_TRUE(t.take_log().empty());
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.timer(0), 2);
    EXPECT_EQ(e.image_alpha, 1);
    // The two real frames use the full timer of 2, which runs out in the second one ahead of that
    // frame's update, and they move the entity by 2 each, to 4.
    t.run(2);
    EXPECT_EQ(t.take_log(), (strings{"update walker", "timer walker 0", "update walker"}));
    EXPECT_EQ(e.x, 4);
}

// change_kind: no handler runs, the id and the place in creation order stay, and every kind test
// sees the new kind at once.
TEST_F(scenes, change_kind_changes_the_kind_in_place) {
    t.start_empty();
    t.spawn("wall", 0, 0, "w1");
    // Created between the wall and the ghosts, so it must come before g1 among the ghosts once its
    // kind has changed. It shares the wall's position, which as a walker would mean a contact.
    probe& e = t.spawn("walker", 0, 0, "e");
    t.spawn("ghost", 40, 0, "g1");
    t.spawn("ghost", 80, 0, "g2");
    const rt::entity_id id = e.id();
    t.take_log();
    t.w.change_kind(e, t.w.kind("ghost"));
    EXPECT_TRUE(t.take_log().empty());
    EXPECT_EQ(e.id(), id);
    EXPECT_TRUE(e.is(t.w.kind("ghost")));
    EXPECT_FALSE(e.is(t.w.kind("walker")));
    // Compares addresses: the entity must refer to the registry's own entry and not to a copy.
    EXPECT_EQ(&e.kind(), &t.w.kind("ghost"));
    EXPECT_EQ(t.w.count(t.w.kind("walker")), 0u);
    EXPECT_EQ(t.w.first(t.w.kind("ghost")), &e) << "it keeps its place in creation order";
    strings ghosts;
    t.w.each(t.w.kind("ghost"), [&](rt::entity& g) { ghosts.push_back(label(g)); });
    EXPECT_EQ(ghosts, (strings{"e", "g1", "g2"}));
    EXPECT_EQ(e.sprite, &t.sprites.get("odd")) << "it takes the new kind's sprite";
    probe& w1 = static_cast<probe&>(*t.w.first(t.w.kind("wall")));
    // Collision lookups by kind must see the change at once too, before a frame has run.
    EXPECT_EQ(t.w.instance_place(w1, 0, 0, t.w.kind("ghost")), &e);
    t.run();
    EXPECT_EQ(t.take_log(), (strings{"update w1", "update e", "update g1", "update g2"}))
        << "a walker met the wall; a ghost does not";
}

// A new kind's sprite replaces the old one only if it has one. Taking over the missing sprite
// would leave the entity with none.
TEST_F(scenes, change_kind_to_a_kind_without_a_sprite_keeps_the_sprite) {
    t.start_empty();
    probe& e = t.spawn("walker", 0, 0);
    t.w.change_kind(e, t.w.kind("shade"));
    EXPECT_EQ(e.sprite, &t.sprites.get("box16"));
}

}  // namespace
}  // namespace zt
