#pragma once
// Sound through SDL2_mixer. Looping sounds stream from their files; one-shots are decoded the
// first time they play and kept. Without an audio device the game goes on silent.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sdl/mixer_api.hpp"
#include "runtime/sound.hpp"

namespace rt::sdl {

// The mixer's objects are freed through the functions of the library that made them.
struct chunk_free {
    void (*free)(Mix_Chunk*) = nullptr;
    void operator()(Mix_Chunk* c) const { free(c); }
};
struct music_free {
    void (*free)(Mix_Music*) = nullptr;
    void operator()(Mix_Music* m) const { free(m); }
};
using chunk_ptr = std::unique_ptr<Mix_Chunk, chunk_free>;
using music_ptr = std::unique_ptr<Mix_Music, music_free>;

class mixer_sound final : public sound_device {
public:
    static constexpr int channels = 16;

    explicit mixer_sound(std::filesystem::path sounds_dir) : dir_(std::move(sounds_dir)) {}
    ~mixer_sound() override;
    mixer_sound(const mixer_sound&) = delete;
    mixer_sound& operator=(const mixer_sound&) = delete;

    void play(std::string_view name, bool loop) override;
    void stop(std::string_view name) override;
    bool is_playing(std::string_view name) const override;
    void tick() override;

    // The device, and the mixer library, open with the first sound that plays, never before this
    // is called: that can take longer than drawing the first frame, so sounds asked for before
    // it wait. The platform calls it once the first frame is shown.
    void allow_open();
    bool silent() const { return state_ == device::failed; }
    // While the game waits for its window, what plays holds still (and still counts as playing).
    void hold(bool held);

private:
    enum class device { waiting, closed, open, failed };
    void open();
    void start(const std::string& name, bool loop);
    const std::filesystem::path* file(const std::string& name);
    Mix_Chunk* chunk(const std::string& name);

    std::filesystem::path dir_;
    const mixer_api* mix_ = nullptr;  // set once the device is open
    device state_ = device::waiting;
    struct request {
        std::string name;
        bool loop;
    };
    std::vector<request> pending_;
    std::map<std::string, std::optional<std::filesystem::path>, std::less<>> files_;  // nullopt: missing
    std::map<std::string, chunk_ptr, std::less<>> chunks_;                            // null: unreadable
    music_ptr music_;
    std::string music_name_;
    std::array<std::string, channels> channel_names_;
    bool held_ = false;
};

}  // namespace rt::sdl
