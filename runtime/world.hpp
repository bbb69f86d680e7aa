#pragma once
// The world runs scenes: it owns the entities, runs the frame in its fixed order, applies scene
// switches at the end of a frame, and offers the overlap tests, sound, effects, input and trace
// that handlers use.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/broad_phase.hpp"
#include "runtime/effects.hpp"
#include "runtime/entity.hpp"
#include "runtime/input.hpp"
#include "runtime/kind.hpp"
#include "runtime/random.hpp"
#include "runtime/scene_data.hpp"
#include "runtime/sound.hpp"
#include "runtime/sprite.hpp"
#include "runtime/trace.hpp"

namespace rt {

class world_saver;

class world {
public:
    world(const kind_registry& kinds, const sprite_bank& sprites, sound_device& sound);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    void set_game(game& g) { game_ = &g; }
    game& the_game() const { return *game_; }

    // ---- scenes
    // Known scenes by name. Scenes can be added at any time; a switch to an unknown name is
    // refused with a message on standard error.
    void add_scene(scene_data s);
    // Scenes not yet known are asked of the loader when first needed; it returns nullopt for a
    // name it does not have and throws for a broken file.
    void set_scene_loader(std::function<std::optional<scene_data>(std::string_view)> loader) {
        loader_ = std::move(loader);
    }
    const scene_data* find_scene(std::string_view name) const;
    // Code that runs once when the named scene starts, after its placed entities exist.
    void on_scene_start(std::string name, std::function<void(game&)> fn);
    // Builds the first scene before frame 0.
    void start(std::string_view scene);
    // Asked for in a frame, carried out at its end.
    void goto_scene(std::string_view name);
    void restart_scene();
    // A restart asked for in this frame and not yet carried out.
    bool restart_pending() const { return pending_restart_; }
    void quit();
    bool quitting() const { return quit_; }
    const std::string& scene_name() const { return scene_; }
    // The order of the scenes, for "go on to the next scene".
    void set_scene_order(std::vector<std::string> order) { order_ = std::move(order); }
    void goto_next_scene();
    const scene_data* scene() const { return current_; }
    int scene_width() const;
    int scene_height() const;

    // ---- the frame
    // Runs steps 1 to 7 of one frame, then any pending switch. Input for the frame must
    // already be applied. simulate() and end_frame() are its two halves, for a caller that
    // draws the frame (step 8) before its switch is carried out.
    void step() {
        simulate();
        end_frame();
    }
    void simulate();
    void end_frame();
    // A frame in which the game waits (under an advert): time passes, nothing moves, no timer
    // counts down.
    void idle_frame();
    // Step 8: the scene pass in depth order, late draws, the interface layer.
    void draw(canvas& cv) const;
    std::int64_t frame() const { return frame_; }
    // The frame a timer armed now counts from. The first scene is built before frame 0, but what
    // it holds is made, as the game counts, in frame 0 (start-up runs in the first frame of its
    // scene): a timer armed in that build with N fires in frame N.
    std::int64_t arming_frame() const { return building_first_ ? 0 : frame_; }
    // Drawing keeps the effects; a run that never draws does not simulate them.
    void set_drawing(bool on) { drawing_ = on; }

    // ---- entities
    entity& create(const kind_info& k, double x, double y);
    entity& create(std::string_view kind, double x, double y) { return create(kinds_.get(kind), x, y); }
    template <class K> K& create(double x, double y) {
        const kind_info& k = kinds_.get(K::kind_name);
        if (k.type != typeid(K)) throw wrong_class(k, typeid(K));
        return static_cast<K&>(create(k, x, y));
    }
    void destroy(entity& e);
    entity* find(entity_id id) const;
    // Changes an entity's kind in place. No handler runs; the C++ type stays, so both kinds
    // must be made by the same class.
    void change_kind(entity& e, const kind_info& to);

    const kind_info& kind(std::string_view name) const { return kinds_.get(name); }
    const kind_registry& kinds() const { return kinds_; }
    const sprite_info& sprite(std::string_view name) const { return sprites_.get(name); }
    const sprite_bank& sprites() const { return sprites_; }

    // Every live entity of kind k or its children, in creation order.
    template <class F> void each(const kind_info& k, F&& f) const {
        const auto& list = phase_.members(k);
        for (std::size_t i = 0, n = list.size(); i < n; ++i)
            if (list[i]->alive()) f(*list[i]);
    }
    template <class K, class F> void each(F&& f) const {
        each(kinds_.get(K::kind_name), [&](entity& e) { f(as<K>(e)); });
    }
    std::size_t count(const kind_info& k) const;
    bool exists(const kind_info& k) const { return count(k) > 0; }
    entity* first(const kind_info& k) const;
    template <class K> K* first() const {
        entity* e = first(kinds_.get(K::kind_name));
        return e ? &as<K>(*e) : nullptr;
    }
    // The entity as the class K; an entity made by another class is a programming error,
    // reported with both names rather than a cast that corrupts memory.
    template <class K> static K& as(entity& e) {
        if (auto* p = dynamic_cast<K*>(&e)) return *p;
        throw wrong_class(e.kind(), typeid(K));
    }
    // All live entities in creation order.
    const std::vector<std::unique_ptr<entity>>& entities() const { return all_; }

