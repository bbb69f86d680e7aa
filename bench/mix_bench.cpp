// What the audio thread spends on one 512-frame block (23 ms of sound): the music and `voices`
// one-shots added with headroom, then the limiter. Loud enough that the limiter works throughout.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/sdl/sdl_sound.hpp"

namespace {

void mix_block(benchmark::State& state) {
    constexpr std::size_t block = 512;
    const int voices = int(state.range(0));
    std::vector<std::vector<Sint16>> sounds(std::size_t(voices) + 1, std::vector<Sint16>(block));
    for (std::size_t v = 0; v < sounds.size(); ++v)
        for (std::size_t i = 0; i < block; ++i)
            sounds[v][i] = Sint16(std::lround(23000 * std::sin(0.05 * double(i) * double(v + 1))));
    rt::sdl::mix_bus bus;
    std::vector<float> sum(block);
    std::vector<Sint16> out(block);
    for (auto _ : state) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t v = 0; v < sounds.size(); ++v) bus.add(sum.data(), sounds[v].data(), block, v == 0);
        bus.finish(sum.data(), out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(mix_block)->Arg(0)->Arg(3)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
