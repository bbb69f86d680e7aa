// The ground walkers, timed a frame at a time in the game's own world with its own kinds and
// sprites:
// - a shipped level (room1) with 100 walkers of every kind on its floors and 1,000 barrels piled
//   up along their road, as a scene without a destroy marker holds after 50 hours;
// - one wrapping walker falling for ever down a column with no floor, in its first second and
//   after an hour (216,000 frames), when it falls 172,800 pixels a frame;
// - the pixel loop alone at that speed, stepped one pixel at a time and as the update runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/enemies/enemigo_1.hpp"
#include "game/enemies/walker.hpp"
#include "game/enemies/walker_variants.hpp"
#include "game/local_game.hpp"
#include "game/registry.hpp"
#include "runtime/random.hpp"
#include "runtime/services.hpp"
#include "runtime/sound.hpp"
#include "runtime/tiled.hpp"
#include "runtime/world.hpp"

namespace {

const std::filesystem::path data = ZARVIO_DATA_DIR;

// The game on the scene, its hero never to be killed by a touch that would restart the scene.
struct game_world : zv::local_game {
    explicit game_world(rt::scene_data scene) : local_game(data) {
        w->trace_entities(false);
        g->v.musica = 0;
        start(std::move(scene));
    }
};

// room1 as shipped, with its hero and coins, plus walkers standing on its floors.
rt::scene_data busy_room1(int walkers) {
    rt::kind_registry kinds;
    zv::register_kinds(kinds);
    kinds.seal();
    rt::sprite_bank sprites = rt::sprite_bank::load(data / "sprites" / "sprites.json");
    rt::scene_data s = rt::load_tiled_scene(data / "levels" / "room1.tmj", kinds, sprites);
    s.name = "busy";
    // The tops of floors: a solid tile with nothing above it.
    std::vector<std::pair<double, double>> tops;
    for (const auto& p : s.entities) {
        if (p.kind != "solidos") continue;
        bool covered = false;
        for (const auto& q : s.entities)
            covered = covered || (q.kind == "solidos" && q.x == p.x && q.y == p.y - 32);
        if (!covered) tops.push_back({p.x, p.y - 16});  // tiles stand on their centre
    }
    std::vector<const zv::walker_variant*> kinds_on_foot;
    for (const zv::walker_variant& v : zv::walker_variants)
        if (v.kind != "enemigo_barril") kinds_on_foot.push_back(&v);
    rt::random rng(99);
    for (int i = 0; i < walkers; ++i) {
        const zv::walker_variant& v = *kinds_on_foot[i % kinds_on_foot.size()];
        const auto& [x, top] = tops[rng.whole(int(tops.size()) - 1)];
        const rt::sprite_info& sp = sprites.get("spr_" + std::string(v.kind));
        rt::placed_entity p;
        p.kind = std::string(v.kind);
        p.x = x;
        p.y = top - (sp.bbox.bottom - sp.origin_y);
        s.entities.push_back(p);
    }
    return s;
}

void bm_barrels_piled_up_with_walkers(benchmark::State& state) {
    game_world t(busy_room1(100));
    // The hero is not to be killed: a death would restart the scene and clear the pile. The
    // monsters' touches still run, and find the play state not `vivo`.
    t.g->v.estado = t.g->v.ready = 3;
    // One barrel every 3 frames rather than every 180, so that 1,000 lie along their road as they
    // would after 50 hours, each at its own point of the road.
    for (int made = 0; made < 1000; ++made) {
        t.w->create("enemigo_barril", 336, 0);
        for (int f = 0; f < 3; ++f) t.w->step();
    }
    const rt::kind_info& barrel = t.w->kind("enemigo_barril");
    for (auto _ : state) t.w->step();
    state.counters["barrels"] = double(t.w->count(barrel));
    state.counters["entities"] = double(t.w->entities().size());
}
BENCHMARK(bm_barrels_piled_up_with_walkers)->Unit(benchmark::kMicrosecond);

// A level's floors with a shaft through all of them, and one enemigo_1 falling down the shaft.
rt::scene_data shaft() {
    rt::scene_data s;
    s.name = "shaft";
    for (double y : {96.0, 224.0, 352.0, 480.0})
        for (double x = 0; x < 910; x += 32)
            if (x < 400 || x >= 512) {
                rt::placed_entity p;
                p.kind = "solidos";
                p.x = x;
                p.y = y;
                s.entities.push_back(p);
            }
    rt::placed_entity w;
    w.kind = "enemigo_1";
    w.x = 456;
    w.y = 0;
    s.entities.push_back(w);
    return s;
}

// One second of the walker's fall, again and again: from its start, or from where an hour of
// falling has brought it. It would walk across the shaft as it falls, so it is held in the middle.
void bm_falling_walker(benchmark::State& state) {
    const long long after = state.range(0);
    game_world t(shaft());
    auto& w = *t.w->first<zv::enemigo_1>();
    auto keep_in_the_shaft = [&] { w.x = 456; };
    for (long long f = 0; f < after; ++f) {
        keep_in_the_shaft();
        t.w->step();
    }
    const double y = w.y, v = w.vspeed, g = w.gravity;
    double fastest = 0;
    long long frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) {
            state.PauseTiming();
            w.y = y;
            w.vspeed = v;
            w.gravity = g;
            state.ResumeTiming();
        }
        keep_in_the_shaft();
        t.w->step();
        fastest = std::max(fastest, w.vspeed);
    }
    state.counters["start_speed"] = v;
    state.counters["top_speed"] = fastest;
}
BENCHMARK(bm_falling_walker)->ArgName("after_frames")->Arg(0)->Arg(216000)->Unit(benchmark::kMicrosecond);

// The pixel loop alone, an hour into the fall, over the shaft's floors: one pixel and two overlap
// tests at a time (0) and as the update runs it (1).
void bm_pixel_loop_after_an_hour(benchmark::State& state) {
    game_world t(shaft());
    auto& w = *t.w->first<zv::enemigo_1>();
    for (auto _ : state) {
        w.y = -32;
        w.vspeed = 172800;
        if (state.range(0) == 0) zv::pixel_loop_one_step_at_a_time(*t.g, w);
        else zv::pixel_loop(*t.g, w);
        benchmark::DoNotOptimize(w.y);
    }
}
BENCHMARK(bm_pixel_loop_after_an_hour)->ArgName("at_once")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
