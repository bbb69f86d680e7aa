#pragma once
// Sound as the game asks for it. The SDL side mixes it over SDL2's audio device; the headless side
// plays nothing but knows what would be playing.
#include <set>
#include <string>
#include <string_view>

namespace rt {

class sound_device {
public:
    virtual ~sound_device() = default;
    virtual void play(std::string_view name, bool loop) = 0;
    virtual void stop(std::string_view name) = 0;  // every playing instance
    virtual bool is_playing(std::string_view name) const = 0;
    // Called once a frame so that finished one-shots stop counting as playing.
    virtual void tick() {}
};

// A looping sound plays until it is stopped; a one-shot counts as playing in the frame it starts.
class headless_sound final : public sound_device {
public:
    void play(std::string_view name, bool loop) override {
        (loop ? looping_ : once_).insert(std::string(name));
    }
    void stop(std::string_view name) override {
        looping_.erase(std::string(name));
        once_.erase(std::string(name));
    }
    bool is_playing(std::string_view name) const override {
        return looping_.contains(std::string(name)) || once_.contains(std::string(name));
    }
    void tick() override { once_.clear(); }

private:
    std::set<std::string> looping_, once_;
};

}  // namespace rt
