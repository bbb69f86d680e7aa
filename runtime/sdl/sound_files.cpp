/*
 * Decodes WAV and Ogg Vorbis into the device's format in two ways: load_clip makes a whole sound
 * in memory, while open_stream keeps the file open and decodes as samples are asked for. Both pick
 * the decoder from the file's first four bytes, not from its name. Streamed samples start in the
 * read_file of wav_stream or ogg_stream, pass through SDL's converter when the format differs, and
 * come out of sound_stream::read. A stream must be opened successfully before it is read, as that
 * sets up its decoder and converter. Failures come back as text in `why`, or in error_ once a
 * stream is running.
 */
#include "runtime/sdl/sound_files.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

// Its ready-made stdio callbacks would be unused here.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace rt::sdl {

namespace fs = std::filesystem;

namespace {

constexpr int device_frame_bytes = 2 * device_channels;
// What goes through a converter at a time: small, as the music is topped up a frame's worth at
// a time.
constexpr std::size_t raw_frames = 1024;

enum class file_kind { wav, ogg, other };

// Goes back to the first byte after looking, as the loaders parse the file from its beginning. A
// file shorter than four bytes counts as `other`.
file_kind sniff(SDL_RWops* rw) {
    char magic[4];
    bool read = SDL_RWread(rw, magic, 1, 4) == 4;
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (read && std::memcmp(magic, "RIFF", 4) == 0) return file_kind::wav;
    if (read && std::memcmp(magic, "OggS", 4) == 0) return file_kind::ogg;
    return file_kind::other;
}

rw_ptr open_file(const fs::path& file, std::string& why) {
    rw_ptr rw(SDL_RWFromFile(file.string().c_str(), "rb"));
    if (!rw) why = SDL_GetError();
    return rw;
}

// When this holds, set_format makes no converter and the file's bytes go straight into the
// caller's samples.
bool is_device_format(SDL_AudioFormat format, int channels, int rate) {
    return format == device_format && channels == device_channels && rate == device_rate;
}

// Rates and channel counts of real sound files. SDL's converter, handed a rate of millions, asks
// for a buffer of a negative size.
constexpr int lowest_rate = 1000, highest_rate = 384000, most_channels = 8;

// Must pass before a format is handed to SDL's converters. Its limit on channels also keeps the
// callers' casts to Uint8 exact.
bool playable(int channels, int rate, std::string& why) {
    if (rate >= lowest_rate && rate <= highest_rate && channels >= 1 && channels <= most_channels) return true;
    why = "a sound of " + std::to_string(channels) + " channels at " + std::to_string(rate) +
          " Hz, not 1 to 8 channels at 1000 to 384000 Hz";
    return false;
}

// Converts `len` bytes of whole frames in SDL's buffer `buf`, in place: the buffer grows as far as
// the conversion needs and is cut back to what it made.
bool convert_whole(Uint8*& buf, Uint32& len, SDL_AudioFormat format, int channels, int rate, std::string& why) {
    if (!playable(channels, rate, why)) return false;
    SDL_AudioCVT cvt;
    // Negative is an error, 0 means the samples already have the device's format, and 1 means
    // there is work to do.
    int built = SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, device_format, device_channels, device_rate);
    if (built < 0) {
        why = SDL_GetError();
        return false;
    }
    if (built == 0 || len == 0) return true;
    // The conversion runs in place and its middle steps can need more room than the input, by up
    // to len_mult times. The result goes into a pointer of its own because a failed realloc leaves
    // the old block alive: `buf` must still name it, since the caller frees `buf` on failure.
    auto* room = static_cast<Uint8*>(SDL_realloc(buf, std::size_t(len) * cvt.len_mult));
    if (!room) {
        why = "out of memory";
        return false;
    }
    buf = room;
    cvt.buf = buf;
    cvt.len = int(len);
    if (SDL_ConvertAudio(&cvt) != 0) {
        why = SDL_GetError();
        return false;
    }
    // The length after conversion. For example, 4000 bytes of 16-bit stereo at 44100 Hz are 1000
    // frames, which become about 500 mono frames, or 1000 bytes.
    len = Uint32(cvt.len_cvt);
    // At least one byte is asked for, as a realloc to zero may free the block. If the cut fails,
    // the larger block stays in use.
    if (auto* cut = static_cast<Uint8*>(SDL_realloc(buf, std::max<Uint32>(len, 1)))) buf = cut;
    return true;
}

