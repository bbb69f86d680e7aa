// What a try of the route search costs, on shipped levels: a frame of the whole game, a save of
// the world's state, a restore, and a try (restore, then one action of three frames played).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "tools/route/search.hpp"
#include "tools/route/session.hpp"

namespace {

// A level, a second into its route: the hero has run right for 60 frames.
route::session& level(int n) {
    static std::map<int, std::unique_ptr<route::session>> open;
    auto& s = open[n];
    if (!s) {
        route::session_options o;
        o.data = ZARVIO_DATA_DIR;
        o.scene = "room" + std::to_string(n);
        s = std::make_unique<route::session>(o);
        for (int f = 0; f < 60; ++f) s->frame({1, false});
    }
    return *s;
}

void frame(benchmark::State& st) {
    route::session& s = level(static_cast<int>(st.range(0)));
    zv::saved_game start = s.save();
    int f = 0;
    for (auto _ : st) {
        s.frame({f % 40 < 20 ? 1 : -1, f % 15 == 0});
        if (++f % 200 == 0) s.restore(start);  // stay within the level
    }
    s.restore(start);
    st.counters["entities"] = static_cast<double>(s.world().entities().size());
}

void save(benchmark::State& st) {
    route::session& s = level(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(s.save());
    st.counters["copied"] = static_cast<double>(s.world_saver().copied());
    st.counters["shared"] = static_cast<double>(s.world_saver().shared());
}

// Restores alternate between two states a few frames apart, as the search's tries do.
void restore(benchmark::State& st) {
    route::session& s = level(static_cast<int>(st.range(0)));
    zv::saved_game a = s.save();
    for (int f = 0; f < 3; ++f) s.frame({1, f == 0});
    zv::saved_game b = s.save();
    bool flip = false;
    for (auto _ : st) s.restore((flip = !flip) ? a : b);
    s.restore(a);
}

void one_try(benchmark::State& st) {
    route::session& s = level(static_cast<int>(st.range(0)));
    zv::saved_game a = s.save();
    int d = 0;
    for (auto _ : st) {
        s.restore(a);
        for (int f = 0; f < 3; ++f) s.frame({d % 3 - 1, f == 0 && d % 2 == 0});
        ++d;
    }
    s.restore(a);
}

}  // namespace

BENCHMARK(frame)->Arg(1)->Arg(17)->Arg(35)->Arg(46);
BENCHMARK(save)->Arg(1)->Arg(17)->Arg(35)->Arg(46);
BENCHMARK(restore)->Arg(1)->Arg(17)->Arg(35)->Arg(46);
BENCHMARK(one_try)->Arg(1)->Arg(17)->Arg(35)->Arg(46);
BENCHMARK_MAIN();
