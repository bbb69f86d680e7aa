#pragma once
// The test program's own game: a world with a handful of sprites, entities that write every
// handler call into a log, and verbs (run, press, touch) that make a test read like a session.
// Also a temporary folder for tests that write files.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/canvas.hpp"
#include "runtime/input.hpp"
#include "runtime/kind.hpp"
#include "runtime/scene_data.hpp"
#include "runtime/sound.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace zt {
struct probe;
}

// What the runtime hands every handler. Here it is the test's notebook: the log the probes
// write, and hooks a test fills in to make its entities do something.
struct rt::game {
    rt::world& w;
    std::vector<std::string> log;
    std::string next_name;  // taken by the next probe created
    // By kind name; runs inside the creation handler, after the log line.
    std::map<std::string, std::function<void(zt::probe&)>, std::less<>> on_create;
    // Runs inside every logging contact handler, after the log line.
    std::function<void(zt::probe& self, rt::entity& other)> on_contact;

    void note(std::string line) { log.push_back(std::move(line)); }
};

namespace zt {

// An entity that logs each handler call by its name ("update a", "timer b 0") and then runs
// whatever the test gave it to do.
struct probe : rt::entity {

    std::string name;
    std::function<void(probe&)> update, tapped, any_tapped;
    std::function<void(probe&, int)> timed;

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void on_timer(rt::game& g, int t) override;
    // Draws its name, so a recording canvas shows the order entities were drawn in.
    void on_draw(const rt::game&, rt::canvas& cv) const override;
};

struct tap_probe final : probe {
    void on_tap(rt::game& g) override;
};

struct any_tap_probe final : probe {
    void on_any_tap(rt::game& g) override;
};

struct layered_probe final : probe {
    void on_late_draw(const rt::game&, rt::canvas& cv) const override;
    void on_gui_draw(const rt::game&, rt::canvas& cv) const override;
};

// A probe's name, or the kind's name for any other entity.
std::string label(const rt::entity& e);

// A contact handler that logs "contact a b" and runs the game's on_contact hook.
void log_contact(probe& self, rt::game& g, rt::entity& other);

// Sprites every test world knows:
//   box16   16x16, origin at the top-left, 4 frames
//   box32c  32x32, origin at the centre
//   odd     20x10, origin (4, 2), collision box (2, 1)-(18, 9): nothing symmetric about it
//   anim    8x8, 3 frames, plays at half a frame per game frame
//   nobox   8x8 with an empty collision box
std::vector<rt::sprite_info> standard_sprites();

rt::placed_entity place(std::string kind, double x, double y, std::map<std::string, rt::property> props = {});
rt::scene_data scene(std::string name, std::vector<rt::placed_entity> entities = {}, int width = 910, int height = 512);

class test_world {
public:
    explicit test_world(const std::function<void(rt::kind_registry&)>& add_kinds);

    rt::sprite_bank sprites;
    rt::kind_registry kinds;
    rt::headless_sound sound;
    rt::world w;
    rt::game g;

    // Adds the scene and builds it as the first scene.
    void start(rt::scene_data s);
    void start_empty(int width = 910, int height = 512);

    // Creates an entity of `kind` named `name` (the kind's name when empty).
    probe& spawn(std::string_view kind, double x, double y, std::string name = {});

    // Runs frames. Input queued by the verbs below is applied at the start of the next one.
    void run(int frames = 1);
    void press(rt::key k);
    void release(rt::key k);
    void touch(std::int64_t id, double x, double y);
    void slide(std::int64_t id, double x, double y);
    void lift(std::int64_t id);
    void queue(const rt::input_event& e) { queued_.push_back(e); }

    // The log so far, emptied.
    std::vector<std::string> take_log();
    // The names drawn by probes in one call of world::draw, in order.
    std::vector<std::string> drawn();

private:
    std::vector<rt::input_event> queued_;
};

// A fresh folder for one test's files, removed with everything in it when the test ends.
class temp_dir final {
public:
    temp_dir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarvio-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~temp_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `text` to the named file in the folder and gives its path.
    std::filesystem::path write(std::string_view name, std::string_view text) const {
        auto p = path_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

}  // namespace zt