    // ---- overlap tests
    // Would e's collision box, placed with e at (px, py), overlap an entity of kind k?
    bool place_meeting(const entity& e, double px, double py, const kind_info& k) const;
    // The first such entity in creation order, or null.
    entity* instance_place(const entity& e, double px, double py, const kind_info& k) const;
    // Would box b overlap an entity of kind k, `except` aside?
    bool box_meeting(const box& b, const kind_info& k, const entity* except = nullptr) const;
    bool point_in(const kind_info& k, double px, double py) const;
    // Every live entity of kind k whose collision box overlaps b, in creation order: what lies
    // along a path, found in one query rather than a test at every step.
    void overlapping(const kind_info& k, const box& b, std::vector<entity*>& out) const { phase_.overlapping(k, b, out); }
    // Distance from e's collision box to a point; 0 inside.
    static double distance_to_point(const entity& e, double px, double py);

    // ---- services for handlers
    random& rng() { return rng_; }
    // Drawing's own random source: a run's simulation is the same whether or not it is drawn.
    random& draw_rng() const { return draw_rng_; }
    input& in() { return input_; }
    const input& in() const { return input_; }
    trace& tr() { return trace_; }
    void play_sound(std::string_view name, bool loop = false);
    void stop_sound(std::string_view name);
    bool sound_playing(std::string_view name) const;
    void effect(effect_type t, effect_size s, double x, double y, color c, effect_layer layer);
    const effects& fx() const { return effects_; }
    // Called at the end of every frame's simulation, before a pending switch is carried out,
    // so that an observer sees the frame's last state (the harness's watch).
    void set_frame_observer(std::function<void()> fn) { observer_ = std::move(fn); }
    // Trace the entity events (create and destroy) too; they are the bulk of a trace.
    void trace_entities(bool on) { trace_entities_ = on; }

    // Entities tell the world when they arm a timer or start an animation, so that the frame
    // visits only those.
    void note_timed(entity& e);
    void note_animated(entity& e);

private:
    friend class world_saver;  // runtime/world_state.hpp: saves and restores all of the below
    static std::logic_error wrong_class(const kind_info& k, const std::type_info& wanted);
    entity& create(const kind_info& k, double x, double y, const placed_entity* placed);
    void enlist(entity& e, const placed_entity* placed);
    void run_animations();
    void apply_placement(entity& e, const placed_entity& p);
    void build_scene(const scene_data& s, bool restart);
    void apply_pending();
    void run_timers();
    void run_taps();
    void run_motion();
    void run_contacts();
    void compact();

    const kind_registry& kinds_;
    const sprite_bank& sprites_;
    sound_device& sound_;
    game* game_ = nullptr;

    std::vector<std::unique_ptr<entity>> all_;     // creation order; the dead are removed at frame end
    std::unordered_map<entity_id, entity*> by_id_;  // lookups only, never iterated
    // What each pass of the frame visits, in creation order. Terrain that never moves nor
    // animates, and has no handlers, is in none of them: a level's walls cost nothing a frame.
    std::vector<entity*> moving_;      // previous positions and built-in motion
    std::vector<entity*> updating_;    // per-frame updates
    std::vector<entity*> tappable_;    // tap and any-tap handlers
    std::vector<entity*> touching_;    // contact handlers
    std::vector<entity*> timed_;       // armed timers; kept sorted when the pass starts
    std::vector<entity*> animated_;    // running animations; likewise
    bool timed_sorted_ = true, animated_sorted_ = true;
    broad_phase phase_;
    entity_id next_id_ = 1;
    bool dead_pending_ = false;

    mutable std::unordered_map<std::string, scene_data> scenes_;
    std::function<std::optional<scene_data>(std::string_view)> loader_;
    std::unordered_map<std::string, std::function<void(game&)>> scene_start_;
    std::string scene_;
    std::vector<std::string> order_;
    const scene_data* current_ = nullptr;
    std::string pending_scene_;
    bool pending_restart_ = false, quit_ = false;
    bool building_first_ = false;  // start() is building the first scene

    std::int64_t frame_ = -1;  // the first scene is built "at the end of frame -1"
    bool drawing_ = false;
    std::function<void()> observer_;
    bool trace_entities_ = true;
    random rng_;
    mutable random draw_rng_{0xd7a3};
    input input_;
    trace trace_;
    effects effects_;
};

}  // namespace rt
