#include "runtime/sdl/sdl_sound.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt::sdl {

namespace fs = std::filesystem;

namespace {
// About 23 ms: short enough that a jump sounds with its jump, long enough that the audio thread
// wakes rarely.
constexpr Uint16 buffer_frames = 512;

// Holds the device lock for a scope: the audio thread is not inside the callback meanwhile.
class device_lock {
public:
    explicit device_lock(SDL_AudioDeviceID dev) : dev_(dev) { SDL_LockAudioDevice(dev_); }
    ~device_lock() { SDL_UnlockAudioDevice(dev_); }
    device_lock(const device_lock&) = delete;
    device_lock& operator=(const device_lock&) = delete;

private:
    SDL_AudioDeviceID dev_;
};
}  // namespace

mix_bus::mix_bus(int rate) : release_(std::exp(-1.0f / (release_seconds * float(rate)))) {}

void mix_bus::set_volumes(float music, float effects) {
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

void mix_bus::add(float* sum, const Sint16* samples, std::size_t n, bool music) const {
    const float gain = headroom * (music ? music_ : effects_) / 32768.0f;
    for (std::size_t i = 0; i < n; ++i) sum[i] += float(samples[i]) * gain;
}

// A peak limiter with an instant attack: the envelope is never below the signal, so the gain
// ceiling / envelope never lets a sample past the ceiling; it lets go over release_seconds.
void mix_bus::finish(const float* sum, Sint16* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        float x = sum[i], a = std::fabs(x);
        envelope_ = a >= envelope_ ? a : a + (envelope_ - a) * release_;
        if (envelope_ > ceiling) x *= ceiling / envelope_;
        out[i] = Sint16(std::lround(x * 32767.0f));
    }
}

audio_sound::audio_sound(fs::path sounds_dir) : dir_(std::move(sounds_dir)) {}

void audio_sound::set_volumes(float music, float effects) {
    if (state_ == device::open) {
        device_lock lock(dev_);
        bus_.set_volumes(music, effects);
    } else {
        bus_.set_volumes(music, effects);
    }
}