// Takes ownership of `buf`, which must come from SDL's allocator because the clip releases it with
// SDL_free. A length of 88200 bytes gives 44100 frames.
clip make_clip(Uint8* buf, Uint32 len) {
    clip c;
    c.samples.reset(reinterpret_cast<Sint16*>(buf));
    c.frames = len / device_frame_bytes;
    return c;
}

// ---- Ogg Vorbis, read through SDL's file functions

std::size_t rw_read(void* out, std::size_t size, std::size_t count, void* rw) {
    return SDL_RWread(static_cast<SDL_RWops*>(rw), out, size, count);
}
// SDL returns the new position, but vorbisfile expects what fseek gives: 0 for success and -1 for
// failure.
int rw_seek(void* rw, ogg_int64_t offset, int whence) {
    return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, whence) < 0 ? -1 : 0;
}
long rw_tell(void* rw) { return long(SDL_RWtell(static_cast<SDL_RWops*>(rw))); }
// The file is closed by whoever opened it, whether or not the decoder ever took it.
constexpr ov_callbacks rw_callbacks{rw_read, rw_seek, nullptr, rw_tell};

std::string vorbis_error(long code) {
    switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis";
    case OV_EVERSION: return "unknown Vorbis version";
    case OV_EBADHEADER: return "broken Vorbis header";
    case OV_EBADLINK: return "broken Ogg stream";
    case OV_ENOSEEK: return "cannot seek";
    default: return "cannot decode (Vorbis error " + std::to_string(code) + ")";
    }
}

// Passed to ov_read so that samples come out in the machine's own byte order, which is what
// AUDIO_S16SYS promises to the converter.
constexpr int host_big_endian = SDL_BYTEORDER == SDL_BIG_ENDIAN;

// Wraps a decoder over a file it does not own: the SDL_RWops must stay open for as long as this
// object lives. It cannot be copied, as the decoder state holds pointers that ov_clear frees.
class vorbis_file {
public:
    vorbis_file() = default;
    ~vorbis_file() {
        if (open_) ov_clear(&vf_);
    }
    vorbis_file(const vorbis_file&) = delete;
    vorbis_file& operator=(const vorbis_file&) = delete;

    bool open(SDL_RWops* rw, std::string& why) {
        if (int r = ov_open_callbacks(rw, &vf_, nullptr, 0, rw_callbacks); r != 0) {
            why = vorbis_error(r);
            return false;
        }
        // Set only after a successful open, since vorbisfile cleans up after a failed one itself.
        // From here on the destructor has to clear the decoder, even if the checks below refuse
        // the file.
        open_ = true;
        auto* info = ov_info(&vf_, -1);
        channels_ = info->channels;
        rate_ = int(info->rate);
        // The total is negative when the file cannot seek, so such a file is refused too. Both
        // users depend on this: load_ogg_clip sizes its buffer from the total, and ogg_stream has
        // to rewind.
        if (ov_pcm_total(&vf_, -1) <= 0) {
            why = "no samples";
            return false;
        }
        return true;
    }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    ogg_int64_t frames() { return ov_pcm_total(&vf_, -1); }

