#pragma once
// The outside services on this desktop build, and the input-script lines that steer them.
// Each is real enough to see: a placeholder interstitial that covers the screen until it is
// closed, achievements and best scores kept in a file with a notice on each unlock, the rating
// prompt as a dialog box, links opened in the browser. Their clocks count ticks (one a frame,
// also while the game waits), never wall time, so a run stays the same run.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/canvas.hpp"
#include "runtime/input.hpp"
#include "runtime/save_queue.hpp"
#include "runtime/services.hpp"
#include "runtime/trace.hpp"

namespace zv {

// The lines an input script may use to steer the services.
std::vector<std::string> service_commands();

struct desktop_options {
    bool headless = false;                     // no dialogs, no browser, no screen saver to touch
    std::filesystem::path save_dir;            // achievements.json lives beside the progress file
    std::vector<std::string> achievement_ids;  // level 1 first: they name the unlock notices
    rt::trace* trace = nullptr;                // what the services do on their own side
    const rt::sprite_info* paused_picture = nullptr;  // the PAUSED banner
};

// Short notices at the bottom of the screen, one at a time, in the order they came.
class notice_board final {
public:
    static constexpr int notice_ticks = 120;  // 2 s each
    void post(std::string text) { notices_.push_back({std::move(text), notice_ticks}); }
    void tick();
    void draw(rt::canvas& cv) const;
    bool empty() const { return notices_.empty(); }

private:
    struct notice {
        std::string text;
        int ticks_left;
    };
    std::deque<notice> notices_;
};

class desktop_ads final : public rt::ads_service {
public:
    static constexpr int load_ticks = 180;  // 3 s from a load request to a loaded advert

    explicit desktop_ads(const desktop_options& o) : o_(o) {}
    void init() override { initialised_ = true; }
    void init_interstitial(std::string_view ad_unit) override { ad_unit_ = ad_unit; }
    bool interstitial_loaded() override { return loaded_; }
    void load_interstitial() override;
    void show_interstitial() override;

    void force_loaded();   // "ads loaded"
    void force_failing();  // "ads failed"
    void tick(const rt::input& in);
    bool covering() const { return showing_ || closed_this_tick_; }
    void draw(rt::canvas& cv) const;

private:
    const desktop_options& o_;
    bool initialised_ = false, failing_ = false, loaded_ = false;
    bool showing_ = false, closed_this_tick_ = false;
    int loading_ticks_ = 0;  // left until the requested advert arrives; 0 when none is coming
    int shown_ticks_ = 0;
    std::string ad_unit_;
};

class desktop_achievements final : public rt::achievements_service {
public:
    desktop_achievements(const desktop_options& o, notice_board& notices, rt::save_queue& saves);
    bool available() override { return available_; }
    void post_score(std::string_view leaderboard, long long score) override;
    void post_achievement(std::string_view id, double percent) override;

    void set_available(bool on) { available_ = on; }
    // Hands what changed since the last save to the save queue: one write, however many posts.
    void save();
    std::filesystem::path file() const { return o_.save_dir / "achievements.json"; }

private:
    void load();
    std::string title_of(std::string_view id) const;
    const desktop_options& o_;
    rt::save_queue& saves_;
    bool available_ = true, changed_ = false;
    bool unreadable_ = false;  // the file is there and cannot be read: it is never written over
    std::map<std::string, double, std::less<>> percent_;
    std::map<std::string, long long, std::less<>> best_;
    notice_board& notices_;
};

class desktop_store final : public rt::store_service {
public:
    explicit desktop_store(const desktop_options& o) : o_(o) {}
    void rating_prompt(std::string_view message, std::string_view accept, std::string_view decline,
                       std::string_view link) override;
    void open_link(std::string_view url) override;

    void answer(bool accept);  // "prompt accept", "prompt decline", or the dialog's buttons
    void tick();

private:
    const desktop_options& o_;
    struct prompt {
        std::string message, accept, decline, link;
        bool asked = false;  // the dialog was put up (or could not be)
    };
    std::optional<prompt> open_;
};

class desktop_power final : public rt::power_service {
public:
    explicit desktop_power(const desktop_options& o) : o_(o) {}
    void keep_awake() override;

private:
    const desktop_options& o_;
};

// Share on a desktop: the link goes to the clipboard (headless, only to the trace), and a notice
// says so.
class desktop_clipboard final : public rt::clipboard_service {
public:
    static constexpr const char* copied = "Link copied to the clipboard";
    desktop_clipboard(const desktop_options& o, notice_board& notices) : o_(o), notices_(notices) {}
    void copy(std::string_view text) override;

private:
    const desktop_options& o_;
    notice_board& notices_;
};

class desktop_services final {
public:
    explicit desktop_services(desktop_options o)
        : o_(std::move(o)), ads_(o_), achievements_(o_, notices_, saves_), store_(o_), power_(o_),
          clipboard_(o_, notices_) {}
    // The game is quitting: what is still to be saved is saved, and waited for (also done by the
    // destructor, for a run that ends otherwise).
    void finish();
    ~desktop_services() { finish(); }
    desktop_services(const desktop_services&) = delete;
    desktop_services& operator=(const desktop_services&) = delete;

    rt::services services() { return {&ads_, &achievements_, &store_, &power_, &clipboard_, &saves_}; }
    // A script line such as "ads loaded" or "services unavailable".
    void command(const std::string& line);
    // Once a frame, before the simulation: the services see the frame's input (closing an
    // advert, answering a prompt) and run their own clocks; the last frame's saves are handed
    // on and what has been written is told to the trace. A headless run, which must give the
    // same trace every time, waits here for the last frame's writes; a game in a window never
    // waits.
    void tick(const rt::input& in);
    // While an advert covers the screen the game waits under it (frames pass, nothing moves).
    // The frame whose tap or key closes it waits too, so that press does not reach the game.
    // A script's "focus lost" holds the game the same way, until "focus gained".
    bool blocking() const { return ads_.covering() || script_paused_; }
    // The window is away (it lost the focus, or is minimised): no frame runs meanwhile, and the
    // picture shows PAUSED over the frozen game.
    void set_window_paused(bool paused) { window_paused_ = paused; }
    bool paused() const { return window_paused_ || script_paused_; }
    // Drawn over the game: an advert, a notice (an unlock, a copied link).
    void draw_overlay(rt::canvas& cv) const;

private:
    void stamp() const;
    void draw_paused(rt::canvas& cv) const;
    desktop_options o_;
    bool window_paused_ = false, script_paused_ = false;
    rt::save_queue saves_;  // before the services that save through it
    std::int64_t frame_ = 0;  // the frame about to run: tick() comes once before each
    notice_board notices_;
    desktop_ads ads_;
    desktop_achievements achievements_;
    desktop_store store_;
    desktop_power power_;
    desktop_clipboard clipboard_;
};

}  // namespace zv
