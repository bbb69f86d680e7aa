#pragma once
// Sound mixed here, over SDL2's own audio device: one mono 16-bit stream at 22050 Hz, the format
// of all the game's sounds, so that they need no conversion and take no more memory than their
// files. One-shots are read whole the first time they play and kept; the first looping sound
// (the music) streams from its file. Without an audio device the game goes on silent.
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "runtime/sdl/sound_files.hpp"
#include "runtime/sound.hpp"

namespace rt::sdl {

// How the voices become the one signal the device plays. Each voice is added at its volume (the
// music's or the effects') with headroom, so that the game's loudest moments (a jump and a coin
// over the music) add up below full scale; a limiter then holds whatever still would go over
// (more sounds at once than the game ever plays) just under it, turning the whole signal down for
// a moment rather than cutting its peaks off. Nothing the mixer sends reaches full scale.
class mix_bus final {
public:
    static constexpr float headroom = 0.6f;        // -4.4 dB on every voice
    static constexpr float ceiling = 0.89f;        // -1 dBFS: no sample goes above this
    static constexpr float release_seconds = 0.08f;  // how fast the limiter lets the level back up

    explicit mix_bus(int rate = device_rate);
    // Volumes from 0 (silent) to 1 (as the files are).
    void set_volumes(float music, float effects);
    float music_volume() const { return music_; }
    float effects_volume() const { return effects_; }
    // Adds a voice's samples into the block's sum (in units of full scale).
    void add(float* sum, const Sint16* samples, std::size_t n, bool music) const;
    // The summed block through the limiter, as the device's samples.
    void finish(const float* sum, Sint16* out, std::size_t n);

private:
    float music_ = 1, effects_ = 1;
    float release_;      // per-sample factor of the limiter's release
    float envelope_ = 0; // the level the limiter follows: at once up, slowly down
};

class audio_sound final : public sound_device {
public:
    static constexpr int channels = 16;
    // The music decoded ahead of the device: about three quarters of a second.
    static constexpr std::size_t music_ahead = 16384;

    explicit audio_sound(std::filesystem::path sounds_dir);
    ~audio_sound() override;
    audio_sound(const audio_sound&) = delete;
    audio_sound& operator=(const audio_sound&) = delete;

    void play(std::string_view name, bool loop) override;
    void stop(std::string_view name) override;
    bool is_playing(std::string_view name) const override;
    void tick() override;

    // The device opens with the first sound that plays, never before this is called: that can
    // take longer than drawing the first frame, so sounds asked for before it wait. The platform
    // calls it once the first frame is shown.
    void allow_open();
    bool silent() const { return state_ == device::failed; }
    // While the game waits for its window, what plays holds still (and still counts as playing).
    void hold(bool held);
    // Tops the music up from its file. tick() does it every frame; the platform also does it
    // where frames stand still (under an advert) so that the music plays on there.
    void feed();
    // The player's volumes, 0 to 1: the music, and every other sound.
    void set_volumes(float music, float effects);

private:
    enum class device { waiting, closed, open, failed };
    void open();
    void start(const std::string& name, bool loop);
    void start_music(const std::string& name);
    void stop_music();
    const std::filesystem::path* file(const std::string& name);
    const clip* one_shot(const std::string& name);
    void unreadable(const std::string& name, const std::string& why);
    int free_channel() const;

    static void SDLCALL callback(void* self, Uint8* out, int bytes);
    void mix(Sint16* out, std::size_t frames);

    std::filesystem::path dir_;
    device state_ = device::waiting;
    SDL_AudioDeviceID dev_ = 0;
    struct request {
        std::string name;
        bool loop;
    };
    std::vector<request> pending_;
    std::map<std::string, std::optional<std::filesystem::path>, std::less<>> files_;  // nullopt: missing or unreadable
    std::map<std::string, clip, std::less<>> clips_;
    bool held_ = false;

    // What the device plays. The audio thread reads these under the device lock, which SDL holds
    // while it calls back; the game's thread changes them only with the lock held.
    struct voice {
        const clip* sound = nullptr;  // null: the channel is free
        std::size_t at = 0;
        bool loop = false;
    };
    std::array<voice, channels> voices_{};
    bool music_on_ = false;
    mix_bus bus_;

    // Game's thread only.
    std::array<std::string, channels> voice_names_;
    std::array<std::uint64_t, channels> voice_started_{};
    std::uint64_t starts_ = 0;
    std::unique_ptr<sound_stream> music_;
    std::string music_name_;

    // The music between its file and the device: one writer (the game's thread, feed()), one
    // reader (the audio thread), so the two positions are all they share. Both only grow.
    std::unique_ptr<Sint16[]> ahead_;
    std::atomic<std::size_t> ahead_read_{0}, ahead_written_{0};
};

}  // namespace rt::sdl
