#pragma once
// One run of the game for the route search: the world built as the harness builds it (start-up
// from a progress file at the level, the seed, the level's scene; or a first launch, with no
// progress file, that starts on the instructions), played one frame at a time with the player's
// keys, and saved and restored between frames.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/hero/heroe.hpp"
#include "game/saved_game.hpp"
#include "game/state_digest.hpp"
#include "runtime/input.hpp"
#include "runtime/kind.hpp"
#include "runtime/sound.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace route {

// What the player does in one frame: hold a direction, and perhaps press jump.
struct pad {
    int dir = 0;        // -1 left, 0 neither, 1 right
    bool jump = false;  // the jump key goes down in this frame (and up in the next)
    friend bool operator==(const pad&, const pad&) = default;
};

// The key events that give `p` in the coming frame, after the keys `in` holds: the same lines an
// input script holds, so that the harness plays exactly what the search played.
void key_events(const rt::input& in, const pad& p, std::vector<rt::input_event>& out);

// A clumsy player: a weaker jump, a hero wider against walls and narrower on ledges, coins taken
// only near their centre. Levels 1 to 10 must hold for it too.
struct clumsy_numbers {
    static constexpr double jump_speed = -12;  // pixels per frame, against the hero's -13
    static constexpr int wall_reach = 4;       // pixels short of a wall
    static constexpr int foot_inset = 4;       // pixels each side
    static constexpr double coin_scale = 4.0 / 9;  // the coin's box, 18 pixels across, shrunk to 8
};

struct session_options {
    std::filesystem::path data = "data";
    std::string scene;                                // a shipped level, such as room5
    std::optional<std::filesystem::path> scene_file;  // or any map (its stem is the scene's name)
    std::uint64_t seed = 7;
    int nivel = 0;  // the progress file's level; 0: the scene's number (room5: 5), else 1
    bool clumsy = false;
    bool digest = false;  // keep a digest of every frame's state, as the harness's --digest does
    // Start as the game's first launch does: no progress file, start-up's own first scene (the
    // instructions). No level is played until set_level names one; scene and nivel are unused.
    bool first_launch = false;
};

class session {
public:
    explicit session(const session_options& o);
    ~session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // One frame as the harness runs it: the keys of `p`, the simulation, then any scene switch.
    void frame(const pad& p);
    // One frame with these key events (the front-end screens' keys), applied as a script's are.
    void frame_events(const std::vector<rt::input_event>& events);
    // The events applied in the last frame.
    const std::vector<rt::input_event>& last_events() const { return events_; }

    zv::saved_game save() { return saver_->save(); }
    void restore(const zv::saved_game& s) { saver_->restore(s); }
    const rt::world_saver& world_saver() const { return saver_->world(); }

    zv::game& game() { return *g_; }
    const zv::game& game() const { return *g_; }
    rt::world& world() { return *w_; }
    const rt::world& world() const { return *w_; }
    const std::string& level() const { return level_; }
    // The level the run is in from now on (a first launch's run goes from one to the next).
    void set_level(std::string scene) { level_ = std::move(scene); }
    std::int64_t last_frame() const { return w_->frame(); }
    bool in_level() const { return w_->scene_name() == level_; }
    // The hero was killed (it is dying, or the banners run).
    bool dead() const;
    std::size_t coins_left() const;
    const zv::heroe* hero() const;
    // The digest of every frame so far, frame 0 included (session_options::digest).
    const zv::state_digest& digest() const { return digest_; }

private:
    void make_clumsy();
    void play();
    std::filesystem::path save_dir_;
    rt::sprite_bank sprites_;
    zv::settings cfg_;
    rt::kind_registry kinds_;
    rt::headless_sound sound_;
    std::unique_ptr<rt::world> w_;
    rt::quiet_services svc_;
    zv::launch launch_;
    std::unique_ptr<zv::game> g_;
    std::unique_ptr<zv::game_saver> saver_;
    std::string level_;
    std::vector<rt::input_event> events_;
    zv::state_digest digest_;
};

}  // namespace route
