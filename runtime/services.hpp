#pragma once
// The outside services the game calls: advertising, achievements and leaderboard, the store's
// rating prompt and links, and the device's power saving. The game only calls them; nothing
// answers back into it. Every call is also written to the trace by the world.
#include <string>
#include <string_view>

namespace rt {

class ads_service {
public:
    virtual ~ads_service() = default;
    virtual void init() = 0;
    virtual void init_interstitial(std::string_view ad_unit) = 0;
    virtual bool interstitial_loaded() = 0;
    virtual void load_interstitial() = 0;
    virtual void show_interstitial() = 0;
};

class achievements_service {
public:
    virtual ~achievements_service() = default;
    virtual bool available() = 0;
    virtual void post_score(std::string_view leaderboard, long long score) = 0;
    virtual void post_achievement(std::string_view id, double percent) = 0;
};

class store_service {
public:
    virtual ~store_service() = default;
    virtual void rating_prompt(std::string_view message, std::string_view accept, std::string_view decline,
                               std::string_view link) = 0;
    virtual void open_link(std::string_view url) = 0;
};

// The desktop's clipboard: where a desktop's share button puts the game's link.
class clipboard_service {
public:
    virtual ~clipboard_service() = default;
    virtual void copy(std::string_view text) = 0;
};

class power_service {
public:
    virtual ~power_service() = default;
    virtual void keep_awake() = 0;  // power saving off for the game
};

// Services that do nothing visible; what they were asked shows in the trace. Adverts load
// only when a test says so.
class quiet_services final : public ads_service, public achievements_service, public store_service,
                             public power_service, public clipboard_service {
public:
    void init() override {}
    void init_interstitial(std::string_view) override {}
    bool interstitial_loaded() override { return loaded; }
    void load_interstitial() override {}
    void show_interstitial() override { loaded = false; }
    bool available() override { return is_available; }
    void post_score(std::string_view, long long) override {}
    void post_achievement(std::string_view, double) override {}
    void rating_prompt(std::string_view, std::string_view, std::string_view, std::string_view) override {}
    void open_link(std::string_view) override {}
    void keep_awake() override {}
    void copy(std::string_view) override {}

    bool loaded = false;
    bool is_available = false;
};

class save_queue;

struct services {
    ads_service* ads;
    achievements_service* achievements;
    store_service* store;
    power_service* power;
    clipboard_service* clipboard;
    save_queue* saves = nullptr;  // writes the game's files off its thread; without it, at once
};

// Every service of a game served by one quiet set.
inline services all_of(quiet_services& q) { return {&q, &q, &q, &q, &q}; }

}  // namespace rt
