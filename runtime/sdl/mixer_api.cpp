/*
 * Hands out one table of pointers to SDL2_mixer's functions. On desktop Linux the first call to
 * load_mixer opens the shared library and resolve looks up each entry by name; elsewhere the table
 * holds the addresses of the linked functions, and null is never returned. Either way the table is
 * static, so a caller may keep the pointer for the whole run.
 */
#include "runtime/sdl/mixer_api.hpp"

#include <type_traits>

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#define ZARVIO_MIXER_ON_DEMAND 1
#else
#define ZARVIO_MIXER_ON_DEMAND 0
#endif

namespace rt::sdl {

#if ZARVIO_MIXER_ON_DEMAND

namespace {
// The run-time name of SDL2_mixer 2.x, the one its package installs without the -dev files.
constexpr const char* library_name = "libSDL2_mixer-2.0.so.0";

bool resolve(void* lib, mixer_api& api) {
    bool all = true;
    auto get = [&](auto& fn, const char* name) {
        // The cast takes its type from the field itself, so the signatures in mixer_api must match
        // the library's: a lookup by name cannot check them.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
        // One missing name refuses the whole table, so a caller never has to test single entries.
        all = all && fn != nullptr;
    };
    get(api.open_audio, "Mix_OpenAudio");
    get(api.close_audio, "Mix_CloseAudio");
    get(api.quit, "Mix_Quit");
    get(api.allocate_channels, "Mix_AllocateChannels");
    get(api.load_wav_rw, "Mix_LoadWAV_RW");
    get(api.load_mus, "Mix_LoadMUS");
    get(api.free_chunk, "Mix_FreeChunk");
    get(api.free_music, "Mix_FreeMusic");
    get(api.play_channel_timed, "Mix_PlayChannelTimed");
    get(api.play_music, "Mix_PlayMusic");
    get(api.halt_channel, "Mix_HaltChannel");
    get(api.halt_music, "Mix_HaltMusic");
    get(api.playing, "Mix_Playing");
    get(api.playing_music, "Mix_PlayingMusic");
    get(api.pause, "Mix_Pause");
    get(api.resume, "Mix_Resume");
    get(api.pause_music, "Mix_PauseMusic");
    get(api.resume_music, "Mix_ResumeMusic");
    return all;
}
}  // namespace

const mixer_api* load_mixer() {
    static mixer_api api{};
    // A local static is initialised once, even with several threads arriving together, so a failed
    // load is remembered and not tried again.
    static const bool loaded = [] {
        void* lib = SDL_LoadObject(library_name);
        return lib && resolve(lib, api);
    }();
    return loaded ? &api : nullptr;
}

#else

const mixer_api* load_mixer() {
    static const mixer_api api{&Mix_OpenAudio,  &Mix_CloseAudio,       &Mix_Quit,         &Mix_AllocateChannels,
                               &Mix_LoadWAV_RW, &Mix_LoadMUS,          &Mix_FreeChunk,    &Mix_FreeMusic,
                               &Mix_PlayChannelTimed, &Mix_PlayMusic,  &Mix_HaltChannel,  &Mix_HaltMusic,
                               &Mix_Playing,    &Mix_PlayingMusic,     &Mix_Pause,        &Mix_Resume,
                               &Mix_PauseMusic, &Mix_ResumeMusic};
    return &api;
}

#endif

}  // namespace rt::sdl
