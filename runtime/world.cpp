/*
 * Runs a scene's entities frame by frame: simulate() makes the passes, draw() can show their
 * result, and end_frame() frees the dead and carries out a pending switch. create() enters an
 * entity in the owning list, the id map, the broad phase and the pass lists its kind calls for.
 * destroy() only marks it, so the raw pointers in those lists hold until compact(). Ids grow with
 * creation, and the lists are ordered by them, which fixes the order in which handlers run. After
 * code that may have moved something, phase_.moved() is called so that later overlap queries do
 * not rest on old positions.
 */
#include "runtime/world.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "runtime/canvas.hpp"

namespace rt {

namespace {
bool by_id(const entity* a, const entity* b) { return a->id() < b->id(); }
void drop_dead(std::vector<entity*>& list) {
    std::erase_if(list, [](const entity* e) { return !e->alive(); });
}
}  // namespace


world::world(const kind_registry& kinds, const sprite_bank& sprites, sound_device& sound)
    : kinds_(kinds), sprites_(sprites), sound_(sound) {
    phase_.reset(kinds.all().size());
}

world::~world() = default;

std::logic_error world::wrong_class(const kind_info& k, const std::type_info& wanted) {
    return std::logic_error("kind " + k.name + " is made by class " + class_name(k.type) + ", not by " +
                            class_name(wanted));
}

// ---- scenes

void world::add_scene(scene_data s) {
    // The key is a copy of its own, so the stored scene keeps its name too. Replacing a known
    // scene assigns into the same map element, so current_ goes on pointing at it.
    auto name = s.name;
    scenes_.insert_or_assign(std::move(name), std::move(s));
}

// A loaded scene is kept under the name asked for, so the loader is not asked for it again; a name
// it does not have is asked for each time. The pointer outlasts later insertions, since
// unordered_map does not move its elements when it grows, and current_ relies on that.
const scene_data* world::find_scene(std::string_view name) const {
    auto it = scenes_.find(std::string(name));
    if (it != scenes_.end()) return &it->second;
    if (!loader_) return nullptr;
    auto loaded = loader_(name);
    if (!loaded) return nullptr;
    return &scenes_.insert_or_assign(std::string(name), std::move(*loaded)).first->second;
}

void world::on_scene_start(std::string name, std::function<void(game&)> fn) {
    scene_start_.insert_or_assign(std::move(name), std::move(fn));
}

void world::start(std::string_view name) {
    const scene_data* s = find_scene(name);
    if (!s) throw std::runtime_error("no scene named " + std::string(name));
    // The build comes before the first simulate() has counted up, so its events carry frame -1.
    trace_.set_frame(frame_);
    building_first_ = true;
    build_scene(*s, false);
    building_first_ = false;
}

// The last request of a frame wins: this one cancels a restart, and restart_scene() clears a named
// switch. The name is not looked up until apply_pending(), so an unknown one is reported there.
void world::goto_scene(std::string_view name) {
    pending_scene_ = name;
    pending_restart_ = false;
}

// Goes by the first place of the current scene in order_. If the order is A, B, A, C, leaving A
// leads to B whichever A was meant. A scene that is last or not listed requests nothing.
void world::goto_next_scene() {
    auto it = std::find(order_.begin(), order_.end(), scene_);
    if (it == order_.end() || it + 1 == order_.end()) {
        std::cerr << "zarvio: no scene follows " << scene_ << " in the scene order\n";
        return;
    }
    goto_scene(*(it + 1));
}

void world::restart_scene() {
    pending_scene_.clear();
    pending_restart_ = true;
}

void world::quit() { quit_ = true; }

int world::scene_width() const { return current_ ? current_->width : 910; }
int world::scene_height() const { return current_ ? current_->height : 512; }

// Placed entities are made one at a time in the order of s.entities, so an on_create handler sees
// those before it but not those after it; the start function sees them all. Persistent entities
// keep their ids and so come ahead of the new ones in the passes.
void world::build_scene(const scene_data& s, bool restart) {
    // Leaving a scene destroys its entities, all but the persistent ones, with no handler run.
    for (auto& e : all_)
        if (e->alive_ && !e->kind_->persistent) {
            // Marked here rather than through destroy(), so leaving a scene writes no destroy
            // events to the trace.
            e->alive_ = false;
            by_id_.erase(e->id_);
        }
    // compact() returns at once unless this is set. On a switch, end_frame() gets here after the
    // passes are over, so no loop of theirs still holds an entity that is freed.
    dead_pending_ = true;
    compact();
    effects_.clear();

    // Set before anything is created, so that on_create handlers and the errors of
    // apply_placement() already refer to the new scene.
    scene_ = s.name;
    current_ = &s;
    nlohmann::json ev{{"name", s.name}};
    if (restart) ev["restart"] = true;
    trace_.event("scene", std::move(ev));

    for (const placed_entity& p : s.entities) {
        const kind_info* k = kinds_.find(p.kind);
        // A scene that places what the game does not know is broken, not to be played in part.
        if (!k) throw std::runtime_error((p.where.empty() ? s.name : p.where) + ": unknown kind " + p.kind);
        create(*k, p.x, p.y, &p);
    }
    auto it = scene_start_.find(s.name);
    if (it != scene_start_.end() && game_) it->second(*game_);
}

// After quit() a pending switch is not carried out, and the last scene stays as it was.
void world::apply_pending() {
    if (quit_) return;
    if (pending_restart_) {
        // Cleared before the build, so that a restart or switch requested by a handler during the
        // build is kept for the next end of frame.
        pending_restart_ = false;
        if (current_) build_scene(*current_, true);
        return;
    }
    if (pending_scene_.empty()) return;
    std::string name = std::move(pending_scene_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly. This too comes
    // before the build, to keep a request made during it.
    pending_scene_.clear();
    const scene_data* s = find_scene(name);
    if (!s) {
        std::cerr << "zarvio: no scene named " << name << "; staying in " << scene_ << '\n';
        return;
    }
    build_scene(*s, false);
}

// ---- entities

entity& world::create(const kind_info& k, double x, double y) { return create(k, x, y, nullptr); }

// Position, sprite, depth and placed scale are set before on_create, so the handler can read them.
// The other placement values come after it and override what it set.
entity& world::create(const kind_info& k, double x, double y, const placed_entity* placed) {
    std::unique_ptr<entity> owned = k.make();
    entity& e = *owned;
    e.kind_ = &k;
    e.world_ = this;
    // Growing ids mean that appending to a pass list keeps it sorted. The entity is enlisted
    // before its on_create runs, so one created inside that handler has a higher id and also
    // stands later in the lists.
    e.id_ = next_id_++;
    e.x = e.xprevious = x;
    e.y = e.yprevious = y;
    if (!k.sprite_name.empty()) {
        e.sprite = sprites_.find(k.sprite_name);
        if (e.sprite) e.image_speed = e.sprite->speed;
    }
    e.depth = k.depth;
    if (placed) {
        e.image_xscale = placed->xscale;
        e.image_yscale = placed->yscale;
        e.image_angle = placed->angle;
    }
    all_.push_back(std::move(owned));
    by_id_.emplace(e.id_, &e);
    phase_.insert(e);
    enlist(e, placed);
    if (trace_entities_)
        trace_.event("create", {{"kind", k.name}, {"id", e.id_}, {"x", e.x}, {"y", e.y}});
    if (game_) {
        e.on_create(*game_);
        phase_.moved();  // the handler may have moved it, or others, after asking where they were
    }
    // The handler may have destroyed its own entity. It is then only marked, so the reference
    // returned still refers to an object, but one that is no longer alive.
    if (placed && e.alive_) apply_placement(e, *placed);
    // Comes last because on_create and a placed sprite can still change where the entity's box is.
    if (k.fixed) phase_.touched(e);
    return e;
}

// The scene loader has checked every value's name and type against the kind; a scene built in
// code is held to the same rules here.
void world::apply_placement(entity& e, const placed_entity& p) {
    // Built-in names are tried first, so a kind's own value of the same name and type cannot take
    // their place. A built-in name with another type falls through to own_value() and throws
    // unless the kind declares such a value.
    for (const auto& [name, value] : p.properties) {
        // clang 14 (the fuzz build) cannot capture a structured binding.
        auto bad = [&, &name = name](const std::string& what) {
            return std::runtime_error((p.where.empty() ? scene_ : p.where) + ": placement value " + name + " " + what);
        };
        const double* num = std::get_if<double>(&value);
        const bool* flag = std::get_if<bool>(&value);
        const std::string* text = std::get_if<std::string>(&value);
        if (name == "depth" && num) e.depth = *num;
        else if (name == "visible" && flag) e.visible = *flag;
        else if (name == "image_index" && num) e.image_index = *num;
        else if (name == "image_speed" && num) e.image_speed = *num;
        else if (name == "image_angle" && num) e.image_angle = *num;
        else if (name == "image_alpha" && num) e.image_alpha = *num;
        else if (name == "sprite" && text) {
            const sprite_info* sp = sprites_.find(*text);
            if (!sp) throw bad("names an unknown sprite " + *text);
            e.sprite = sp;
        } else if (const placement_value* v = e.kind_->own_value(name); v && value_fits(v->type, value)) {
            // With no game set, the value is checked but not handed to the entity.
            if (game_) e.set_value(*game_, name, value);
            phase_.moved();
        } else {
            throw bad("is not one that kind " + e.kind_->name + " takes, or has the wrong type");
        }
    }
}

// A second call does nothing, so the event is traced once. The object lives on until compact(),
// which lets a handler destroy its own entity or its contact partner while a pass still holds
// pointers to them; find() stops returning it at once.
void world::destroy(entity& e) {
    if (!e.alive_) return;
    e.alive_ = false;
    e.move_.reset();
    e.scale_.reset();
    e.fade_.reset();
    by_id_.erase(e.id_);
    dead_pending_ = true;
    if (trace_entities_)
        trace_.event("destroy", {{"kind", e.kind_->name}, {"id", e.id_}, {"x", e.x}, {"y", e.y}});
}

entity* world::find(entity_id id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

// The entity keeps its turn in every pass: it goes in by id, not at the end, so id 5 joining a
// list of 3 and 8 gives 3, 5, 8. It leaves the broad phase under its old kind and enters under the
// new one, since members are looked up by kind.
void world::change_kind(entity& e, const kind_info& to) {
    if (!e.alive_ || e.kind_ == &to) return;
    phase_.remove(e);
    for (auto* list : {&moving_, &updating_, &tappable_, &touching_}) std::erase(*list, &e);
    e.kind_ = &to;
    phase_.insert_sorted(e);
    auto sorted_in = [&](std::vector<entity*>& list) { list.insert(std::lower_bound(list.begin(), list.end(), &e, by_id), &e); };
    // The entity's present image_speed decides here, where enlist() goes by the sprite's speed or
    // the placed value.
    if (!to.fixed || e.image_speed != 0) sorted_in(moving_);
    if (to.has_update) sorted_in(updating_);
    if (to.has_tap || to.has_any_tap) sorted_in(tappable_);
    if (to.has_contacts) sorted_in(touching_);
    // A kind with no sprite name, or one the bank does not find, leaves the old sprite. Depth,
    // scale and image_speed are not touched either way.
    if (!to.sprite_name.empty())
        if (const sprite_info* s = sprites_.find(to.sprite_name)) e.sprite = s;
}

std::size_t world::count(const kind_info& k) const {
    std::size_t n = 0;
    // Entities destroyed in this frame are still members until compact(), so the live ones have to
    // be picked out.
    for (const entity* e : phase_.members(k)) n += e->alive();
    return n;
}

entity* world::first(const kind_info& k) const {
    for (entity* e : phase_.members(k))
        if (e->alive()) return e;
    return nullptr;
}

void world::enlist(entity& e, const placed_entity* placed) {
    const kind_info& k = *e.kind_;
    bool animates = (e.sprite && e.sprite->speed != 0);
    // The placed image_speed is looked up here because apply_placement() has not run yet. It
    // outweighs the sprite: a fixed entity with a still sprite joins moving_ when placed with 0.5,
    // and one with an animated sprite stays out when placed with 0.
    if (placed)
        if (auto it = placed->properties.find("image_speed"); it != placed->properties.end())
            if (const double* v = std::get_if<double>(&it->second)) animates = *v != 0;
    // Fixed entities never move: only those that animate take part in the motion pass.
    if (!k.fixed || animates) moving_.push_back(&e);
    if (k.has_update) updating_.push_back(&e);
    if (k.has_tap || k.has_any_tap) tappable_.push_back(&e);
    if (k.has_contacts) touching_.push_back(&e);
}

// Only appends, leaving the sort to the next run_timers(). The flag drops when an id follows a
// larger one: after 4 and 9, adding 6 clears it. note_animated() works the same way for
// run_animations().
void world::note_timed(entity& e) {
    e.timed_ = true;
    if (!timed_.empty() && timed_.back()->id_ > e.id_) timed_sorted_ = false;
    timed_.push_back(&e);
}

void world::note_animated(entity& e) {
    e.animated_ = true;
    if (!animated_.empty() && animated_.back()->id_ > e.id_) animated_sorted_ = false;
    animated_.push_back(&e);
}

void world::compact() {
    if (!dead_pending_) return;
    dead_pending_ = false;
    // The lists still read the entities they drop, so they go before the entities are freed.
    phase_.drop_dead();
    for (auto* list : {&moving_, &updating_, &tappable_, &touching_}) drop_dead(*list);
    // The test also acts: for a dead entity the assignment yields false, so the negation is true
    // and the entry goes with its flag cleared. For a live one the first half already fails and
    // the flag is left alone.
    std::erase_if(timed_, [](entity* e) { return !e->alive_ && !(e->timed_ = false); });
    std::erase_if(animated_, [](entity* e) { return !e->alive_ && !(e->animated_ = false); });
    std::erase_if(all_, [](const std::unique_ptr<entity>& e) { return !e->alive_; });
}

// ---- overlap tests

bool world::place_meeting(const entity& e, double px, double py, const kind_info& k) const {
    auto b = e.box_at(px, py);
    if (!b) return false;
    return phase_.query(k, *b, [&](entity& o) { return &o != &e; });
}

entity* world::instance_place(const entity& e, double px, double py, const kind_info& k) const {
    auto b = e.box_at(px, py);
    if (!b) return nullptr;
    entity* best = nullptr;
    // Answering false to each hit keeps the query looking, so the lowest id is found whatever
    // order the hits come in.
    phase_.query(k, *b, [&](entity& o) {
        if (&o != &e && (!best || o.id() < best->id())) best = &o;
        return false;
    });
    return best;
}

bool world::box_meeting(const box& b, const kind_info& k, const entity* except) const {
    return phase_.query(k, b, [&](entity& o) { return &o != except; });
}

bool world::point_in(const kind_info& k, double px, double py) const {
    // An overlap test with a box of no width would miss a point on the left or top edge, as 0 < 0
    // fails, so the point gets the smallest possible extent. contains() then decides: with a box
    // from 0 to 32, 0 is inside and 32 is outside.
    box b{px, py, std::nextafter(px, INFINITY), std::nextafter(py, INFINITY)};
    return phase_.query(k, b, [&](entity& o) { return o.bounds()->contains(px, py); });
}

double world::distance_to_point(const entity& e, double px, double py) {
    auto b = e.bounds();
    if (!b) return std::hypot(px - e.x, py - e.y);
    // At most one of the outer terms is positive for a box that is not inverted. With sides 10 and
    // 20 and px 25 this is max(-15, 0, 5) = 5; a dy of 12 then gives a distance of 13.
    double dx = std::max({b->left - px, 0.0, px - b->right});
    double dy = std::max({b->top - py, 0.0, py - b->bottom});
    return std::hypot(dx, dy);
}

// ---- services

void world::play_sound(std::string_view name, bool loop) {
    trace_.event("sound", {{"name", name}, {"loop", loop}});
    sound_.play(name, loop);
}

void world::stop_sound(std::string_view name) {
    trace_.event("sound_stop", {{"name", name}});
    sound_.stop(name);
}

bool world::sound_playing(std::string_view name) const { return sound_.is_playing(name); }

void world::effect(effect_type t, effect_size s, double x, double y, color c, effect_layer layer) {
    // Traced whether or not the run is drawn, so that both kinds of run leave the same record;
    // only the spawning depends on drawing_.
    trace_.event("effect", {{"type", effect_type_name(t)}, {"size", effect_size_name(s)}, {"color", to_hex(c)},
                            {"x", x}, {"y", y}, {"layer", effect_layer_name(layer)}});
    if (drawing_) effects_.spawn(t, s, x, y, c, layer);
}

// ---- the frame

void world::simulate() {
    ++frame_;
    trace_.set_frame(frame_);
    sound_.tick();

    // 1. previous positions
    for (entity* e : moving_) {
        e->xprevious = e->x;
        e->yprevious = e->y;
    }
    // 2. the animation service
    run_animations();
    phase_.moved();
    // 3. timers
    run_timers();
    // 4. taps
    run_taps();
    // 5. per-frame updates, in creation order; an entity created during the pass waits a frame
    for (std::size_t i = 0, n = updating_.size(); i < n; ++i) {
        entity& e = *updating_[i];
        if (!e.alive_) continue;
        e.on_update(*game_);
        phase_.moved();
    }
    // 6. built-in motion
    run_motion();
    phase_.moved();
    // 7. contacts
    run_contacts();
    if (drawing_) effects_.advance();
    if (observer_) observer_();
}

void world::idle_frame() {
    ++frame_;
    trace_.set_frame(frame_);
}

void world::end_frame() {
    compact();
    apply_pending();
}

void world::run_animations() {
    if (!animated_sorted_) std::sort(animated_.begin(), animated_.end(), by_id);
    animated_sorted_ = true;
    for (entity* e : animated_) {
        if (!e->alive_) continue;
        // advance() writes the new values through its arguments and returns true once the
        // animation is finished, which is then dropped.
        if (e->move_ && e->move_->advance(e->x, e->y)) e->move_.reset();
        if (e->scale_ && e->scale_->advance(e->image_xscale, e->image_yscale)) e->scale_.reset();
        // advance() fills two values, but a fade has only one, so the second goes nowhere.
        double unused = 0;
        if (e->fade_ && e->fade_->advance(e->image_alpha, unused)) e->fade_.reset();
    }
    std::erase_if(animated_, [](entity* e) {
        bool keep = e->alive_ && (e->move_ || e->scale_ || e->fade_);
        if (!keep) e->animated_ = false;
        return !keep;
    });
}

void world::run_timers() {
    if (!timed_sorted_) std::sort(timed_.begin(), timed_.end(), by_id);
    timed_sorted_ = true;
    // Entities armed during the pass are appended; none of them can fire before next frame.
    for (std::size_t i = 0, n = timed_.size(); i < n; ++i) {
        // Bound to the entity, not to the list's slot, so a handler that arms a timer and makes
        // timed_ reallocate does not upset it.
        entity& e = *timed_[i];
        for (int t = 0; t < 3; ++t) {
            if (!e.alive_) break;
            auto& ts = e.timers_[t];
            // An idle timer has no positive count, and one armed in this frame is not counted yet.
            // Armed in frame 10 with 3, it counts down in 11 and 12 and fires in 13.
            if (ts.remaining <= 0 || ts.armed_in >= frame_) continue;
            if (--ts.remaining == 0) {
                // Set before the handler runs, so that the handler can arm the same timer again
                // without its new count being overwritten.
                ts.remaining = -1;
                e.on_timer(*game_, t);
                phase_.moved();
            }
        }
    }
    // Keep what is still armed, once, in creation order.
    std::sort(timed_.begin(), timed_.end(), by_id);
    // unique() drops only neighbouring duplicates, which is why the sort comes first.
    timed_.erase(std::unique(timed_.begin(), timed_.end()), timed_.end());
    std::erase_if(timed_, [](entity* e) {
        bool armed = false;
        for (const auto& ts : e->timers_) armed = armed || ts.remaining > 0;
        bool keep = e->alive_ && armed;
        if (!keep) e->timed_ = false;
        return !keep;
    });
}

// A press goes to every listed entity under it, not just the topmost, and two presses in one frame
// can call the same handler twice. The list's size is taken anew for each press, so an entity
// created in answer to the first can answer the second.
void world::run_taps() {
    const auto& presses = input_.touch_presses();
    if (presses.empty()) return;
    for (const touch_point& p : presses) {
        for (std::size_t i = 0, n = tappable_.size(); i < n; ++i) {
            entity& e = *tappable_[i];
            if (!e.alive_) continue;
            const kind_info& k = *e.kind_;
            // Hidden entities answer no taps.
            if (k.has_tap && e.visible) {
                auto b = e.bounds();
                if (b && b->contains(p.x, p.y)) {
                    e.on_tap(*game_);
                    phase_.moved();
                }
            }
            // Visibility is not asked here, so hidden entities do get this call. Life is tested
            // again because on_tap may have destroyed the entity.
            if (k.has_any_tap && e.alive_) {
                e.on_any_tap(*game_);
                phase_.moved();
            }
        }
    }
}

void world::run_motion() {
    for (entity* m : moving_) {
        entity& e = *m;
        if (!e.alive_) continue;
        if (e.friction != 0) {
            double s = e.speed();
            if (s > 0) {
                // Scaling both parts keeps the direction: (3, 4) with friction 1 goes from speed 5
                // to 4, a factor of 0.8, giving (2.4, 3.2). The floor of 0 brings the entity to
                // rest instead of sending it backwards.
                double ns = std::max(0.0, s - e.friction);
                e.hspeed *= ns / s;
                e.vspeed *= ns / s;
            }
        }
        // Added before the move, so gravity already counts in this frame's step.
        e.vspeed += e.gravity;
        e.x += e.hspeed;
        e.y += e.vspeed;
        if (e.image_speed != 0 && e.sprite) {
            double n = e.sprite->frames;
            e.image_index += e.image_speed;
            // Wraps both ways into 0 up to n. With 4 frames, 4.5 becomes 0.5, and -0.5 becomes 3.5
            // because floor gives -1.
            if (e.image_index >= n || e.image_index < 0) e.image_index -= std::floor(e.image_index / n) * n;
        }
    }
}

namespace {
// What decides where an entity's collision box is.
struct placement {
    double x, y, xscale, yscale;
    const sprite_info* sprite;
    explicit placement(const entity& e)
        : x(e.x), y(e.y), xscale(e.image_xscale), yscale(e.image_yscale), sprite(e.sprite) {}
    // Compared exactly, with no tolerance, so the smallest shift counts as a move.
    friend bool operator==(const placement&, const placement&) = default;
};
}  // namespace

// Rules run from the side of the entity that has them: if both kinds of a pair have a rule for the
// other, each gets its own call, in its own turn.
void world::run_contacts() {
    std::vector<entity*> hits;
    entity_id newest = next_id_;  // entities made during the pass take part from the next frame
    for (std::size_t i = 0, n = touching_.size(); i < n; ++i) {
        entity& a = *touching_[i];
        if (!a.alive_) continue;
        // The loop stays on the lineage of the kind a had when it began, even if a handler changes
        // that kind; the is(*k) tests then let through only the rules of kinds it still is.
        for (const kind_info* k : a.kind_->lineage) {
            for (const contact_rule& rule : k->contacts) {
                // An earlier handler may have destroyed a, or changed its kind.
                if (!a.alive_ || !a.is(*k)) break;
                auto b = a.bounds();
                if (!b) continue;
                phase_.overlapping(*rule.other, *b, hits);
                for (entity* o : hits) {
                    if (!a.alive_ || !a.is(*k)) break;
                    // hits was gathered before its handlers ran, so an entry may have died or
                    // changed kind since.
                    if (o == &a || !o->alive_ || o->id_ >= newest || !o->is(*rule.other)) continue;
                    // The overlap may have ended through an earlier handler of this pass.
                    auto ab = a.bounds();
                    auto ob = o->bounds();
                    if (!ab || !ob || !ab->overlaps(*ob)) continue;
                    const placement before_a(a), before_o(*o);
                    rule.fn(a, *game_, *o);
                    // A handler that pushed the pair apart or moved it on has them looked for
                    // where they went by the rest of the pass. (Telling of every move would cost a
                    // grid build after each of a busy level's many contacts.)
                    if (placement(a) != before_a || placement(*o) != before_o) phase_.moved();
                }
            }
        }
    }
}

void world::draw(canvas& cv) const {
    cv.set_blend(blend_mode::normal);
    if (current_) {
        cv.clear(current_->background);
        if (!current_->background_sprite.empty())
            if (const sprite_info* s = sprites_.find(current_->background_sprite))
                cv.sprite(*s, 0, 0, 0, double(current_->width) / s->frame_width,
                          double(current_->height) / s->frame_height, 0, 1);
    } else {
        cv.clear(black);
    }
    effects_.draw(cv, effect_layer::below);

    // Built once and used by all three entity passes, so late and interface drawing follow the
    // same depth order. The dead are left out by hand because drawing may come before end_frame()
    // has removed them.
    std::vector<const entity*> order;
    order.reserve(all_.size());
    for (auto& e : all_)
        if (e->alive_ && e->visible) order.push_back(e.get());
    // Deeper first; equal depths keep creation order.
    std::stable_sort(order.begin(), order.end(), [](const entity* a, const entity* b) { return a->depth > b->depth; });
    for (const entity* e : order) e->on_draw(*game_, cv);

    effects_.draw(cv, effect_layer::above);
    for (const entity* e : order)
        if (e->kind_->has_late_draw) e->on_late_draw(*game_, cv);
    // A drawing handler may have left another blend mode set; the interface layer starts from the
    // normal one.
    cv.set_blend(blend_mode::normal);
    for (const entity* e : order)
        if (e->kind_->has_gui_draw) e->on_gui_draw(*game_, cv);
}

}  // namespace rt