    // 16-bit samples into `out`, whole frames; 0 at the end, negative on failure.
    long read(Uint8* out, std::size_t bytes, std::string& why) {
        for (;;) {
            int section = 0;
            // ov_read takes an int length and often returns less than was asked, so the request is
            // capped at 1 MiB and callers loop for the rest. The 2 and 1 ask for signed 16-bit
            // samples.
            long n = ov_read(&vf_, reinterpret_cast<char*>(out), int(std::min<std::size_t>(bytes, 1 << 20)),
                             host_big_endian, 2, 1, &section);
            if (n == OV_HOLE) continue;  // a gap in the data, already skipped
            if (n < 0) {
                why = vorbis_error(n);
                return n;
            }
            auto* info = ov_info(&vf_, section);
            if (n > 0 && (info->channels != channels_ || info->rate != rate_)) {
                // Files joined one after the other may differ; one converter cannot follow.
                why = "its format changes part way";
                return -1;
            }
            return n;
        }
    }
    bool rewind(std::string& why) {
        if (int r = ov_pcm_seek(&vf_, 0); r != 0) {
            why = vorbis_error(r);
            return false;
        }
        return true;
    }

private:
    OggVorbis_File vf_{};
    bool open_ = false;
    int channels_ = 0, rate_ = 0;
};

// The buffer comes from SDL_malloc because convert_whole resizes it with SDL_realloc and the clip
// frees it with SDL_free. Its size is the decoded length before conversion: 22050 stereo frames
// need 22050 * 2 * 2 = 88200 bytes.
std::optional<clip> load_ogg_clip(SDL_RWops* rw, std::string& why) {
    vorbis_file vf;
    if (!vf.open(rw, why)) return std::nullopt;
    std::size_t room = std::size_t(vf.frames()) * vf.channels() * 2;
    auto* buf = static_cast<Uint8*>(SDL_malloc(room));
    if (!buf) {
        why = "out of memory";
        return std::nullopt;
    }
    std::size_t got = 0;
    while (got < room) {
        long n = vf.read(buf + got, room - got, why);
        if (n < 0) {
            SDL_free(buf);
            return std::nullopt;
        }
        // Gaps in the data can make the decoder end before the counted total. The clip is then
        // shorter, as its length is taken from `got` and not from `room`.
        if (n == 0) break;
        got += std::size_t(n);
    }
    Uint32 len = Uint32(got);
    if (!convert_whole(buf, len, AUDIO_S16SYS, vf.channels(), vf.rate(), why)) {
        SDL_free(buf);
        return std::nullopt;
    }
    return make_clip(buf, len);
}

// Loops by seeking the decoder back to sample 0 when it reports the end. The converter in
// sound_stream is not told of the restart, so the end and the beginning run on as one signal.
class ogg_stream final : public sound_stream {
public:
    ogg_stream(rw_ptr rw) : rw_(std::move(rw)) {}
    bool open(std::string& why) {
        if (!vf_.open(rw_.get(), why)) return false;
        if (!set_format(AUDIO_S16SYS, vf_.channels(), vf_.rate())) {
            // set_format reports through error_, while whoever opens the stream reads `why`.
            why = error_;
            return false;
        }
        return true;
    }

private:
    std::size_t read_file(Uint8* out, std::size_t bytes) override {
        // One start-over with nothing read after it means the samples are gone.
        for (int restarts = 0; restarts < 2; ++restarts) {
            long n = vf_.read(out, bytes, error_);
            if (n > 0) return std::size_t(n);
            // After a decoding error there is no rewind. In both cases error_ has been filled in
            // by the call that failed, which stops all later reads.
            if (n < 0 || !vf_.rewind(error_)) return 0;
        }
        error_ = "no samples";
        return 0;
    }

    rw_ptr rw_;  // outlives the decoder reading it
    vorbis_file vf_;
};

// ---- WAV, read chunk by chunk

constexpr std::uint16_t wave_pcm = 0x0001, wave_float = 0x0003, wave_extensible = 0xfffe;