audio_sound::~audio_sound() {
    if (state_ != device::open) return;
    // Closing waits for the audio thread, so nothing reads the sounds once they are freed.
    SDL_CloseAudioDevice(dev_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void audio_sound::allow_open() {
    if (state_ != device::waiting) return;
    state_ = device::closed;
    if (pending_.empty()) return;
    open();
    auto waiting = std::move(pending_);
    pending_.clear();
    if (state_ == device::open)
        for (const auto& r : waiting) start(r.name, r.loop);
}

void audio_sound::open() {
    state_ = device::failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = device_rate;
    want.format = device_format;
    want.channels = device_channels;
    want.samples = buffer_frames;
    want.callback = &audio_sound::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Nothing allowed to change: SDL then converts to whatever the hardware takes, and the
    // callback always gets exactly the format the sounds are in.
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (dev_ == 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    ahead_ = std::make_unique<Sint16[]>(music_ahead);
    state_ = device::open;
    if (!held_) SDL_PauseAudioDevice(dev_, 0);
}

const fs::path* audio_sound::file(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) {
        std::optional<fs::path> found;
        std::error_code ec;
        for (const char* ext : {".wav", ".ogg"}) {
            auto p = dir_ / (name + ext);
            if (fs::is_regular_file(p, ec)) {
                found = p;
                break;
            }
        }
        if (!found)
            std::fprintf(stderr, "missing sound %s (looked for %s.wav and .ogg)\n", name.c_str(),
                         (dir_ / name).string().c_str());
        it = files_.emplace(name, std::move(found)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void audio_sound::unreadable(const std::string& name, const std::string& why) {
    auto it = files_.find(name);
    if (it == files_.end() || !it->second) return;
    std::fprintf(stderr, "cannot read sound %s: %s\n", it->second->string().c_str(), why.c_str());
    it->second.reset();  // reported once: from now on the name plays nothing
}

const clip* audio_sound::one_shot(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
    auto* path = file(name);
    if (!path) return nullptr;
    std::string why;
    auto c = load_clip(*path, why);
    if (!c) {
        unreadable(name, why);
        return nullptr;
    }
    return &clips_.emplace(name, std::move(*c)).first->second;
}

void audio_sound::start(const std::string& name, bool loop) {
    if (loop && is_playing(name)) return;  // a loop asked for again goes on as it is
    if (loop && music_name_.empty()) {
        start_music(name);
        return;
    }
    // One-shots, and a second loop while the music is taken, go on a channel.
    auto* c = one_shot(name);
    if (!c || c->frames == 0) return;
    int ch = 0;
    {
        device_lock lock(dev_);
        ch = free_channel();
        voices_[ch] = {c, 0, loop};
    }
    voice_names_[ch] = name;
    voice_started_[ch] = ++starts_;
}

// Called with the device locked. With every channel busy the new sound takes the channel that
// has played longest, as the newest sound is the one that belongs to what is happening now. Loops
// are passed over while a one-shot can give way: the game expects them to go on until it stops them.
int audio_sound::free_channel() const {
    int oldest = -1, oldest_once = -1;
    for (int ch = 0; ch < channels; ++ch) {
        if (!voices_[ch].sound) return ch;
        if (oldest < 0 || voice_started_[ch] < voice_started_[oldest]) oldest = ch;
        if (!voices_[ch].loop && (oldest_once < 0 || voice_started_[ch] < voice_started_[oldest_once]))
            oldest_once = ch;
    }
    return oldest_once >= 0 ? oldest_once : oldest;
}

void audio_sound::start_music(const std::string& name) {
    auto* path = file(name);
    if (!path) return;
    std::string why;
    auto stream = open_stream(*path, why);
    if (!stream) {
        unreadable(name, why);
        return;
    }
    // The device does not read the music while it is off, so it is filled ahead before it is on.
    music_ = std::move(stream);
    music_name_ = name;
    ahead_read_.store(0);
    ahead_written_.store(0);
    feed();
    if (!music_) return;  // its file failed at once
    device_lock lock(dev_);
    music_on_ = true;
}

void audio_sound::stop_music() {
    {
        device_lock lock(dev_);
        music_on_ = false;
    }
    music_.reset();
    music_name_.clear();
}

// The music is read here, on the game's thread, and not by the device's callback: reading an Ogg
// file, or converting a WAV of another format, allocates memory and may wait on the disk, which
// would make the callback late, and a late callback is heard. Topped up every frame, three
// quarters of a second ahead is more than any frame takes, even one that builds a level.
void audio_sound::feed() {
    if (!music_) return;
    std::size_t written = ahead_written_.load(std::memory_order_relaxed);
    std::size_t room = music_ahead - (written - ahead_read_.load(std::memory_order_acquire));
    while (room > 0) {
        std::size_t at = written % music_ahead;
        std::size_t want = std::min(room, music_ahead - at);
        std::size_t got = music_->read(ahead_.get() + at, want);
        written += got;
        room -= got;
        ahead_written_.store(written, std::memory_order_release);
        if (got < want) {
            auto name = music_name_;
            auto why = music_->error();
            stop_music();
            unreadable(name, why);
            return;
        }
    }
}

void audio_sound::play(std::string_view name, bool loop) {
    if (state_ == device::failed) return;
    if (state_ == device::waiting) {
        pending_.push_back({std::string(name), loop});
        return;
    }
    if (state_ == device::closed) open();
    if (state_ == device::open) start(std::string(name), loop);
}

void audio_sound::stop(std::string_view name) {
    std::erase_if(pending_, [&](const request& r) { return r.name == name; });
    if (state_ != device::open) return;
    if (music_name_ == name) stop_music();
    device_lock lock(dev_);
    for (int ch = 0; ch < channels; ++ch)
        if (voice_names_[ch] == name) {
            voices_[ch].sound = nullptr;
            voice_names_[ch].clear();
        }
}

bool audio_sound::is_playing(std::string_view name) const {
    if (std::any_of(pending_.begin(), pending_.end(), [&](const request& r) { return r.name == name; })) return true;
    if (state_ != device::open) return false;
    if (music_name_ == name) return true;
    for (int ch = 0; ch < channels; ++ch)
        if (voice_names_[ch] == name) {
            device_lock lock(dev_);
            if (voices_[ch].sound) return true;
        }
    return false;
}

void audio_sound::hold(bool held) {
    if (held == held_) return;
    held_ = held;
    if (state_ == device::open) SDL_PauseAudioDevice(dev_, held ? 1 : 0);
}

void audio_sound::tick() {
    if (state_ != device::open) return;
    feed();
    device_lock lock(dev_);
    for (int ch = 0; ch < channels; ++ch)
        if (!voice_names_[ch].empty() && !voices_[ch].sound) voice_names_[ch].clear();
}

void SDLCALL audio_sound::callback(void* self, Uint8* out, int bytes) {
    static_cast<audio_sound*>(self)->mix(reinterpret_cast<Sint16*>(out), std::size_t(bytes) / sizeof(Sint16));
}

// On the audio thread, with the device locked: no allocation, no waiting.
void audio_sound::mix(Sint16* out, std::size_t frames) {
    constexpr std::size_t block = buffer_frames;
    float sum[block];
    while (frames > 0) {
        std::size_t n = std::min(frames, block);
        std::fill_n(sum, n, 0.0f);
        if (music_on_) {
            // Short of music (a frame far too slow), the rest of this block is silent and the
            // music goes on from where it was, rather than repeating what was heard.
            std::size_t read = ahead_read_.load(std::memory_order_relaxed);
            std::size_t k = std::min(n, ahead_written_.load(std::memory_order_acquire) - read);
            // The ring wraps at most once within a block.
            std::size_t at = read % music_ahead, first = std::min(k, music_ahead - at);
            bus_.add(sum, ahead_.get() + at, first, true);
            bus_.add(sum + first, ahead_.get(), k - first, true);
            ahead_read_.store(read + k, std::memory_order_release);
        }
        for (auto& v : voices_) {
            std::size_t i = 0;
            while (v.sound && i < n) {
                std::size_t k = std::min(n - i, v.sound->frames - v.at);
                bus_.add(sum + i, v.sound->samples.get() + v.at, k, false);
                i += k;
                v.at += k;
                if (v.at == v.sound->frames) {
                    if (v.loop) v.at = 0;
                    else v.sound = nullptr;
                }
            }
        }
        bus_.finish(sum, out, n);
        out += n;
        frames -= n;
    }
}

}  // namespace rt::sdl
