// Sound mixed over SDL's audio device, with its dummy and disk drivers: what counts as playing,
// stopping, files that are missing or broken, files of other formats, and what reaches the device.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include "runtime/sdl/sdl_sound.hpp"
#include "runtime/sdl/sound_files.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int rate = rt::sdl::device_rate;

// Plays for at most `limit`, ticking as the game would, until `done` holds.
template <class F> bool within(std::chrono::milliseconds limit, rt::sdl::audio_sound& s, F done) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        s.tick();
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Plays on, ticking as the game would, for `time`.
void play_on(rt::sdl::audio_sound& s, std::chrono::milliseconds time) {
    within(time, s, [] { return false; });
}

// ---- files written by the tests

std::string u16(std::uint16_t v) { return {char(v), char(v >> 8)}; }
std::string u32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

enum class sample_kind { u8, s16, f32 };
int bits_of(sample_kind k) { return k == sample_kind::u8 ? 8 : k == sample_kind::s16 ? 16 : 32; }

// A RIFF WAVE file as written by most tools: fmt, then data.
std::string wav(std::uint16_t tag, int channels, int hz, int bits, const std::string& samples) {
    int block = channels * bits / 8;
    return "RIFF" + u32(36 + std::uint32_t(samples.size())) + "WAVEfmt " + u32(16) + u16(tag) + u16(channels) +
           u32(hz) + u32(hz * block) + u16(block) + u16(bits) + "data" + u32(std::uint32_t(samples.size())) + samples;
}

// `frames` frames of `value(i)` (from -1 to 1) in every channel.
std::string samples_of(sample_kind k, int channels, int frames, const std::function<double(int)>& value) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        double v = value(i);
        for (int c = 0; c < channels; ++c) switch (k) {
            case sample_kind::u8: out.push_back(char(128 + std::lround(v * 127))); break;
            case sample_kind::s16: out += u16(std::uint16_t(std::int16_t(std::lround(v * 32767)))); break;
            case sample_kind::f32: {
                float f = float(v);
                std::uint32_t b;
                std::memcpy(&b, &f, 4);
                out += u32(b);
                break;
            }
            }
    }
    return out;
}

std::function<double(int)> sine(double hz, int file_rate, double amplitude) {
    return [=](int i) { return amplitude * std::sin(2 * std::numbers::pi * hz * i / file_rate); };
}

std::string wav_tone(sample_kind k, int channels, int file_rate, int frames, double hz, double amplitude) {
    return wav(k == sample_kind::f32 ? 3 : 1, channels, file_rate, bits_of(k),
               samples_of(k, channels, frames, sine(hz, file_rate, amplitude)));
}

// An Ogg Vorbis file of a sine tone, alike in every channel.
std::string ogg_tone(int channels, int file_rate, int frames, double hz, double amplitude) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, file_rate, 0.5f) != 0) throw std::runtime_error("no Vorbis encoder");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    ogg_page og;
    auto put = [&] {
        out.append(reinterpret_cast<const char*>(og.header), std::size_t(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), std::size_t(og.body_len));
    };
    ogg_packet head, comments, books;
    vorbis_analysis_headerout(&vd, &vc, &head, &comments, &books);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &books);
    while (ogg_stream_flush(&os, &og)) put();
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) put();
            }
        }
    };
    auto value = sine(hz, file_rate, amplitude);
    for (int done = 0; done < frames;) {
        int n = std::min(1024, frames - done);
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = float(value(done + i));
        vorbis_analysis_wrote(&vd, n);
        done += n;
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) put();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// A ramp in the device's own format: it comes out sample for sample as it is in the file.
constexpr int ramp_frames = 1000;
std::int16_t ramp_at(int i) { return std::int16_t(-20000 + 40 * (i % ramp_frames)); }
std::string ramp_wav() {
    std::string samples;
    for (int i = 0; i < ramp_frames; ++i) samples += u16(std::uint16_t(ramp_at(i)));
    return wav(1, 1, rate, 16, samples);
}

// ---- what came out

