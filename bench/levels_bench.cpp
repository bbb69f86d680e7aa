// What a frame of play costs, in the game's own world:
// - every shipped level, played along its stored route (the run the tests play), frame by frame;
//   the level starts again where the route leaves it, so that every frame timed is one of play;
// - the busiest level one could make of the monsters: every ground walker, every free mover, two
//   rocket spawners, a barrel spawner and flowers, on a floor with planks, rocks and coins.
// The budget for a frame's simulation is 1 % of a 60 Hz frame: 167 microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/route/script.hpp"
#include "tools/route/session.hpp"

namespace {

namespace fs = std::filesystem;
const fs::path data = ZARVIO_DATA_DIR;

// Plays `frames` of a session over and over from `start`, timing each frame; the worst frame is
// reported beside the mean.
void play(benchmark::State& state, route::session& s, const std::vector<route::pad>& pads) {
    const zv::saved_game start = s.save();
    std::size_t i = 0;
    double worst = 0, entities = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (i == pads.size()) {
            state.PauseTiming();
            s.restore(start);
            i = 0;
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        s.frame(pads[i++]);
        auto t1 = std::chrono::steady_clock::now();
        worst = std::max(worst, std::chrono::duration<double, std::micro>(t1 - t0).count());
        entities += double(s.world().entities().size());
        ++frames;
    }
    state.counters["worst_us"] = worst;
    state.counters["entities"] = frames ? entities / double(frames) : 0;
}

void bm_shipped_level(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    route::route_file r = route::read_route(data / ".." / "tests" / "fixtures" / "routes" / ("room" + std::to_string(n) + ".txt"));
    route::session_options o;
    o.data = data;
    o.scene = r.scene;
    o.seed = r.seed;
    route::session s(o);
    // Up to the frame before the level is left: the clearing frame saves and switches scenes.
    std::vector<route::pad> pads(r.pads.begin(), r.pads.begin() + std::min<std::size_t>(r.pads.size(), r.end_frame - 1));
    play(state, s, pads);
}
BENCHMARK(bm_shipped_level)->ArgName("level")->DenseRange(1, 46)->Unit(benchmark::kMicrosecond);

// The busiest level: a map written for the occasion, played with the hero standing still in a
// corner where nothing reaches it (a kill would restart the scene).
fs::path busiest_map() {
    using json = nlohmann::json;
    json objects = json::array();
    int id = 1;
    auto at = [&](const std::string& kind, double x, double y, json props = json::array()) {
        json o{{"id", id++}, {"name", ""}, {"type", kind}, {"x", x}, {"y", y}, {"width", 0}, {"height", 0},
               {"rotation", 0}, {"visible", true}, {"point", true}};
        if (!props.empty()) o["properties"] = props;
        objects.push_back(o);
    };
    auto rect = [&](const std::string& kind, double x, double y, double w, double h) {
        objects.push_back({{"id", id++}, {"name", ""}, {"type", kind}, {"x", x}, {"y", y}, {"width", w},
                           {"height", h}, {"rotation", 0}, {"visible", true}});
    };
    at("init_level", 0, 0);
    at("heroe", 40, 424);
    rect("solidos", 0, 448, 910, 64);       // the floor
    rect("solidos", 0, 0, 32, 448);         // the side walls
    rect("solidos", 878, 0, 32, 448);
    rect("jumpthru", 160, 320, 600, 32);    // a long plank
    for (double x : {300.0, 500.0, 700.0}) rect("roca", x, 416, 32, 32);
    for (double x : {120.0, 240.0, 360.0, 480.0, 600.0, 720.0, 840.0})
        for (double y : {200.0, 400.0}) at("moneda1", x, y);
    // every ground walker, twice, on the floor and on the plank, with its control points
    const char* walkers[] = {"enemigo_1", "enemigo_2", "enemigo_3", "enemigo_4", "enemigo_6", "enemigo_7",
                             "enemigo_8", "enemigo_12", "enemigo_sierra", "enemigo_gallina", "enemigo_tortuguita",
                             "enemigo_egipcio", "enemigo_zombie", "enemigo_rata", "enemigo_prehistorico_2"};
    double x = 100;
    for (const char* k : walkers) {
        at(k, x, 430);
        at(k, x + 20, 300);
        x += 50;
    }
    for (const char* cp : {"punto_de_control_1", "punto_de_control_2", "punto_de_control_3", "punto_de_control_4",
                           "punto_de_control_6", "punto_de_control_7", "punto_de_control_8"}) {
        at(cp, 140, 432);
        at(cp, 820, 432);
        at(cp, 180, 304);
        at(cp, 740, 304);
    }
    // free movers
    for (const char* k : {"enemigo_5", "enemigo_9", "enemigo_10", "enemigo_11"}) {
        at(k, 300, 150);
        at(k, 600, 250);
    }
    at("enemigo_fantasma_blanco", 200, 100);
    at("enemigo_fantasma_blanco", 700, 100);
    for (int j = 1; j <= 7; ++j) at("punto_de_control_comecocos" + std::to_string(j), 100.0 + j * 100, 100);
    at("enemigo_sirerra_redonda", 450, 200);
    at("enemigo_sirerra_redonda", 650, 200);
    at("punto_de_control_2", 450, 60);
    at("punto_de_control_2", 450, 290);
    at("punto_de_control_2", 650, 60);
    at("punto_de_control_2", 650, 290);
    // spawners and flowers
    at("timer_cohete", 0, 0);
    at("timer_cohete", 0, 0);
    at("timer_barriles", 0, 0);
    at("punto_de_control_barril_destroy", 860, 432);
    for (double fx : {400.0, 560.0, 800.0}) at("enemigo_flor", fx, 369);
    json map{{"type", "map"}, {"version", "1.8"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
             {"infinite", false}, {"width", 29}, {"height", 16}, {"tilewidth", 32}, {"tileheight", 32},
             {"nextlayerid", 2}, {"nextobjectid", id}, {"tilesets", json::array()},
             {"properties", {{{"name", "scene_width"}, {"type", "int"}, {"value", 910}},
                             {{"name", "scene_height"}, {"type", "int"}, {"value", 512}}}},
             {"layers", {{{"id", 1}, {"name", "entities"}, {"type", "objectgroup"}, {"objects", objects}}}}};
    fs::path file = fs::temp_directory_path() / "zarvio-bench-busiest.tmj";
    std::ofstream(file) << map.dump();
    return file;
}

void bm_busiest_level(benchmark::State& state) {
    route::session_options o;
    o.data = data;
    o.scene_file = busiest_map();
    route::session s(o);
    // The monsters' touches still run, and find the hero not in play: no death, no restart.
    s.game().v.estado = s.game().v.teletransportando;
    // A few seconds in: every spawner has made its first, barrels are on their road.
    for (int f = 0; f < 600; ++f) s.frame({});
    s.game().v.estado = s.game().v.teletransportando;
    std::vector<route::pad> still(3600);
    play(state, s, still);
}
BENCHMARK(bm_busiest_level)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
