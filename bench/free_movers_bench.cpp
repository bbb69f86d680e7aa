// One frame of a level's free movers (world::step with the game's own kinds): two of each
// family among coins and terrain, the maze runners in a maze of junctions, the spinners between
// control points; then the same set n times over, which should cost n times as much.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/local_game.hpp"
#include "runtime/sound.hpp"

namespace {

struct level : zv::local_game {
    explicit level(int sets) : local_game(std::filesystem::path(ZARVIO_DATA_DIR)) {
        rt::scene_data s;
        s.name = "movers";
        auto put = [&](const std::string& kind, double x, double y, double xs = 1, double ys = 1) {
            rt::placed_entity p;
            p.kind = kind;
            p.x = x;
            p.y = y;
            p.xscale = xs;
            p.yscale = ys;
            s.entities.push_back(p);
        };
        put("solidos", 0, 480, 910.0 / 32, 1);  // the floor and two walls
        put("solidos", 0, 0, 1, 15);
        put("solidos", 878, 0, 1, 15);
        for (int i = 0; i < 10; ++i) put("moneda1", 80 + 80 * i, 440);
        // A maze of two rows of corridors: corners and tees at every turn.
        const char* top[] = {"punto_de_control_comecocos2", "punto_de_control_comecocos1", "punto_de_control_comecocos1",
                             "punto_de_control_comecocos5"};
        const char* bottom[] = {"punto_de_control_comecocos3", "punto_de_control_comecocos6", "punto_de_control_comecocos6",
                                "punto_de_control_comecocos4"};
        for (int i = 0; i < 4; ++i) {
            put(top[i], 200 + 150 * i, 150);
            put(bottom[i], 200 + 150 * i, 300);
        }
        put("punto_de_control_2", 100, 60);
        put("punto_de_control_2", 100, 420);
        put("punto_de_control_2", 800, 60);
        put("punto_de_control_2", 800, 420);
        for (int k = 0; k < sets; ++k) {
            double d = k % 10;  // sets spread a little, so that they do not all move as one
            for (const char* kind : {"enemigo_5", "enemigo_9"}) put(kind, 300 + 30 * d, 220);
            put("enemigo_10", 200 + 20 * d, 100);
            put("enemigo_11", 600 - 20 * d, 400);
            put("enemigo_fantasma_blanco", 275 + 5 * d, 150);
            put("enemigo_fantasma_blanco", 350, 225 + 5 * d);
            put("enemigo_sirerra_redonda", 100, 240 + 5 * d);
            put("enemigo_sirerra_redonda", 800, 240 - 5 * d);
        }
        w->add_scene(std::move(s));
        w->start("movers");
    }
};

void bm_free_movers(benchmark::State& state) {
    level lv(static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i) lv.w->step();  // under way: coins stolen, targets drawn
    for (auto _ : state) lv.w->step();
    state.counters["entities"] = double(lv.w->entities().size());
}
BENCHMARK(bm_free_movers)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