std::vector<std::int16_t> samples_in(const fs::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::int16_t(static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

// The part that sounds: from the first sample louder than `floor` to the last.
struct heard {
    std::size_t first = 0, frames = 0;
    int peak = 0;
    double hz = 0;             // from upward zero crossings
    std::size_t longest_hush = 0;  // quiet samples in a row, inside the part that sounds
};

heard listen(const std::vector<std::int16_t>& s, int floor = 2000) {
    heard h;
    auto loud = [&](std::int16_t v) { return std::abs(int(v)) > floor; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return h;
    auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    h.first = std::size_t(first - s.begin());
    h.frames = std::size_t(last - first);
    int ups = 0;
    std::size_t hush = 0;
    for (auto it = first; it != last; ++it) {
        h.peak = std::max(h.peak, std::abs(int(*it)));
        if (it != first && *(it - 1) < 0 && *it >= 0) ++ups;
        hush = std::abs(int(*it)) < 500 ? hush + 1 : 0;
        h.longest_hush = std::max(h.longest_hush, hush);
    }
    h.hz = ups * double(rate) / double(h.frames);
    return h;
}

// While it lives, sounds go to a file as the device would play them.
class disk_driver {
public:
    explicit disk_driver(const fs::path& out) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.string().c_str(), 1);
    }
    ~disk_driver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    disk_driver(const disk_driver&) = delete;
    disk_driver& operator=(const disk_driver&) = delete;
};

class audio : public testing::Test {
protected:
    audio() {
        data.add_tone("snd_short", 0.15);
        data.add_tone("snd_loop", 0.1, 220);
        data.add_tone("snd_other_loop", 0.1, 330);
    }
    fs::path sounds() const { return data.dir() / "sounds"; }
    sdl_test::scratch_data data;
};

TEST_F(audio, one_shots_play_until_they_end_or_are_stopped) {
    rt::sdl::audio_sound s(sounds());
    s.allow_open();
    s.play("snd_short", false);
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    s.play("snd_short", false);
    EXPECT_TRUE(s.is_playing("snd_short"));
    EXPECT_FALSE(s.is_playing("snd_loop"));
    EXPECT_TRUE(within(2000ms, s, [&] { return !s.is_playing("snd_short"); })) << "never ended";
    s.play("snd_short", false);
    s.play("snd_short", false);
    s.stop("snd_short");
    EXPECT_FALSE(s.is_playing("snd_short")) << "stop ends every instance";
}

TEST_F(audio, loops_go_on_until_stopped_and_two_can_play_at_once) {
    rt::sdl::audio_sound s(sounds());
    s.allow_open();
    s.play("snd_loop", true);
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    s.play("snd_other_loop", true);
    s.play("snd_loop", true);  // asked again: goes on as it is
    std::this_thread::sleep_for(400ms);  // several times the length of either
    s.tick();
    EXPECT_TRUE(s.is_playing("snd_loop"));
    EXPECT_TRUE(s.is_playing("snd_other_loop"));
    s.stop("snd_loop");
    EXPECT_FALSE(s.is_playing("snd_loop"));
    EXPECT_TRUE(s.is_playing("snd_other_loop"));
    s.stop("snd_other_loop");
    EXPECT_FALSE(s.is_playing("snd_other_loop"));
}

TEST_F(audio, the_device_opens_with_the_first_sound_and_not_before) {
    rt::sdl::audio_sound s(sounds());
    s.allow_open();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "opened with nothing to play";
    s.play("snd_short", false);
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(audio, sounds_asked_for_before_the_device_opens_wait_for_it) {
    rt::sdl::audio_sound s(sounds());
    s.play("snd_loop", true);
    s.play("snd_short", false);
    s.stop("snd_short");
    EXPECT_TRUE(s.is_playing("snd_loop"));
    EXPECT_FALSE(s.is_playing("snd_short"));
    s.allow_open();
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    EXPECT_TRUE(s.is_playing("snd_loop"));
    EXPECT_FALSE(s.is_playing("snd_short"));
}

TEST_F(audio, held_sounds_stand_still_and_still_count_as_playing) {
    rt::sdl::audio_sound s(sounds());
    s.allow_open();
    s.play("snd_short", false);
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    s.play("snd_loop", true);
    s.hold(true);
    s.play("snd_other_loop", true);  // started while held: held too
    std::this_thread::sleep_for(400ms);  // well past the one-shot's length
    s.tick();
    EXPECT_TRUE(s.is_playing("snd_short")) << "a held one-shot ran to its end";
    EXPECT_TRUE(s.is_playing("snd_loop"));
    EXPECT_TRUE(s.is_playing("snd_other_loop"));
    s.hold(false);
    EXPECT_TRUE(within(2000ms, s, [&] { return !s.is_playing("snd_short"); })) << "never went on";
    EXPECT_TRUE(s.is_playing("snd_loop"));
}

TEST_F(audio, with_every_channel_busy_a_one_shot_takes_the_one_that_has_played_longest) {
    constexpr int n = rt::sdl::audio_sound::channels;
    for (int i = 0; i <= n + 1; ++i) data.add_tone("snd_c" + std::to_string(i), 1.0);
    rt::sdl::audio_sound s(sounds());
    s.allow_open();
    auto shot = [](int i) { return "snd_c" + std::to_string(i); };
    for (int i = 0; i < n; ++i) s.play(shot(i), false);
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    for (int i = 0; i < n; ++i) EXPECT_TRUE(s.is_playing(shot(i))) << shot(i) << " found no channel";
    s.play(shot(n), false);
    s.tick();
    EXPECT_FALSE(s.is_playing(shot(0))) << "the oldest one-shot goes on";
    for (int i = 1; i <= n; ++i) EXPECT_TRUE(s.is_playing(shot(i))) << shot(i);

    // A loop on a channel (the music stream is taken) is passed over for the oldest one-shot.
    for (int i = 0; i <= n; ++i) s.stop(shot(i));
    s.play("snd_loop", true);        // the music
    s.play("snd_other_loop", true);  // on channel 0, the oldest of all from now on
    for (int i = 1; i <= n; ++i) s.play(shot(i), false);
    s.tick();
    EXPECT_TRUE(s.is_playing("snd_other_loop")) << "a loop made way for a one-shot";
    EXPECT_FALSE(s.is_playing(shot(1)));
    for (int i = 2; i <= n; ++i) EXPECT_TRUE(s.is_playing(shot(i))) << shot(i);
}

TEST_F(audio, a_missing_sound_is_reported_once_by_its_file) {
    rt::sdl::audio_sound s(sounds());
    s.allow_open();
    testing::internal::CaptureStderr();
    for (bool loop : {false, true, false}) s.play("snd_nowhere", loop);
    auto err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.is_playing("snd_nowhere"));
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    auto first = err.find("snd_nowhere");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find("sounds/snd_nowhere.wav"), std::string::npos) << err;
    EXPECT_EQ(err.find("missing sound", first + 1), std::string::npos) << "reported twice:\n" << err;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(audio, unreadable_sounds_are_reported_once_and_skipped) {
    struct broken {
        const char* what;
        std::string bytes;
    };
    const broken cases[] = {
        {"a header and nothing else", "RIFF but nothing else"},
        {"a header cut short", ("RIFF" + u32(36) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u16(0x5622))},
        {"MPEG samples", wav(0x0055, 1, rate, 16, std::string(400, '\x11'))},
    };
    for (const auto& c : cases)
        for (bool loop_first : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (loop_first ? ", first as a loop" : ", first as a one-shot"));
            data.write_file("sounds/snd_broken.wav", c.bytes);
            rt::sdl::audio_sound s(sounds());
            s.allow_open();
            testing::internal::CaptureStderr();
            for (bool loop : {loop_first, !loop_first, loop_first}) s.play("snd_broken", loop);
            auto err = testing::internal::GetCapturedStderr();
            if (s.silent()) GTEST_SKIP() << "no audio driver at all";
            EXPECT_EQ(count(err, "snd_broken.wav"), 1u) << err;
            EXPECT_EQ(count(err, "cannot read sound"), 1u) << err;
            EXPECT_FALSE(s.is_playing("snd_broken"));
            s.play("snd_short", false);
            s.play("snd_loop", true);
            EXPECT_TRUE(s.is_playing("snd_short")) << "other sounds still play";
            EXPECT_TRUE(s.is_playing("snd_loop")) << "other loops still play";
        }
}