// Put together byte by byte, so the result depends neither on the machine's byte order nor on
// alignment. In le32 the bytes 22 56 00 00 (hex) give 0x5622, or 22050.
std::uint16_t le16(const Uint8* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t le32(const Uint8* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24; }

// Plays the data chunk straight from the file. pos_ counts bytes from data_start_ and stays on a
// frame boundary, because data_bytes_ is cut to whole frames and read_file is asked for whole
// frames.
class wav_stream final : public sound_stream {
public:
    wav_stream(rw_ptr rw) : rw_(std::move(rw)) {}

    // The header is read here, not by SDL_LoadWAV, which would read the whole file with it.
    bool open(std::string& why) {
        Sint64 size = SDL_RWsize(rw_.get());
        Uint8 riff[12];
        if (SDL_RWread(rw_.get(), riff, 1, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
            std::memcmp(riff + 8, "WAVE", 4) != 0) {
            why = "not a RIFF WAVE file";
            return false;
        }
        Uint8 fmt[40];
        // Zero until a fmt chunk has been read; after that, how many bytes of `fmt` are filled in.
        std::uint32_t fmt_size = 0;
        for (;;) {
            Uint8 head[8];
            if (SDL_RWread(rw_.get(), head, 1, 8) != 8) {
                why = fmt_size ? "no data chunk" : "no fmt chunk";
                return false;
            }
            std::uint32_t len = le32(head + 4);
            // Where the chunk's contents begin. The skip to the next chunk counts from here, so it
            // does not matter how much of a fmt chunk was read: contents of 25 bytes at 48 put the
            // next chunk at 48 + 25 + 1 = 74.
            Sint64 at = SDL_RWtell(rw_.get());
            if (std::memcmp(head, "fmt ", 4) == 0) {
                if (len < 16) {
                    why = "fmt chunk of " + std::to_string(len) + " bytes";
                    return false;
                }
                // Longer fmt chunks are legal, and what goes beyond the array is not needed. The
                // 16-byte minimum above covers every field read below except the sub-format, which
                // has its own length check.
                fmt_size = std::min<std::uint32_t>(len, sizeof fmt);
                if (SDL_RWread(rw_.get(), fmt, 1, fmt_size) != fmt_size) {
                    why = "the fmt chunk is cut short";
                    return false;
                }
            } else if (std::memcmp(head, "data", 4) == 0) {
                if (!fmt_size) {
                    why = "data comes before the fmt chunk";
                    return false;
                }
                data_start_ = at;
                // A file cut short (or one written as it was recorded, its size never filled in)
                // plays what it has.
                data_bytes_ = std::min<Sint64>(len, size - at);
                // The file now stands at the first sample, so the first read_file needs no seek.
                break;
            }
            // Chunks are padded to an even length.
            if (SDL_RWseek(rw_.get(), at + len + (len & 1), RW_SEEK_SET) < 0) {
                why = SDL_GetError();
                return false;
            }
        }
        std::uint16_t tag = le16(fmt);
        int channels = le16(fmt + 2);
        int rate = int(le32(fmt + 4));
        int block = le16(fmt + 12);
        int bits = le16(fmt + 14);
        if (tag == wave_extensible && fmt_size >= 26) tag = le16(fmt + 24);  // the sub-format's first two bytes
        SDL_AudioFormat format = 0;
        if (tag == wave_pcm && bits == 8) format = AUDIO_U8;
        else if (tag == wave_pcm && bits == 16) format = AUDIO_S16LSB;
        else if (tag == wave_float && bits == 32) format = AUDIO_F32LSB;
        else {
            char text[96];
            if (tag == wave_pcm || tag == wave_float)
                std::snprintf(text, sizeof text, "%d-bit %s samples (only 8 and 16-bit PCM and 32-bit float play)",
                              bits, tag == wave_pcm ? "PCM" : "float");
            else
                std::snprintf(text, sizeof text, "format 0x%04x is neither PCM nor IEEE float", tag);
            why = text;
            return false;
        }
        // A rate too large for an int has turned negative and is caught by `rate < 1`. The frame
        // size must agree with the other fields, since the cut to whole frames below relies on it:
        // 16-bit stereo has to say 2 * 16 / 8 = 4.
        if (channels < 1 || channels > 8 || rate < 1 || block != channels * bits / 8) {
            why = "a broken fmt chunk (" + std::to_string(channels) + " channels, " + std::to_string(rate) +
                  " Hz, " + std::to_string(block) + "-byte frames)";
            return false;
        }
        // Drops a partial last frame: 4003 bytes of 4-byte frames become 4000.
        data_bytes_ -= data_bytes_ % block;
        // An empty sound has to be refused here, as read_file would return 0 for it without
        // setting error_.
        if (data_bytes_ <= 0) {
            why = "no samples";
            return false;
        }
        if (!set_format(format, channels, rate)) {
            why = error_;
            return false;
        }
        return true;
    }

private:
    std::size_t read_file(Uint8* out, std::size_t bytes) override {
        // Starting over waits for the next read after the end. A read that reaches the end returns
        // just what was left, and sound_stream::read asks again.
        if (pos_ == data_bytes_) {
            if (SDL_RWseek(rw_.get(), data_start_, RW_SEEK_SET) < 0) {
                error_ = SDL_GetError();
                return 0;
            }
            pos_ = 0;
        }
        auto want = std::size_t(std::min<Sint64>(Sint64(bytes), data_bytes_ - pos_));
        if (SDL_RWread(rw_.get(), out, 1, want) != want) {
            error_ = "the file ends early";
            return 0;
        }
        pos_ += Sint64(want);
        return want;
    }

    rw_ptr rw_;
    Sint64 data_start_ = 0, data_bytes_ = 0, pos_ = 0;
};

}  // namespace

namespace {

// Walks a RIFF file's chunks; `mend` may shorten each chunk's length to what the file holds.
// True when every chunk fits.
bool walk_chunks(SDL_RWops* rw, const std::function<void(Sint64 at, std::uint32_t fits)>& mend) {
    Sint64 size = SDL_RWsize(rw);
    bool fit = true;
    // The first chunk follows the 12 bytes of RIFF, size and WAVE.
    for (Sint64 at = 12; at + 8 <= size;) {
        Uint8 head[8];
        if (SDL_RWseek(rw, at, RW_SEEK_SET) < 0 || SDL_RWread(rw, head, 1, 8) != 8) break;
        std::uint32_t len = le32(head + 4);
        // What the file holds after this chunk's 8-byte head. In a file of 1044 bytes, a chunk at
        // 36 can have at most 1044 - 36 - 8 = 1000 bytes.
        Sint64 left = size - at - 8;
        if (Sint64(len) > left) {
            fit = false;
            if (mend) mend(at, std::uint32_t(left));
            // A chunk that runs past the end leaves no place to look for another, so at most one
            // chunk is mended.
            break;
        }
        at += 8 + len + (len & 1);
    }
    // Callers read the file from its beginning after the walk.
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    return fit;
}

bool chunks_fit(SDL_RWops* rw) { return walk_chunks(rw, nullptr); }

// The whole file, its last chunk's length cut to what follows it (a RIFF file is no larger
// than a Uint32 can count, so the copy is bounded too).
std::string with_chunks_that_fit(SDL_RWops* rw) {
    Sint64 size = std::min<Sint64>(SDL_RWsize(rw), std::numeric_limits<std::uint32_t>::max());
    std::string bytes(std::size_t(std::max<Sint64>(size, 0)), '\0');
    // Needs the file at its first byte, where chunks_fit left it. A failed read gives an empty
    // string, from which SDL makes no file, so load_clip reports the error.
    if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) return {};
    walk_chunks(rw, [&](Sint64 at, std::uint32_t fits) {
        // `at` is the chunk's head: four bytes of name, then the length, lowest byte first. A
        // length of 1000 is written as E8 03 00 00.
        for (int i = 0; i < 4; ++i) bytes[std::size_t(at) + 4 + i] = char(fits >> (8 * i) & 0xFF);
    });
    return bytes;
}

}  // namespace

