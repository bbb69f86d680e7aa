// One frame of the world (world::step), timed with levels of growing size: fixed terrain (floors,
// walls and platforms of 16-pixel blocks) and entities that fly about, bounce off the terrain by
// testing it in their update, and meet each other and the terrain through contact handlers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/kind.hpp"
#include "runtime/random.hpp"
#include "runtime/scene_data.hpp"
#include "runtime/sound.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

struct rt::game {
    rt::world& w;
    const rt::kind_info* terrain = nullptr;
    std::int64_t meetings = 0, grazes = 0;
};

namespace {

constexpr int tile = 16;
constexpr int screen_w = 910, screen_h = 512;
constexpr int per_screen = 250;  // entities in a screenful of level, so 1,000 and 10,000 fill whole screens

struct block final : rt::entity {};

struct mover final : rt::entity {
    // Bounce off the terrain before moving into it.
    void on_update(rt::game& g) override {
        const rt::kind_info& solid = *g.terrain;
        if (g.w.place_meeting(*this, x + hspeed, y, solid)) hspeed = -hspeed;
        if (g.w.place_meeting(*this, x, y + vspeed, solid)) vspeed = -vspeed;
        if (g.w.place_meeting(*this, x + hspeed, y + vspeed, solid)) {
            hspeed = -hspeed;
            vspeed = -vspeed;
        }
    }
    void meet(rt::game& g, mover& other) {
        ++g.meetings;
        hspeed = -hspeed;
        other.vspeed = -other.vspeed;
    }
    void graze(rt::game& g, block&) { ++g.grazes; }
};

rt::sprite_info square(std::string name, int size) {
    rt::sprite_info s;
    s.name = std::move(name);
    s.image = s.name + ".png";
    s.frame_width = s.frame_height = size;
    s.bbox = {0, 0, double(size), double(size)};
    return s;
}

struct level {
    rt::sprite_bank sprites;
    rt::kind_registry kinds;
    rt::headless_sound sound;
    std::unique_ptr<rt::world> w;
    std::unique_ptr<rt::game> g;

    level(int terrain, int movers, int rooms, int across) {
        sprites.add(square("spr_block", tile));
        sprites.add(square("spr_mover", 12));
        kinds.add<block>("terrain").sprite("spr_block").fixed();
        kinds.add<mover>("walker").sprite("spr_mover").contact("flyer", &mover::meet).contact("terrain", &mover::graze);
        kinds.add<mover>("flyer").sprite("spr_mover").contact("terrain", &mover::graze);
        kinds.seal();
        w = std::make_unique<rt::world>(kinds, sprites, sound);
        g = std::make_unique<rt::game>(rt::game{*w});
        g->terrain = &kinds.get("terrain");
        w->set_game(*g);
        w->trace_entities(false);
        w->add_scene(layout(terrain, movers, rooms, across));
        w->start("bench");
    }

    // The level is a block of screens, each a room of its own: floor, ceiling and walls (each one
    // block stretched along its side, as the level files make long walls), then platforms of 3
    // to 8 blocks until the room's share of terrain is spent. The movers start in free cells of
    // every room, so each screen is as busy as any other.
    static rt::scene_data layout(int terrain, int movers, int rooms, int across) {
        rt::scene_data s;
        s.name = "bench";
        s.width = across * screen_w;
        s.height = (rooms + across - 1) / across * screen_h;
        const int cols = screen_w / tile, rows = screen_h / tile;
        rt::random rng(2024);
        for (int room = 0; room < rooms; ++room) {
            const int room_terrain = terrain / rooms + (room < terrain % rooms);
            const int room_movers = movers / rooms + (room < movers % rooms);
            const double ox = (room % across) * screen_w, oy = (room / across) * screen_h;
            std::vector<char> solid(std::size_t(cols) * rows, 0);
            int placed = 0;
            auto block_at = [&](double x, double y, double xscale, double yscale) {
                rt::placed_entity p;
                p.kind = "terrain";
                p.x = ox + x;
                p.y = oy + y;
                p.xscale = xscale;
                p.yscale = yscale;
                s.entities.push_back(std::move(p));
                ++placed;
            };
            block_at(0, (rows - 1) * tile, cols, 1);
            block_at(0, 0, cols, 1);
            block_at(0, tile, 1, rows - 2);
            block_at((cols - 1) * tile, tile, 1, rows - 2);
            auto put = [&](int c, int r) {
                if (placed >= room_terrain || c < 1 || r < 1 || c >= cols - 1 || r >= rows - 1) return;
                char& cell = solid[std::size_t(r) * cols + c];
                if (cell) return;
                cell = 1;
                block_at(c * tile, r * tile, 1, 1);
            };
            for (int guard = 0; placed < room_terrain && guard < 100 * room_terrain; ++guard) {
                int c = rng.whole_range(2, cols - 10), r = rng.whole_range(3, rows - 3), len = rng.whole_range(3, 8);
                for (int i = 0; i < len; ++i) put(c + i, r);
            }
            if (placed < room_terrain) throw std::logic_error("a room has no space for its terrain");
            for (int made = 0, guard = 0; made < room_movers; ++guard) {
                if (guard > 1000 * room_movers) throw std::logic_error("a room has no space for its movers");
                int c = rng.whole_range(1, cols - 2), r = rng.whole_range(1, rows - 2);
                if (solid[std::size_t(r) * cols + c]) continue;
                solid[std::size_t(r) * cols + c] = 2;
                rt::placed_entity p;
                p.kind = made % 2 ? "flyer" : "walker";
                p.x = ox + c * tile + 2;
                p.y = oy + r * tile + 2;
                s.entities.push_back(std::move(p));
                ++made;
            }
        }
        return s;
    }

    void set_off() {
        rt::random rng(7);
        for (const auto& e : w->entities()) {
            if (e->kind().name == "terrain") continue;
            double speed = rng.range(0.5, 2.5), dir = rng.range(0, 360) * 3.14159265358979 / 180;
            e->hspeed = speed * std::cos(dir);
            e->vspeed = speed * std::sin(dir);
        }
    }

    void frame() {
        w->in().begin_frame();
        w->in().end_events();
        w->step();
    }
};

// A screen for every per_screen entities, laid out in a near-square block so that the level
// grows both ways.
void screens_for(int entities, int& rooms, int& across) {
    rooms = std::max(1, (entities + per_screen - 1) / per_screen);
    across = static_cast<int>(std::ceil(std::sqrt(double(rooms))));
}

void run_frames(benchmark::State& state, level& l, std::size_t entities) {
    l.set_off();
    for (int i = 0; i < 60; ++i) l.frame();  // past the first frame's grid builds
    for (auto _ : state) l.frame();
    if (l.w->entities().size() != entities) state.SkipWithError("entities were lost on the way");
    state.counters["entities"] = double(entities);
    state.counters["meetings/frame"] = benchmark::Counter(double(l.g->meetings) / double(l.w->frame() + 1));
}

// Two thirds terrain, one third movers in two kinds.
void bm_frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int rooms = 0, across = 0;
    screens_for(n, rooms, across);
    const int movers = n / 3;
    level l(n - movers, movers, rooms, across);
    run_frames(state, l, std::size_t(n));
}
BENCHMARK(bm_frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A level's worth: one screen, about 400 blocks of terrain and 30 movers.
void bm_level(benchmark::State& state) {
    level l(400, 30, 1, 1);
    run_frames(state, l, 430);
}
BENCHMARK(bm_level)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