// ---- the files as the device gets them, with no device

TEST(sound_files, broken_wavs_are_refused_with_the_reason) {
    struct broken {
        std::string bytes;
        const char* reason;
    };
    auto fmt = [](std::uint16_t tag, int channels, int hz, int block, int bits) {
        return "fmt " + u32(16) + u16(tag) + u16(channels) + u32(hz) + u32(hz * block) + u16(block) + u16(bits);
    };
    auto riff = [](const std::string& chunks) { return "RIFF" + u32(4 + std::uint32_t(chunks.size())) + "WAVE" + chunks; };
    std::string some(64, '\x22');
    const broken cases[] = {
        {"RIFF" + u32(4) + "AVI ", "not a RIFF WAVE file"},
        {riff("fmt " + u32(16) + u16(1) + u16(1)), "the fmt chunk is cut short"},
        {riff(fmt(0x0055, 1, rate, 2, 16) + "data" + u32(64) + some), "format 0x0055 is neither PCM nor IEEE float"},
        {riff(fmt(1, 1, rate, 3, 24) + "data" + u32(63) + some), "24-bit PCM"},
        {riff(fmt(3, 1, rate, 8, 64) + "data" + u32(64) + some), "64-bit float"},
        {riff(fmt(1, 2, rate, 2, 16) + "data" + u32(64) + some), "a broken fmt chunk"},
        {riff(fmt(1, 0, rate, 0, 16) + "data" + u32(64) + some), "a broken fmt chunk"},
        {riff("data" + u32(64) + some + fmt(1, 1, rate, 2, 16)), "data comes before the fmt chunk"},
        {riff(fmt(1, 1, rate, 2, 16)), "no data chunk"},
        {riff("LIST" + u32(4) + "INFO"), "no fmt chunk"},
        {riff(fmt(1, 1, rate, 2, 16) + "data" + u32(0)), "no samples"},
        {riff(fmt(1, 1, rate, 2, 16) + "data" + u32(1) + "x"), "no samples"},
        {"OggS and no more", "not Vorbis"},
        {"just text", "neither a WAV nor an Ogg file"},
        // Rates no sound file has: SDL's converter would ask for a buffer of a negative size.
        {riff(fmt(1, 1, 5645090, 2, 16) + "data" + u32(64) + some), "5645090 Hz"},
        {riff(fmt(1, 1, 200, 2, 16) + "data" + u32(64) + some), "200 Hz"},
    };
    sdl_test::scratch_data data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        data.write_file("sounds/broken.wav", c.bytes);
        std::string why;
        EXPECT_EQ(rt::sdl::open_stream(data.dir() / "sounds/broken.wav", why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // Read whole, the same rates are refused the same way.
    for (int hz : {5645090, 200}) {
        data.write_file("sounds/broken.wav", riff(fmt(1, 1, hz, 2, 16) + "data" + u32(64) + some));
        std::string why;
        EXPECT_FALSE(rt::sdl::load_clip(data.dir() / "sounds/broken.wav", why));
        EXPECT_NE(why.find(std::to_string(hz) + " Hz"), std::string::npos) << why;
    }
    std::string why;
    EXPECT_EQ(rt::sdl::open_stream(data.dir() / "sounds/none.wav", why), nullptr);
    EXPECT_FALSE(why.empty()) << "a file that is not there";
}

// A chunk that claims more than the file holds (a file cut short, or written as it was recorded
// with its length never filled in) plays what it has, whole as streamed, and never makes SDL
// ask for the memory the chunk claims.
TEST(sound_files, a_wav_whose_data_claims_more_than_the_file_holds_plays_what_it_has) {
    std::string chunks = "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
                         u32(0xFFFFFFFF) + std::string(64, '\x10');
    sdl_test::scratch_data data;
    data.write_file("sounds/long.wav", "RIFF" + u32(0xFFFFFFFF) + "WAVE" + chunks);
    std::string why;
    auto clip = rt::sdl::load_clip(data.dir() / "sounds/long.wav", why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->frames, 32u);
    EXPECT_EQ(clip->samples[31], 0x1010);
    auto stream = rt::sdl::open_stream(data.dir() / "sounds/long.wav", why);
    ASSERT_TRUE(stream) << why;
}

TEST(sound_files, a_stream_of_the_devices_own_format_starts_over_seamlessly) {
    sdl_test::scratch_data data;
    // Two chunks the reader must step over, one of odd length (padded), before the samples.
    std::string plain = ramp_wav();
    std::string with_chunks = plain.substr(0, 36) + "LIST" + u32(3) + "abc" + '\0' + "fact" + u32(4) + "abcd" +
                              plain.substr(36);
    for (const auto& file : {plain, with_chunks}) {
        data.write_file("sounds/ramp.wav", file);
        std::string why;
        auto s = rt::sdl::open_stream(data.dir() / "sounds/ramp.wav", why);
        ASSERT_NE(s, nullptr) << why;
        std::vector<std::int16_t> out(std::size_t(ramp_frames) * 7 / 2);
        // In uneven pieces, as the device takes them.
        std::size_t got = 0;
        for (std::size_t piece = 1; got < out.size(); piece = piece * 3 + 1)
            got += s->read(out.data() + got, std::min(piece, out.size() - got));
        ASSERT_EQ(got, out.size());
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp_at(int(i))) << "at " << i;
    }
}

struct format_case {
    const char* what;
    std::function<std::string()> file;
    std::size_t frames;  // at the device's rate
    int amplitude;
    double hz;
};

// Tones of other formats. The 8-bit one is quieter through the stereo mix: its right channel is
// silent, and the two channels are averaged.
std::vector<format_case> other_formats() {
    return {
        {"8-bit stereo at 44.1 kHz",
         [] {
             std::string both;
             for (char left : samples_of(sample_kind::u8, 1, 22050, sine(441, 44100, 0.8))) both += {left, char(128)};
             return wav(1, 2, 44100, 8, both);
         },
         11025, int(0.4 * 32767), 441},
        {"float mono at 11025 Hz", [] { return wav_tone(sample_kind::f32, 1, 11025, 5512, 441, 0.5); }, 11024,
         int(0.5 * 32767), 441},
        {"16-bit stereo at 22050 Hz", [] { return wav_tone(sample_kind::s16, 2, 22050, 11025, 882, 0.6); }, 11025,
         int(0.6 * 32767), 882},
        {"Ogg Vorbis stereo at 44.1 kHz", [] { return ogg_tone(2, 44100, 22050, 441, 0.5); }, 11025,
         int(0.5 * 32767), 441},
        {"Ogg Vorbis mono at 22050 Hz", [] { return ogg_tone(1, 22050, 11025, 441, 0.5); }, 11025, int(0.5 * 32767),
         441},
    };
}

// What the device is sent for a sample of a sound playing alone: the mixer's headroom, and
// nothing of the limiter, which one sound never reaches.
std::int16_t at_device(std::int16_t v) {
    rt::sdl::mix_bus bus;
    float sum = 0;
    bus.add(&sum, &v, 1, false);
    std::int16_t out = 0;
    bus.finish(&sum, &out, 1);
    return out;
}

// `scale` is 1 for a file's own samples, the mixer's headroom for what reaches the device.
void expect_tone(const heard& h, const format_case& c, std::size_t frames, double scale = 1) {
    EXPECT_NEAR(double(h.frames), double(frames), 0.01 * double(frames) + 60);
    EXPECT_NEAR(h.peak, c.amplitude * scale, 0.08 * c.amplitude * scale);
    EXPECT_NEAR(h.hz, c.hz, 0.02 * c.hz);
}

TEST(sound_files, other_formats_are_brought_to_the_devices_whole_and_streamed) {
    sdl_test::scratch_data data;
    for (const auto& c : other_formats()) {
        SCOPED_TRACE(c.what);
        data.write_file("sounds/tone", c.file());
        auto path = data.dir() / "sounds/tone";
        std::string why;
        auto whole = rt::sdl::load_clip(path, why);
        ASSERT_TRUE(whole) << why;
        EXPECT_NEAR(double(whole->frames), double(c.frames), 0.01 * double(c.frames));
        std::vector<std::int16_t> all(whole->samples.get(), whole->samples.get() + whole->frames);
        expect_tone(listen(all), c, c.frames);

        // Streamed three times over its length: no gap where it starts over.
        auto s = rt::sdl::open_stream(path, why);
        ASSERT_NE(s, nullptr) << why;
        std::vector<std::int16_t> out(3 * c.frames);
        ASSERT_EQ(s->read(out.data(), out.size()), out.size()) << s->error();
        auto h = listen(out);
        expect_tone(h, c, out.size());
        EXPECT_LT(h.longest_hush, 8u) << "a gap where it starts over";
    }
}

// ---- what reaches the device

// The disk driver writes what the mixer sends to the device: a tone played must come out there.
TEST_F(audio, what_plays_reaches_the_device) {
    auto out = data.dir() / "mixed.raw";
    {
        disk_driver disk(out);
        rt::sdl::audio_sound s(sounds());
        s.allow_open();
        s.play("snd_short", false);
        if (s.silent()) GTEST_SKIP() << "no disk audio driver";
        within(2000ms, s, [&] { return !s.is_playing("snd_short"); });
    }
    auto samples = samples_in(out);
    int loud = 0;
    for (auto v : samples) loud += std::abs(v) > 4000;
    EXPECT_GT(loud, 1000) << samples.size() << " samples written";
}

// Sounds playing together add up with headroom, and where they would still go past the ceiling
// the limiter holds them under it: nothing reaches full scale, nothing wraps round.
TEST_F(audio, sounds_together_add_up_and_stay_under_full_scale) {
    constexpr int level = 25000;
    data.write_file("sounds/snd_level.wav",
                    wav(1, 1, rate, 16, samples_of(sample_kind::s16, 1, rate / 4, [](int) { return level / 32767.0; })));
    auto out = data.dir() / "mixed.raw";
    {
        disk_driver disk(out);
        rt::sdl::audio_sound s(sounds());
        s.allow_open();
        s.play("snd_level", false);
        if (s.silent()) GTEST_SKIP() << "no disk audio driver";
        s.play("snd_level", false);
        EXPECT_TRUE(within(2000ms, s, [&] { return !s.is_playing("snd_level"); })) << "never ended";
    }
    auto heard = samples_in(out);
    using bus = rt::sdl::mix_bus;
    const int one = std::lround(level * bus::headroom / 32768.0 * 32767.0);
    const int ceiling = std::lround(bus::ceiling * 32767.0);
    ASSERT_GT(2 * one, ceiling) << "the test wants two that would go over the ceiling";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::int16_t(32767)), 0) << "reached full scale";
    auto top = *std::max_element(heard.begin(), heard.end());
    EXPECT_LE(top, ceiling);
    EXPECT_GE(top, ceiling - 1) << "two at once are held at the ceiling, not below it";
    EXPECT_GT(std::count(heard.begin(), heard.end(), top), rate / 5);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](std::int16_t v) { return v >= 0; })) << "wrapped round";
}

