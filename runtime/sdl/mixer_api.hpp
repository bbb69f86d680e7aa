#pragma once
// SDL2_mixer's functions as the sound device calls them. On the Linux desktop the library is
// loaded when the first sound plays: with it come some forty libraries for formats the game
// never plays (MIDI synthesis among them), several megabytes that a silent game, or a menu that
// is only looked at, never needs. Elsewhere the functions are linked as usual.
#include <SDL_mixer.h>

namespace rt::sdl {

struct mixer_api {
    int (*open_audio)(int frequency, Uint16 format, int channels, int chunk_size);
    void (*close_audio)();
    void (*quit)();
    int (*allocate_channels)(int count);
    Mix_Chunk* (*load_wav_rw)(SDL_RWops* src, int free_src);
    Mix_Music* (*load_mus)(const char* file);
    void (*free_chunk)(Mix_Chunk* chunk);
    void (*free_music)(Mix_Music* music);
    int (*play_channel_timed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*play_music)(Mix_Music* music, int loops);
    int (*halt_channel)(int channel);
    int (*halt_music)();
    int (*playing)(int channel);
    int (*playing_music)();
    void (*pause)(int channel);
    void (*resume)(int channel);
    void (*pause_music)();
    void (*resume_music)();
};

// Null when the library cannot be had; SDL_GetError() says why. Loaded once, kept for the run.
const mixer_api* load_mixer();

}  // namespace rt::sdl
