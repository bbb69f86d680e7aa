// The run's trace, and the world's services that write to it: entities, scenes, sounds, effects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/trace.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using json = nlohmann::json;

// The rest of an event's keys come in alphabetical order, as nlohmann's default objects sort them,
// so "loop" precedes "name" though it was passed second. "frame" and "event" lead regardless of
// that sorting.
TEST(trace, writes_one_json_object_a_line_with_the_frame_and_event_first) {
    temp_dir dir;
    auto path = (dir / "run.jsonl").string();
    {
        rt::trace tr;
        EXPECT_FALSE(tr.enabled());
        tr.open(path);
        EXPECT_TRUE(tr.enabled());
        // Before the first frame the number is -1, but the event is written with frame 0, as the
        // first expected line shows.
        tr.set_frame(-1);
        tr.event("scene", {{"name", "room_menu"}});
        tr.set_frame(12);
        tr.event("sound", {{"name", "snd_coin"}, {"loop", false}});
        tr.event("tick");
        tr.flush();
    }
    EXPECT_EQ(temp_dir::read(path),
              "{\"frame\":0,\"event\":\"scene\",\"name\":\"room_menu\"}\n"
              "{\"frame\":12,\"event\":\"sound\",\"loop\":false,\"name\":\"snd_coin\"}\n"
              "{\"frame\":12,\"event\":\"tick\"}\n");
}

// A listener alone is enough to enable the trace; no file has been opened at that point. Opening
// an impossible path must throw a runtime_error that contains the path, and ADD_FAILURE catches
// the case where nothing is thrown.
TEST(trace, a_listener_hears_every_event_and_an_unwritable_file_is_named) {
    rt::trace tr;
    std::vector<json> heard;
    tr.listen([&](const json& j) { heard.push_back(j); });
    EXPECT_TRUE(tr.enabled());
    tr.set_frame(3);
    tr.event("effect", {{"x", 1.5}});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (json{{"frame", 3}, {"event", "effect"}, {"x", 1.5}}));
    try {
        tr.open("/nonexistent-folder/trace.jsonl");
        ADD_FAILURE() << "opened a file in a folder that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/trace.jsonl"), std::string::npos);
    }
}

void trace_kinds(rt::kind_registry& r) { r.add<probe>("thing").sprite("box16"); }

class world_trace : public ::testing::Test {
protected:
    test_world t{trace_kinds};
    std::vector<json> heard;
    // Listening begins before a test starts its scene, so the first scene event is heard too.
    // Entity events are switched on here; a test that wants them gone turns them off again.
    void SetUp() override {
        t.w.tr().listen([this](const json& j) { heard.push_back(j); });
        t.w.trace_entities(true);
    }
    // Shortens each event to "name@frame", so a whole run can be compared as one list, order
    // included.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& j : heard) out.push_back(j["event"].get<std::string>() + "@" + std::to_string(j["frame"].get<int>()));
        return out;
    }
};

TEST_F(world_trace, tells_of_scenes_and_of_entities_made_and_destroyed) {
    t.start(scene("room", {place("thing", 4, 5)}));
    probe& made = t.spawn("thing", 0, 0);
    // The id is copied while the entity lives; it destroys itself in the next frame, after which
    // the reference must not be used.
    const rt::entity_id made_id = made.id();
    made.update = [&](probe& self) { t.w.destroy(self); };
    t.run();
    t.w.restart_scene();
    t.run();
    // Both creations happen before frame 0 and count as frame 0. The restart is carried out in the
    // following run, in frame 1, and the entity left over from the old scene produces no destroy
    // event.
    EXPECT_EQ(names(), (std::vector<std::string>{"scene@0", "create@0", "create@0", "destroy@0", "scene@1", "create@1"}));
    EXPECT_EQ(heard[0]["name"], "room");
    // The "restart" key is left out of an ordinary start rather than set to false.
    EXPECT_FALSE(heard[0].contains("restart"));
    EXPECT_EQ(heard[1], (json{{"frame", 0}, {"event", "create"}, {"kind", "thing"}, {"id", 1}, {"x", 4.0}, {"y", 5.0}}));
    EXPECT_EQ(heard[3]["id"], made_id);
    EXPECT_EQ(heard[4]["restart"], true);
}

TEST_F(world_trace, entity_events_can_be_left_out) {
    t.w.trace_entities(false);
    t.start(scene("room", {place("thing", 4, 5)}));
    EXPECT_EQ(names(), std::vector<std::string>{"scene@0"});
}

TEST_F(world_trace, sounds_are_traced_and_a_one_shot_plays_for_the_frame_it_started_in) {
    t.start_empty();
    probe& e = t.spawn("thing", 0, 0);
    e.update = [&](probe&) {
        if (t.w.frame() == 0) {
            t.w.play_sound("snd_coin");
            t.w.play_sound("snd_music", true);
        }
        if (t.w.frame() == 2) t.w.stop_sound("snd_music");
    };
    // Drops the events from starting the scene and spawning the entity, so that index 0 is the
    // first sound.
    heard.clear();
    t.run();
    EXPECT_TRUE(t.w.sound_playing("snd_coin"));
    EXPECT_TRUE(t.w.sound_playing("snd_music"));
    t.run();
    EXPECT_FALSE(t.w.sound_playing("snd_coin"));
    EXPECT_TRUE(t.w.sound_playing("snd_music"));
    t.run();
    EXPECT_FALSE(t.w.sound_playing("snd_music"));
    // Two starts and one stop. The one-shot ended by itself without an event; only the explicit
    // stop_sound() is traced.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (json{{"frame", 0}, {"event", "sound"}, {"name", "snd_coin"}, {"loop", false}}));
    EXPECT_EQ(heard[1]["loop"], true);
    EXPECT_EQ(heard[2], (json{{"frame", 2}, {"event", "sound_stop"}, {"name", "snd_music"}}));
}

TEST_F(world_trace, effects_are_traced_and_only_simulated_when_drawn) {
    t.start_empty();
    heard.clear();
    t.w.effect(rt::effect_type::explosion, rt::effect_size::large, 10, 20, {255, 0, 16}, rt::effect_layer::above);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (json{{"frame", 0}, {"event", "effect"}, {"type", "explosion"}, {"size", "large"},
                             {"color", "#FF0010"}, {"x", 10.0}, {"y", 20.0}, {"layer", "above"}}));
    // The effect was traced, yet nothing was simulated, because drawing is off until
    // set_drawing(true). The second effect, made after that, does add to fx().
    EXPECT_EQ(t.w.fx().size(), 0u);
    t.w.set_drawing(true);
    t.w.effect(rt::effect_type::smoke, rt::effect_size::small, 0, 0, rt::white, rt::effect_layer::below);
    EXPECT_GT(t.w.fx().size(), 0u);
}

}  // namespace
}  // namespace zt
