#include "runtime/sdl/sdl_sound.hpp"

#include <algorithm>
#include <cstdio>

namespace rt::sdl {

namespace fs = std::filesystem;

namespace {
// About 23 ms at 44.1 kHz: short enough that a jump sounds with its jump, long enough that the
// mixer wakes rarely.
constexpr int buffer_frames = 1024;
}  // namespace

mixer_sound::~mixer_sound() {
    if (state_ != device::open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music_.reset();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void mixer_sound::allow_open() {
    if (state_ != device::waiting) return;
    open();
    auto waiting = std::move(pending_);
    pending_.clear();
    if (state_ == device::open)
        for (const auto& r : waiting) start(r.name, r.loop);
}

void mixer_sound::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        state_ = device::failed;
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, buffer_frames) != 0) {
        std::fprintf(stderr, "no sound: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_ = device::failed;
        return;
    }
    Mix_AllocateChannels(channels);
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
    chunk_ptr c;
    if (path) {
        c.reset(Mix_LoadWAV(path->string().c_str()));
        if (!c) std::fprintf(stderr, "cannot read sound %s: %s\n", path->string().c_str(), Mix_GetError());
    }
    return chunks_.emplace(name, std::move(c)).first->second.get();
}

void mixer_sound::start(const std::string& name, bool loop) {
    if (loop && is_playing(name)) return;  // a loop asked for again goes on as it is
    if (loop && !Mix_PlayingMusic()) {
        auto* path = file(name);
        if (!path) return;
        music_ptr m(Mix_LoadMUS(path->string().c_str()));
        if (!m) {
            std::fprintf(stderr, "cannot read sound %s: %s\n", path->string().c_str(), Mix_GetError());
            files_[name].reset();  // reported once
            return;
        }
        Mix_HaltMusic();
        music_ = std::move(m);
        music_name_ = name;
        Mix_PlayMusic(music_.get(), -1);
        return;
    }
    // One-shots, and a second loop while the music stream is taken, go on a free channel.
    auto* c = chunk(name);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch >= 0 && ch < channels) channel_names_[ch] = name;
}

void mixer_sound::play(std::string_view name, bool loop) {
    if (state_ == device::failed) return;
    if (state_ == device::waiting) {
        pending_.push_back({std::string(name), loop});
        return;
    }
    start(std::string(name), loop);
}

void mixer_sound::stop(std::string_view name) {
    std::erase_if(pending_, [&](const request& r) { return r.name == name; });
    if (state_ != device::open) return;
    if (music_name_ == name) {
        Mix_HaltMusic();
        music_name_.clear();
    }
    for (int ch = 0; ch < channels; ++ch)
        if (channel_names_[ch] == name) {
            Mix_HaltChannel(ch);
            channel_names_[ch].clear();
        }
}

bool mixer_sound::is_playing(std::string_view name) const {
    if (std::any_of(pending_.begin(), pending_.end(), [&](const request& r) { return r.name == name; })) return true;
    if (state_ != device::open) return false;
    if (music_name_ == name && Mix_PlayingMusic()) return true;
    for (int ch = 0; ch < channels; ++ch)
        if (channel_names_[ch] == name && Mix_Playing(ch)) return true;
    return false;
}

void mixer_sound::tick() {
    if (state_ != device::open) return;
    for (int ch = 0; ch < channels; ++ch)
        if (!channel_names_[ch].empty() && !Mix_Playing(ch)) channel_names_[ch].clear();
    if (!music_name_.empty() && !Mix_PlayingMusic()) music_name_.clear();
}

}  // namespace rt::sdl
