// The frame that clears a level: it saves the progress file, goes to the map, and the map's
// level sign posts the score and the achievement, which the desktop keeps in achievements.json.
// Every other frame of a level costs microseconds; this one must not wait on the disk. Timed
// with the game's own kinds, scene code and desktop services, saving into a real folder (the
// system's temporary one, or ZARVIO_BENCH_SAVE_DIR to time another disk).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "game/registry.hpp"
#include "main/services.hpp"
#include "runtime/sound.hpp"
#include "runtime/tiled.hpp"

namespace {

namespace fs = std::filesystem;

fs::path data_dir() { return fs::path(ZARVIO_SOURCE_DIR) / "data"; }

fs::path save_root() {
    const char* d = std::getenv("ZARVIO_BENCH_SAVE_DIR");
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "zarvio-save-bench";
    fs::create_directories(p);
    return p;
}

// A level of one coin under the hero's feet: the pickup comes in the first frame, the clear
// 40 frames later.
rt::scene_data one_coin_level() {
    rt::scene_data s;
    s.name = "room3";
    auto put = [&](const char* kind, double x, double y, double xs = 1, double ys = 1) {
        rt::placed_entity p;
        p.kind = kind;
        p.x = x;
        p.y = y;
        p.xscale = xs;
        p.yscale = ys;
        p.where = std::string("bench level, ") + kind;
        s.entities.push_back(p);
    };
    put("init_level", 0, 0);
    put("heroe", 300, 376);
    put("solidos", 0, 400, 910 / 32.0, 112 / 32.0);
    put("moneda1", 300, 376);
    return s;
}

struct run {
    rt::sprite_bank sprites = rt::sprite_bank::load(data_dir() / "sprites" / "sprites.json");
    zv::settings cfg = zv::settings::load(data_dir() / "settings.json");
    rt::kind_registry kinds;
    rt::headless_sound quiet;
    zv::launch l;
    std::unique_ptr<rt::world> w;
    std::unique_ptr<zv::desktop_services> svc;
    std::unique_ptr<zv::game> g;

    explicit run(const fs::path& save) {
        zv::register_kinds(kinds);
        kinds.seal();
        l.save_dir = save;
        l.seed = 3;
        l.first_scene = "room3";
        std::ofstream(save / "robots.ini") << "[dummy]\nnum = 4\nnivel = 3\nscore = 2000\nmusica = 0\nmd5 = x\n";
        fs::remove(save / "achievements.json");
        w = std::make_unique<rt::world>(kinds, sprites, quiet);
        const fs::path data = data_dir();
        w->set_scene_loader([this, data](std::string_view name) -> std::optional<rt::scene_data> {
            for (const char* folder : {"scenes", "levels"}) {
                auto file = data / folder / (std::string(name) + ".tmj");
                if (fs::exists(file)) return rt::load_tiled_scene(file, kinds, sprites);
            }
            return std::nullopt;
        });
        w->add_scene(one_coin_level());
        // A player reaches a level through the map, which is read by then.
        w->find_scene("room_mapa");
        // As in a window: a headless run waits for its saves to keep its trace the same.
        svc = std::make_unique<zv::desktop_services>(
            zv::desktop_options{.headless = false, .save_dir = save, .achievement_ids = cfg.achievement_ids});
        g = std::make_unique<zv::game>(*w, cfg, l, svc->services());
        w->set_game(*g);
        zv::register_scene_code(*w);
        w->set_scene_order(nlohmann::json::parse(std::ifstream(data / "scenes" / "order.json"))["order"]);
        w->start("room_inicio");
    }

    void frame() {
        w->in().begin_frame();
        w->in().end_events();
        svc->tick(w->in());
        w->simulate();
        w->end_frame();
    }
};

// The clearing frame, and the frame after it, where the services' own work of the frame lands.
void BM_level_clear_frame(benchmark::State& state) {
    const fs::path save = save_root();
    // The frame that clears, counted once.
    int clearing = 0;
    {
        run probe(save);
        while (probe.g->v.nivel == 3 && clearing < 400) {
            probe.frame();
            ++clearing;
        }
        if (probe.g->v.nivel != 4) {
            state.SkipWithError("the level did not clear");
            return;
        }
    }
    double worst = 0;  // milliseconds, of one clearing frame and the one after it
    for (auto _ : state) {
        state.PauseTiming();
        auto r = std::make_unique<run>(save);
        for (int i = 1; i < clearing; ++i) r->frame();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        r->frame();
        r->frame();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        if (r->g->v.nivel != 4 || r->w->scene_name() != "room_mapa") state.SkipWithError("the level did not clear");
        r.reset();  // waits for whatever is still being written
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_level_clear_frame)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
