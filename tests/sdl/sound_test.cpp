// Sound through SDL2_mixer with SDL's dummy and disk drivers: what counts as playing, stopping,
// and files that are missing.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/sdl/sdl_sound.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

using namespace std::chrono_literals;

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

class mixer : public testing::Test {
protected:
    mixer() {
        data.add_tone("snd_short", 0.15);
        data.add_tone("snd_loop", 0.1, 220);
        data.add_tone("snd_other_loop", 0.1, 330);
    }
    sdl_test::scratch_data data;
};

TEST_F(mixer, one_shots_play_until_they_end_or_are_stopped) {
    rt::sdl::audio_sound s(data.dir() / "sounds");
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

TEST_F(mixer, loops_go_on_until_stopped_and_two_can_play_at_once) {
    rt::sdl::audio_sound s(data.dir() / "sounds");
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

TEST_F(mixer, the_device_opens_with_the_first_sound_and_not_before) {
    rt::sdl::audio_sound s(data.dir() / "sounds");
    s.allow_open();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "opened with nothing to play";
    s.play("snd_short", false);
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(mixer, sounds_asked_for_before_the_device_opens_wait_for_it) {
    rt::sdl::audio_sound s(data.dir() / "sounds");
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

TEST_F(mixer, held_sounds_stand_still_and_still_count_as_playing) {
    rt::sdl::audio_sound s(data.dir() / "sounds");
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

TEST_F(mixer, a_missing_sound_is_reported_once_by_its_file) {
    rt::sdl::audio_sound s(data.dir() / "sounds");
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

TEST_F(mixer, an_unreadable_sound_is_reported_and_skipped) {
    data.write_file("sounds/snd_broken.wav", "RIFF but nothing else");
    rt::sdl::audio_sound s(data.dir() / "sounds");
    s.allow_open();
    testing::internal::CaptureStderr();
    s.play("snd_broken", false);
    s.play("snd_broken", true);
    auto err = testing::internal::GetCapturedStderr();
    if (s.silent()) GTEST_SKIP() << "no audio driver at all";
    EXPECT_NE(err.find("snd_broken.wav"), std::string::npos) << err;
    EXPECT_FALSE(s.is_playing("snd_broken"));
    s.play("snd_short", false);
    EXPECT_TRUE(s.is_playing("snd_short")) << "other sounds still play";
}

// The disk driver writes what the mixer sends to the device: a tone played must come out there.
TEST_F(mixer, what_plays_reaches_the_device) {
    auto out = data.dir() / "mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.string().c_str(), 1);
    {
        rt::sdl::audio_sound s(data.dir() / "sounds");
        s.allow_open();
        s.play("snd_short", false);
        if (s.silent()) GTEST_SKIP() << "no disk audio driver";
        within(2000ms, s, [&] { return !s.is_playing("snd_short"); });
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        loud += std::abs(v) > 4000;
    }
    EXPECT_GT(loud, 1000) << bytes.size() << " bytes written";
}

}  // namespace
