// The mixer's rule: voices added at their volumes with headroom, then a limiter that holds every
// peak under full scale. Checked on the game's own sounds, every pair and triple of them at once,
// with their loudest samples on the same instant.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/sdl_sound.hpp"
#include "runtime/sdl/sound_files.hpp"

namespace {

namespace fs = std::filesystem;
using bus = rt::sdl::mix_bus;

const std::vector<std::string> game_sounds{"snd_bg", "snd_click", "snd_explosion", "snd_go", "snd_mostruo_coge_moneda",
                                           "snd_muerte", "snd_ready", "snd_recoger_moneda", "snd_salto"};

struct sound {
    std::string name;
    rt::sdl::clip c;
    std::size_t loudest;  // where its largest sample is
};

const std::vector<sound>& shipped() {
    static const std::vector<sound> all = [] {
        std::vector<sound> out;
        for (const auto& name : game_sounds) {
            std::string why;
            // The music is shipped as Ogg Vorbis, the effects as WAV.
            fs::path file = fs::path(ZARVIO_DATA_DIR) / "sounds" / (name + ".wav");
            if (!fs::exists(file)) file.replace_extension(".ogg");
            auto c = rt::sdl::load_clip(file, why);
            if (!c) throw std::runtime_error(name + ": " + why);
            const Sint16* s = c->samples.get();
            auto at = std::max_element(s, s + c->frames, [](Sint16 a, Sint16 b) { return std::abs(a) < std::abs(b); });
            std::size_t loudest = std::size_t(at - s);
            out.push_back({name, std::move(*c), loudest});
        }
        return out;
    }();
    return all;
}

// The sounds started so that their loudest samples fall on one instant (the music is the music,
// the others are effects), through one bus; returns the samples sent to the device.
std::vector<Sint16> mix_together(const std::vector<const sound*>& group, bus& b) {
    std::size_t lead = 0, length = 0;
    for (const sound* s : group) lead = std::max(lead, s->loudest);
    for (const sound* s : group) length = std::max(length, lead - s->loudest + s->c.frames);
    std::vector<float> sum(length, 0.0f);
    for (const sound* s : group) b.add(sum.data() + (lead - s->loudest), s->c.samples.get(), s->c.frames, s->name == "snd_bg");
    std::vector<Sint16> out(length);
    b.finish(sum.data(), out.data(), length);
    return out;
}

int peak_of(const std::vector<Sint16>& v) {
    int top = 0;
    for (Sint16 x : v) top = std::max(top, std::abs(int(x)));
    return top;
}

std::string names(const std::vector<const sound*>& group) {
    std::string out;
    for (const sound* s : group) out += (out.empty() ? "" : " + ") + s->name;
    return out;
}

const int ceiling = int(std::lround(bus::ceiling * 32767.0));

TEST(mixer, every_pair_and_triple_of_the_games_sounds_stays_under_full_scale) {
    const auto& all = shipped();
    std::vector<std::vector<const sound*>> groups;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            groups.push_back({&all[i], &all[j]});
            for (std::size_t k = j + 1; k < all.size(); ++k) groups.push_back({&all[i], &all[j], &all[k]});
        }
    ASSERT_EQ(groups.size(), 36u + 84u);
    int limited = 0;
    for (const auto& group : groups) {
        bus b;
        int top = peak_of(mix_together(group, b));
        EXPECT_LE(top, ceiling) << names(group);
        EXPECT_LT(top, 32767) << names(group);
        // Whether the headroom alone would have kept this group under the ceiling.
        int plain = 0;
        for (const sound* s : group) plain += std::abs(int(s->c.samples[s->loudest]));
        limited += plain * bus::headroom > bus::ceiling * 32768;
    }
    EXPECT_GT(limited, 0) << "no group was loud enough to need the limiter";
}

// The limiter is for what the game seldom does: the usual moments pass through as they are,
// only turned down by the headroom, with their shape kept.
TEST(mixer, what_fits_under_the_ceiling_passes_unchanged_but_for_the_headroom) {
    const auto& all = shipped();
    auto find = [&](const std::string& n) {
        return &*std::find_if(all.begin(), all.end(), [&](const sound& s) { return s.name == n; });
    };
    for (const auto& group : std::vector<std::vector<const sound*>>{
             {find("snd_salto")}, {find("snd_bg")}, {find("snd_salto"), find("snd_click")}}) {
        bus b;
        auto out = mix_together(group, b);
        std::size_t lead = 0;
        for (const sound* s : group) lead = std::max(lead, s->loudest);
        int worst = 0;
        for (std::size_t n = 0; n < out.size(); ++n) {
            double want = 0;
            for (const sound* s : group) {
                std::size_t start = lead - s->loudest;
                if (n >= start && n - start < s->c.frames) want += s->c.samples[n - start];
            }
            want = want * bus::headroom / 32768.0 * 32767.0;
            worst = std::max(worst, int(std::abs(std::lround(want) - out[n])));
        }
        EXPECT_LE(worst, 1) << names(group);
    }
}

TEST(mixer, the_volumes_turn_the_music_and_the_effects_down_apart) {
    const std::vector<Sint16> loud(2000, 20000);
    struct row {
        float music, effects;
        int music_out, effects_out;  // what a sample of 20000 comes out as
    };
    auto expect = [](float volume) { return int(std::lround(20000 * bus::headroom * volume / 32768.0 * 32767.0)); };
    for (row r : {row{1, 1, expect(1), expect(1)}, row{0.5f, 1, expect(0.5f), expect(1)},
                  row{1, 0, expect(1), 0}, row{0, 0.25f, 0, expect(0.25f)}, row{3, -1, expect(1), 0}}) {
        SCOPED_TRACE(std::to_string(r.music) + " / " + std::to_string(r.effects));
        for (bool music : {true, false}) {
            bus b;
            b.set_volumes(r.music, r.effects);
            std::vector<float> sum(loud.size(), 0.0f);
            b.add(sum.data(), loud.data(), loud.size(), music);
            std::vector<Sint16> out(loud.size());
            b.finish(sum.data(), out.data(), out.size());
            EXPECT_NEAR(out.back(), music ? r.music_out : r.effects_out, 1) << (music ? "music" : "effects");
        }
    }
}

// After a moment over the ceiling the limiter lets the level back up within a few release times,
// smoothly, never jumping above where the signal asks.
TEST(mixer, the_limiter_lets_go_after_a_loud_moment) {
    bus b;
    const int rate = rt::sdl::device_rate;
    std::vector<float> sum(rate, 0.3f);
    std::fill_n(sum.begin(), rate / 10, 1.8f);  // a tenth of a second of far too much
    std::vector<Sint16> out(sum.size());
    b.finish(sum.data(), out.data(), out.size());
    EXPECT_LE(out[0], ceiling);
    EXPECT_GE(out[0], ceiling - 1);
    const int quiet = int(std::lround(0.3 * 32767));
    std::size_t back = rate / 10 + std::size_t(5 * bus::release_seconds * rate);
    EXPECT_NEAR(out[back], quiet, quiet / 100) << "still held down " << 5 * bus::release_seconds << " s later";
    for (std::size_t i = rate / 10 + 1; i < out.size(); ++i) {
        ASSERT_GE(out[i], out[i - 1]) << "the level came back up unevenly at " << i;
        ASSERT_LE(out[i], quiet) << "overshot at " << i;
    }
}

}  // namespace
