#pragma once
// The game's sound files read into the one format the audio device plays: WAV (PCM 8 or 16 bits,
// IEEE float 32) and Ogg Vorbis, any rate, any number of channels. The game's own sounds are
// already in that format and are read as they are, with no conversion and no copy.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

namespace rt::sdl {

inline constexpr int device_rate = 22050;
inline constexpr SDL_AudioFormat device_format = AUDIO_S16SYS;
inline constexpr int device_channels = 1;

struct sdl_free {
    void operator()(void* p) const { SDL_free(p); }
};
struct rw_close {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
struct audio_stream_free {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using rw_ptr = std::unique_ptr<SDL_RWops, rw_close>;
using audio_stream_ptr = std::unique_ptr<SDL_AudioStream, audio_stream_free>;

// A one-shot, whole, in the device's format. The samples are SDL's own buffer, kept as loaded.
struct clip {
    std::unique_ptr<Sint16[], sdl_free> samples;
    std::size_t frames = 0;
};

// Null, and `why` says what is wrong, when the file cannot be played.
std::optional<clip> load_clip(const std::filesystem::path& file, std::string& why);

// A looping sound read from its file a little at a time, in the device's format, starting over
// at the beginning of its samples when they run out, with no gap.
class sound_stream {
public:
    virtual ~sound_stream() = default;
    // Fills `out` with `frames` samples; fewer only when the file fails, and then error() says
    // why and every later read gives nothing.
    std::size_t read(Sint16* out, std::size_t frames);
    const std::string& error() const { return error_; }

protected:
    // The file's own format, set once it is open; a converter is made when it is not the device's.
    bool set_format(SDL_AudioFormat format, int channels, int rate);
    // At most `bytes` (a whole number of the file's frames, at least one) of the file's samples,
    // from its start again after its end; 0 only on failure, with error_ set.
    virtual std::size_t read_file(Uint8* out, std::size_t bytes) = 0;
    std::string error_;

private:
    audio_stream_ptr convert_;
    std::vector<Uint8> raw_;  // the file's samples on their way through the converter
};

// Null, and `why` says what is wrong, when the file cannot be played.
std::unique_ptr<sound_stream> open_stream(const std::filesystem::path& file, std::string& why);

}  // namespace rt::sdl