std::optional<clip> load_clip(const fs::path& file, std::string& why) {
    auto rw = open_file(file, why);
    if (!rw) return std::nullopt;
    switch (sniff(rw.get())) {
    case file_kind::wav: {
        SDL_AudioSpec loaded;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        // SDL reads this memory without copying it, so it has to live until SDL_LoadWAV_RW
        // returns.
        std::string mended;
        if (!chunks_fit(rw.get())) {
            // SDL takes a chunk's length as it is written and asks for that much memory first;
            // a file whose chunks claim more than it holds is read as far as it goes, as when
            // streamed.
            mended = with_chunks_that_fit(rw.get());
            rw.reset(SDL_RWFromConstMem(mended.data(), int(mended.size())));
        }
        // The 1 makes SDL close the file whether or not loading works, which is why `rw` gives it
        // up here.
        if (!rw || !SDL_LoadWAV_RW(rw.release(), 1, &loaded, &buf, &len)) {
            why = SDL_GetError();
            return std::nullopt;
        }
        if (!convert_whole(buf, len, loaded.format, loaded.channels, loaded.freq, why)) {
            // convert_whole may have moved the buffer before it failed; `buf` was passed by
            // reference and names the current block.
            SDL_FreeWAV(buf);
            return std::nullopt;
        }
        return make_clip(buf, len);
    }
    case file_kind::ogg: return load_ogg_clip(rw.get(), why);
    case file_kind::other: break;
    }
    why = "neither a WAV nor an Ogg file";
    return std::nullopt;
}