// The player's volumes reach the device: the music at its own, every other sound at the effects'.
TEST_F(audio, the_volumes_turn_the_music_and_the_effects_down_apart) {
    constexpr int level = 20000;
    auto flat = samples_of(sample_kind::s16, 1, rate / 4, [](int) { return level / 32767.0; });
    data.write_file("sounds/snd_level.wav", wav(1, 1, rate, 16, flat));
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "music" : "effects");
        auto out = data.dir() / (music ? "music.raw" : "effects.raw");
        {
            disk_driver disk(out);
            rt::sdl::audio_sound s(sounds());
            s.set_volumes(music ? 0.5f : 0.0f, music ? 0.0f : 0.25f);
            s.allow_open();
            s.play("snd_level", music);  // a loop is the music
            if (s.silent()) GTEST_SKIP() << "no disk audio driver";
            if (music) play_on(s, 300ms);
            else EXPECT_TRUE(within(2000ms, s, [&] { return !s.is_playing("snd_level"); })) << "never ended";
        }
        auto heard = samples_in(out);
        int want = int(std::lround(level * rt::sdl::mix_bus::headroom * (music ? 0.5 : 0.25) / 32768.0 * 32767.0));
        EXPECT_GT(std::count(heard.begin(), heard.end(), std::int16_t(want)), rate / 5) << "want " << want;
        EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [&](std::int16_t v) { return v == 0 || v == want; }));
    }
}

