/*
 * Runs a small game for tests, with a real world, a fixed set of sprites and entities that write
 * their handler calls into one shared log. A test constructs the world with its kinds, starts a
 * scene, then spawns probes and queues input. Queued events wait until the next run, which feeds
 * them to the input and steps the world; the world then calls the probes' handlers. Those append
 * to the game's log before running any hook the test installed, and take_log hands over the lines
 * and empties it.
 */
#include "tests/runtime/test_world.hpp"

#include <utility>

namespace zt {

namespace {

// The registry is sealed before it is returned, so a test's kinds must all be added inside the
// callback.
rt::kind_registry sealed_kinds(const std::function<void(rt::kind_registry&)>& add_kinds) {
    rt::kind_registry r;
    add_kinds(r);
    r.seal();
    return r;
}

rt::sprite_bank standard_bank() {
    rt::sprite_bank bank;
    for (auto& s : standard_sprites()) bank.add(std::move(s));
    return bank;
}

}  // namespace

void probe::on_create(rt::game& g) {
    // Taking next_name also empties it, so a probe created from inside this one's hook falls back
    // to its kind's name instead of sharing this one. The name is set first because the log line
    // and the hook both use it.
    name = g.next_name.empty() ? kind().name : std::exchange(g.next_name, {});
    g.note("create " + name);
    // Hooks are looked up by kind name, so one entry serves all probes of that kind, whatever they
    // are called.
    if (auto it = g.on_create.find(kind().name); it != g.on_create.end()) it->second(*this);
}

void probe::on_update(rt::game& g) {
    // The line is written before the hook runs, so anything the hook logs comes after it.
    g.note("update " + name);
    if (update) update(*this);
}

void probe::on_timer(rt::game& g, int t) {
    g.note("timer " + name + " " + std::to_string(t));
    if (timed) timed(*this, t);
}

// Drawing receives a const game and cannot log, so the drawn text is the only trace it leaves.
void probe::on_draw(const rt::game&, rt::canvas& cv) const { cv.text(x, y, name, rt::white, image_alpha, rt::halign::left); }

void tap_probe::on_tap(rt::game& g) {
    g.note("tap " + name);
    if (tapped) tapped(*this);
}

void any_tap_probe::on_any_tap(rt::game& g) {
    g.note("any_tap " + name);
    if (any_tapped) any_tapped(*this);
}

// The prefix tells this pass apart from the ordinary draw, which is inherited and still writes the
// bare name.
void layered_probe::on_late_draw(const rt::game&, rt::canvas& cv) const {
    cv.text(x, y, "late " + name, rt::white, 1, rt::halign::left);
}

void layered_probe::on_gui_draw(const rt::game&, rt::canvas& cv) const {
    cv.text(x, y, "gui " + name, rt::white, 1, rt::halign::left);
}

std::string label(const rt::entity& e) {
    // Casting a pointer gives null for an entity that is not a probe, where casting a reference
    // would throw.
    if (auto* p = dynamic_cast<const probe*>(&e)) return p->name;
    return e.kind().name;
}

void log_contact(probe& self, rt::game& g, rt::entity& other) {
    g.note("contact " + self.name + " " + label(other));
    if (g.on_contact) g.on_contact(self, other);
}

std::vector<rt::sprite_info> standard_sprites() {
    auto make = [](std::string name, int w, int h, int frames, double ox, double oy, rt::box bbox, double speed) {
        rt::sprite_info s;
        s.name = std::move(name);
        // The parameter has been moved from by now, so the file name is built from s.name: "odd"
        // gives "odd.png".
        s.image = s.name + ".png";
        s.frame_width = w;
        s.frame_height = h;
        s.frames = frames;
        s.origin_x = ox;
        s.origin_y = oy;
        s.bbox = bbox;
        s.speed = speed;
        return s;
    };
    return {
        make("box16", 16, 16, 4, 0, 0, {0, 0, 16, 16}, 0),
        make("box32c", 32, 32, 1, 16, 16, {0, 0, 32, 32}, 0),
        make("odd", 20, 10, 1, 4, 2, {2, 1, 18, 9}, 0),
        make("anim", 8, 8, 3, 0, 0, {0, 0, 8, 8}, 0.5),
        make("nobox", 8, 8, 1, 0, 0, {0, 0, 0, 0}, 0),
    };
}

rt::placed_entity place(std::string kind, double x, double y, std::map<std::string, rt::property> props) {
    rt::placed_entity p;
    // This must come before kind is moved on the next line, or the text would be built from a
    // moved-from string.
    p.where = "test scene, " + kind;
    p.kind = std::move(kind);
    p.x = x;
    p.y = y;
    p.properties = std::move(props);
    return p;
}

rt::scene_data scene(std::string name, std::vector<rt::placed_entity> entities, int width, int height) {
    rt::scene_data s;
    s.name = std::move(name);
    s.file = s.name + ".tmj";
    s.width = width;
    s.height = height;
    s.entities = std::move(entities);
    return s;
}

// Members are initialised in the order the class declares them, not the order written here. The
// world is built from kinds, sprites and sound, and g refers to the world, so the declarations
// must keep that order.
test_world::test_world(const std::function<void(rt::kind_registry&)>& add_kinds)
    : sprites(standard_bank()), kinds(sealed_kinds(add_kinds)), w(kinds, sprites, sound), g{w, {}, {}, {}, {}} {
    w.set_game(g);
    // The trace would go nowhere; creation and destruction events only cost time here.
    w.trace_entities(false);
}

void test_world::start(rt::scene_data s) {
    // The name is copied out because s is moved into the world before start needs it.
    std::string name = s.name;
    w.add_scene(std::move(s));
    w.start(name);
}

void test_world::start_empty(int width, int height) {
    start(scene("empty", {}, width, height));
}

probe& test_world::spawn(std::string_view kind, double x, double y, std::string name) {
    g.next_name = name.empty() ? std::string(kind) : std::move(name);
    // The probe picks up its name during this call, which is why next_name is set before it.
    rt::entity& e = w.create(kind, x, y);
    g.next_name.clear();  // a kind that is not a probe leaves it untaken
    // For a kind that is not a probe this throws std::bad_cast, and by then the entity has already
    // been created.
    return dynamic_cast<probe&>(e);
}

void test_world::run(int frames) {
    for (int i = 0; i < frames; ++i) {
        w.in().begin_frame();
        for (const auto& e : queued_) w.in().apply(e);
        // Clearing here means that run(3) applies the queued events in its first frame only;
        // run(0) leaves them waiting.
        queued_.clear();
        w.in().end_events();
        w.step();
    }
}

void test_world::press(rt::key k) { queue({.what = rt::input_event::type::key_down, .k = k}); }
void test_world::release(rt::key k) { queue({.what = rt::input_event::type::key_up, .k = k}); }
void test_world::touch(std::int64_t id, double x, double y) {
    queue({.what = rt::input_event::type::touch_down, .id = id, .x = x, .y = y});
}
void test_world::slide(std::int64_t id, double x, double y) {
    queue({.what = rt::input_event::type::touch_move, .id = id, .x = x, .y = y});
}
void test_world::lift(std::int64_t id) { queue({.what = rt::input_event::type::touch_up, .id = id}); }

std::vector<std::string> test_world::take_log() { return std::exchange(g.log, {}); }

std::vector<std::string> test_world::drawn() {
    // This draws the world as it stands without stepping it. Only text calls are kept, in the
    // order they were made, so other kinds of drawing do not show up in the result.
    rt::recording_canvas cv;
    w.draw(cv);
    std::vector<std::string> out;
    for (const auto& t : cv.only<rt::recording_canvas::text_call>()) out.push_back(t.text);
    return out;
}

}  // namespace zt