// The stream takes over the open file, so when its open fails, dropping the stream closes the file
// as well.
std::unique_ptr<sound_stream> open_stream(const fs::path& file, std::string& why) {
    auto rw = open_file(file, why);
    if (!rw) return nullptr;
    switch (sniff(rw.get())) {
    case file_kind::wav: {
        auto s = std::make_unique<wav_stream>(std::move(rw));
        if (!s->open(why)) return nullptr;
        return s;
    }
    case file_kind::ogg: {
        auto s = std::make_unique<ogg_stream>(std::move(rw));
        if (!s->open(why)) return nullptr;
        return s;
    }
    case file_kind::other: break;
    }
    why = "neither a WAV nor an Ogg file";
    return nullptr;
}

// A null convert_ is how read() knows that the file's samples can go straight to the caller.
bool sound_stream::set_format(SDL_AudioFormat format, int channels, int rate) {
    if (is_device_format(format, channels, rate)) return true;
    if (!playable(channels, rate, error_)) return false;
    convert_.reset(SDL_NewAudioStream(format, Uint8(channels), rate, device_format, device_channels, device_rate));
    if (!convert_) {
        error_ = SDL_GetError();
        return false;
    }
    // Room for a whole number of the file's frames, as read_file requires: 16-bit stereo takes
    // 1024 * 16 / 8 * 2 = 4096 bytes.
    raw_.resize(raw_frames * SDL_AUDIO_BITSIZE(format) / 8 * channels);
    return true;
}

// Loops because read_file may return less than asked, at the end of the samples for one. On
// failure it still returns the frames gathered so far, and the error_ check makes the next call
// give nothing.
std::size_t sound_stream::read(Sint16* out, std::size_t frames) {
    std::size_t got = 0;
    if (!error_.empty()) return 0;
    if (!convert_) {
        while (got < frames) {
            std::size_t n = read_file(reinterpret_cast<Uint8*>(out + got), (frames - got) * device_frame_bytes);
            if (n == 0) break;
            got += n / device_frame_bytes;
        }
        return got;
    }
    while (got < frames) {
        // What the converter already has goes out before more of the file is read, so surplus from
        // one call is kept for the next. A put may yield nothing yet, as resampling can hold
        // samples back; the loop then feeds it again.
        int ready = SDL_AudioStreamAvailable(convert_.get()) / device_frame_bytes;
        if (ready > 0) {
            int want = int(std::min<std::size_t>(std::size_t(ready), frames - got)) * device_frame_bytes;
            int n = SDL_AudioStreamGet(convert_.get(), out + got, want);
            if (n < 0) {
                error_ = SDL_GetError();
                break;
            }
            got += std::size_t(n) / device_frame_bytes;
            continue;
        }
        // The converter is not flushed when the file starts over. Samples it held back at the end
        // come out once the beginning follows them.
        std::size_t n = read_file(raw_.data(), raw_.size());
        if (n == 0) break;
        if (SDL_AudioStreamPut(convert_.get(), raw_.data(), int(n)) != 0) {
            error_ = SDL_GetError();
            break;
        }
    }
    return got;
}

}  // namespace rt::sdl
