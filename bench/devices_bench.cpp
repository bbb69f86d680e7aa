// How long one frame of a shipped level takes to simulate once it holds the level devices: a
// pair of teleporters, a lever, six lightning barriers and two floating boxes between their
// control points, the hero riding one of them. A floating box is a kind of one-way platform
// that moves, so the planks' broad phase can no longer be kept from frame to frame: room2, a
// level of planks, shows what that costs. The budget is 1 % of a 60 Hz frame, 167 us.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/local_game.hpp"
#include "runtime/tiled.hpp"

namespace {

namespace fs = std::filesystem;

rt::placed_entity at(std::string kind, double x, double y, double image_index = -1) {
    rt::placed_entity p;
    p.kind = std::move(kind);
    p.x = x;
    p.y = y;
    if (image_index >= 0) p.properties["image_index"] = image_index;
    return p;
}

struct dressed_level : zv::local_game {
    dressed_level(const std::string& name, bool devices) : local_game(fs::path(ZARVIO_DATA_DIR)) {
        options.save_dir = fs::temp_directory_path() / "zarvio_devices_bench";
        fs::create_directories(options.save_dir);
        w->trace_entities(false);
        g->v.musica = 0;
        rt::scene_data s = rt::load_tiled_scene(fs::path(ZARVIO_DATA_DIR) / "levels" / (name + ".tmj"), kinds, sprites);
        if (devices) {
            for (auto& p : s.entities)
                if (p.kind == "heroe") p.x = 300, p.y = 60 - 16 - 24;  // on the first box
            s.entities.push_back(at("caja_flota_por_lava", 300, 60));
            s.entities.push_back(at("punto_de_control_2", 180, 60));
            s.entities.push_back(at("punto_de_control_2", 620, 60));
            s.entities.push_back(at("caja_flota_por_lava", 600, 140));
            s.entities.push_back(at("punto_de_control_2", 450, 140));
            s.entities.push_back(at("punto_de_control_2", 860, 140));
            s.entities.push_back(at("teletransportador_1", 100, 200));
            s.entities.push_back(at("teletransportador_2", 800, 200));
            s.entities.push_back(at("palanca1", 455, 250));
            for (int i = 0; i < 6; ++i) s.entities.push_back(at("enemigo_rayo", 150 + 120 * i, 300, 8 * i));
        }
        start(std::move(s));
    }
    void frame() {
        w->in().begin_frame();
        w->in().end_events();
        w->step();
    }
};

void bm_level(benchmark::State& state, const std::string& name, bool devices) {
    dressed_level l(name, devices);
    for (int i = 0; i < 60; ++i) l.frame();
    for (auto _ : state) l.frame();
    state.counters["entities"] = double(l.w->entities().size());
}

BENCHMARK_CAPTURE(bm_level, room2_bare, std::string("room2"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_level, room2_with_devices, std::string("room2"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_level, room44_bare, std::string("room44"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_level, room44_with_devices, std::string("room44"), true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
