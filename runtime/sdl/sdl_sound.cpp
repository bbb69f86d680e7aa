#include "runtime/sdl/sdl_sound.hpp"

#include <algorithm>
#include <cstdio>

#include <SDL.h>

namespace rt::sdl {

namespace fs = std::filesystem;

namespace {
// About 23 ms at 44.1 kHz: short enough that a jump sounds with its jump, long enough that the
// mixer wakes rarely.
constexpr int buffer_frames = 1024;
}  // namespace

mixer_sound::~mixer_sound() {
    if (state_ != device::open) return;
    mix_->halt_channel(-1);
    mix_->halt_music();
    music_.reset();
    chunks_.clear();
    mix_->close_audio();
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void mixer_sound::allow_open() {
    if (state_ != device::waiting) return;
    state_ = device::closed;
    if (pending_.empty()) return;
    open();
    auto waiting = std::move(pending_);
    pending_.clear();
    if (state_ == device::open)
        for (const auto& r : waiting) start(r.name, r.loop);
}

void mixer_sound::open() {
    state_ = device::failed;
    auto* mix = load_mixer();
    if (!mix) {
        std::fprintf(stderr, "no sound: cannot load SDL2_mixer: %s\n", SDL_GetError());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return;
    }
    if (mix->open_audio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, buffer_frames) != 0) {
        std::fprintf(stderr, "no sound: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix->allocate_channels(channels);
    mix_ = mix;
    state_ = device::open;
}

const fs::path* mixer_sound::file(const std::string& name) {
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

Mix_Chunk* mixer_sound::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second.get();
    auto* path = file(name);
    chunk_ptr c(nullptr, chunk_free{mix_->free_chunk});
    if (path) {
        c.reset(mix_->load_wav_rw(SDL_RWFromFile(path->string().c_str(), "rb"), 1));
        if (!c) std::fprintf(stderr, "cannot read sound %s: %s\n", path->string().c_str(), Mix_GetError());
    }
    return chunks_.emplace(name, std::move(c)).first->second.get();
}

void mixer_sound::start(const std::string& name, bool loop) {
    if (loop && is_playing(name)) return;  // a loop asked for again goes on as it is
    if (loop && !mix_->playing_music()) {
        auto* path = file(name);
        if (!path) return;
        music_ptr m(mix_->load_mus(path->string().c_str()), music_free{mix_->free_music});
        if (!m) {
            std::fprintf(stderr, "cannot read sound %s: %s\n", path->string().c_str(), Mix_GetError());
            files_[name].reset();  // reported once
            return;
        }
        mix_->halt_music();
        music_ = std::move(m);
        music_name_ = name;
        mix_->play_music(music_.get(), -1);
        if (held_) mix_->pause_music();
        return;
    }
    // One-shots, and a second loop while the music stream is taken, go on a free channel.
    auto* c = chunk(name);
    if (!c) return;
    int ch = mix_->play_channel_timed(-1, c, loop ? -1 : 0, -1);
    if (ch >= 0 && ch < channels) {
        channel_names_[ch] = name;
        if (held_) mix_->pause(ch);
    }
}

void mixer_sound::play(std::string_view name, bool loop) {
    if (state_ == device::failed) return;
    if (state_ == device::waiting) {
        pending_.push_back({std::string(name), loop});
        return;
    }
    if (state_ == device::closed) open();
    if (state_ == device::open) start(std::string(name), loop);
}

void mixer_sound::stop(std::string_view name) {
    std::erase_if(pending_, [&](const request& r) { return r.name == name; });
    if (state_ != device::open) return;
    if (music_name_ == name) {
        mix_->halt_music();
        music_name_.clear();
    }
    for (int ch = 0; ch < channels; ++ch)
        if (channel_names_[ch] == name) {
            mix_->halt_channel(ch);
            channel_names_[ch].clear();
        }
}

bool mixer_sound::is_playing(std::string_view name) const {
    if (std::any_of(pending_.begin(), pending_.end(), [&](const request& r) { return r.name == name; })) return true;
    if (state_ != device::open) return false;
    if (music_name_ == name && mix_->playing_music()) return true;
    for (int ch = 0; ch < channels; ++ch)
        if (channel_names_[ch] == name && mix_->playing(ch)) return true;
    return false;
}

void mixer_sound::hold(bool held) {
    if (held == held_) return;
    held_ = held;
    if (state_ != device::open) return;
    if (held) {
        // SDL_mixer marks a paused channel with the time of the pause, and time 0 (SDL's first
        // millisecond) reads as not paused.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
        mix_->pause(-1);
        mix_->pause_music();
    } else {
        mix_->resume(-1);
        mix_->resume_music();
    }
}

void mixer_sound::tick() {
    if (state_ != device::open) return;
    for (int ch = 0; ch < channels; ++ch)
        if (!channel_names_[ch].empty() && !mix_->playing(ch)) channel_names_[ch].clear();
    if (!music_name_.empty() && !mix_->playing_music()) music_name_.clear();
}

}  // namespace rt::sdl