TEST_F(audio, one_shots_of_other_formats_reach_the_device_converted) {
    for (const auto& c : other_formats()) {
        SCOPED_TRACE(c.what);
        data.write_file("sounds/snd_other.wav", c.file());
        auto out = data.dir() / "mixed.raw";
        {
            disk_driver disk(out);
            rt::sdl::audio_sound s(sounds());
            s.allow_open();
            s.play("snd_other", false);
            if (s.silent()) GTEST_SKIP() << "no disk audio driver";
            EXPECT_TRUE(within(3000ms, s, [&] { return !s.is_playing("snd_other"); })) << "never ended";
        }
        expect_tone(listen(samples_in(out)), c, c.frames, rt::sdl::mix_bus::headroom);
    }
}

// The music is heard on past the end of its file, sample for sample as in the file, with no gap
// where it starts over, and asking for it again while it plays does not start it over.
TEST_F(audio, a_loop_streams_on_past_the_end_of_its_file_seamlessly) {
    data.write_file("sounds/snd_ramp.wav", ramp_wav());
    auto out = data.dir() / "mixed.raw";
    {
        disk_driver disk(out);
        rt::sdl::audio_sound s(sounds());
        s.allow_open();
        s.play("snd_ramp", true);
        if (s.silent()) GTEST_SKIP() << "no disk audio driver";
        // Longer than the music is decoded ahead of the device: it must be topped up on the way.
        auto ahead = std::chrono::milliseconds(rt::sdl::audio_sound::music_ahead * 1000 / rate);
        play_on(s, 170ms);
        s.play("snd_ramp", true);
        play_on(s, ahead + 200ms);
        s.stop("snd_ramp");
        play_on(s, 60ms);
    }
    auto heard = samples_in(out);
    auto start = std::find(heard.begin(), heard.end(), at_device(ramp_at(0)));
    ASSERT_NE(start, heard.end()) << "the ramp never came out";
    std::size_t same = 0;
    while (start + std::ptrdiff_t(same) != heard.end() && start[std::ptrdiff_t(same)] == at_device(ramp_at(int(same))))
        ++same;
    EXPECT_GT(same, rt::sdl::audio_sound::music_ahead + 5 * ramp_frames) << "it broke off after " << same << " samples";
    // Where it broke off it was stopped: silence from there on.
    EXPECT_TRUE(std::all_of(start + std::ptrdiff_t(same), heard.end(), [](std::int16_t v) { return v == 0; }))
        << "something else came out after " << same << " samples of the ramp";
}

TEST_F(audio, ogg_one_shots_and_loops_reach_the_device) {
    constexpr int file_frames = 6615;  // 0.3 s at 22050 Hz
    data.write_file("sounds/snd_ogg_once.ogg", ogg_tone(2, 44100, 2 * file_frames, 441, 0.5));
    data.write_file("sounds/snd_ogg_loop.ogg", ogg_tone(1, 22050, file_frames, 882, 0.5));
    const format_case once{"", {}, file_frames, int(0.5 * 32767), 441};
    const format_case loop{"", {}, 0, int(0.5 * 32767), 882};
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping ? "a loop" : "a one-shot");
        auto out = data.dir() / "mixed.raw";
        std::string name = looping ? "snd_ogg_loop" : "snd_ogg_once";
        {
            disk_driver disk(out);
            rt::sdl::audio_sound s(sounds());
            s.allow_open();
            s.play(name, looping);
            if (s.silent()) GTEST_SKIP() << "no disk audio driver";
            if (looping) {
                play_on(s, 800ms);
                EXPECT_TRUE(s.is_playing(name));
                s.stop(name);
            } else {
                EXPECT_TRUE(within(3000ms, s, [&] { return !s.is_playing(name); })) << "never ended";
            }
        }
        auto h = listen(samples_in(out));
        if (looping) {
            EXPECT_GT(h.frames, 2u * file_frames) << "it did not go on past its end";
            EXPECT_LT(h.longest_hush, 8u) << "a gap where it starts over";
            EXPECT_NEAR(h.peak, loop.amplitude * rt::sdl::mix_bus::headroom,
                        0.08 * loop.amplitude * rt::sdl::mix_bus::headroom);
            EXPECT_NEAR(h.hz, loop.hz, 0.02 * loop.hz);
        } else {
            expect_tone(h, once, file_frames, rt::sdl::mix_bus::headroom);
        }
    }
}

}  // namespace
