// How long one busy frame takes to draw with SDL's software renderer, which is what the game
// uses wherever OpenGL is only a software rasterizer: a full level of tiles, 200 sprites, text,
// every particle effect and a lightning bolt with its glow. Runs without a display.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "runtime/effects.hpp"
#include "runtime/sdl/png_file.hpp"
#include "runtime/sdl/platform.hpp"

namespace {

namespace fs = std::filesystem;

// Twenty-nine columns of 32 make 928 pixels, just over the 910 of spr_back, and sixteen rows make
// exactly its 512, so the tiles leave no gap at the right edge.
constexpr int tile = 32, tiles_across = 29, tiles_down = 16;
constexpr int sprite_count = 200;

// A data folder of made-up pictures, so the figures do not move whenever the art changes.
class bench_data final {
public:
    // The random suffix gives each object a folder of its own, so one run's destructor does not
    // delete the pictures another is still using.
    bench_data() : dir_(fs::temp_directory_path() / ("zarvio_draw_bench_" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_ / "sprites");
        fs::create_directories(dir_ / "fonts");
        // Eight opaque wall tiles, four a row.
        sheet("spr_tiles", tile, tile, 8, 4, [](int f, int x, int y) {
            // The brightest value is 60 + 7 * 20 + 30 = 230, so the cast to Uint8 does not wrap.
            Uint8 v = Uint8(60 + f * 20 + ((x / 8 + y / 8) % 2) * 30);
            return SDL_Color{v, Uint8(v / 2), 40, 255};
        });
        // A round walker of four frames with a transparent surround.
        sheet("spr_walker", tile, tile, 4, 0, [](int f, int x, int y) {
            // The disc sinks one pixel per frame. In frame 3 its lowest row is 16 + 3 + 12 = 31,
            // still inside the 32-pixel cell, so it does not spill into a neighbour.
            int dx = x - 16, dy = y - 16 - f;
            return dx * dx + dy * dy < 150 ? SDL_Color{Uint8(200 + f * 10), 90, Uint8(x * 6), 255} : SDL_Color{0, 0, 0, 0};
        }, 16, 16);
        sheet("spr_back", 910, 512, 1, 0, [](int, int x, int y) {
            return SDL_Color{Uint8(20 + x / 32), Uint8(30 + y / 8), 90, 255};
        });
        font();
    }
    // Passing an error_code makes a failed removal go unreported instead of throwing out of the
    // destructor.
    ~bench_data() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A copy would name the same folder, and the first of the two destroyed would delete it under
    // the other.
    bench_data(const bench_data&) = delete;
    bench_data& operator=(const bench_data&) = delete;

    const fs::path& dir() const { return dir_; }
    const rt::sprite_bank& sprites() const { return bank_; }

private:
    // Calls paint(f, x, y) for each pixel of each frame, writes the sheet to disk and registers it
    // in the bank. Zero columns puts all frames in one row; otherwise rows are rounded up, so 8
    // frames at 4 a row give (8 + 3) / 4 = 2.
    template <class F>
    void sheet(const std::string& name, int w, int h, int frames, int columns, F paint, double ox = 0, double oy = 0) {
        int cols = columns > 0 ? columns : frames, rows = (frames + cols - 1) / cols;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w * cols, h * rows, 32, SDL_PIXELFORMAT_RGBA32);
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    SDL_Color c = paint(f, x, y);
                    // Frame 5 of a sheet with four columns lands in row 1, column 1, so its first
                    // pixel is at x 32, y 32. The pitch is used for the row step because SDL may
                    // pad rows.
                    auto* px = static_cast<Uint8*>(s->pixels) + (f / cols * h + y) * s->pitch + (f % cols * w + x) * 4;
                    // RGBA32 names a byte order, not a packed integer, so writing the four bytes
                    // in turn is right on any endianness.
                    px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
                }
        save(s, dir_ / "sprites" / (name + ".png"));
        rt::sprite_info info;
        info.name = name;
        info.image = name + ".png";
        info.frame_width = w;
        info.frame_height = h;
        info.frames = frames;
        info.columns = columns;
        info.origin_x = ox;
        info.origin_y = oy;
        bank_.add(info);
    }
    void font() {
        // One 8-pixel cell for each of the 95 characters from 32 to 126.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 95 * 8, 10, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0);
        nlohmann::json glyphs = nlohmann::json::object();
        for (char c = 32; c <= 126; ++c) {
            // Widths run from 3 to 6, leaving at least two clear pixels in the cell: 'A' is 65, so
            // x = 264 and w = 4. Each glyph is a filled box, the space included.
            int x = (c - 32) * 8, w = 3 + c % 4;
            SDL_Rect r{x, 1, w, 8};
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 255, 255, 255, 255));
            glyphs[std::string(1, c)] = {x, 0, w, 10, 0, 0, w + 1};
        }
        save(s, dir_ / "fonts" / "font1.png");
        std::FILE* f = std::fopen((dir_ / "fonts" / "font1.json").string().c_str(), "w");
        auto text = nlohmann::json{{"image", "font1.png"}, {"line_height", 12}, {"glyphs", glyphs}}.dump();
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // Both kinds of surface here are RGBA32 already.
    static void save(SDL_Surface* s, const fs::path& file) {
        rt::sdl::surface_ptr owned(s);
        rt::sdl::save_png_rgba(file, s->pixels, s->w, s->h, s->pitch);
    }

    fs::path dir_;
    rt::sprite_bank bank_;
};

struct walker {
    double x, y;
    int frame;
    double xscale, angle, alpha;
};

// Every effect in every size on both layers, started at different times so that at any moment
// some are young and some are fading.
void keep_effects_going(rt::effects& fx, long frame) {
    using rt::effect_type, rt::effect_size, rt::effect_layer;
    const effect_type types[] = {effect_type::smoke, effect_type::explosion, effect_type::firework};
    const effect_size sizes[] = {effect_size::small, effect_size::medium, effect_size::large};
    int slot = static_cast<int>(frame % 18);
    if (frame % 3 != 0) return;
    auto t = types[slot % 3];
    auto s = sizes[(slot / 3) % 3];
    auto l = slot % 2 ? effect_layer::above : effect_layer::below;
    fx.spawn(t, s, 80 + (slot * 47) % 750, 80 + (slot * 83) % 350, rt::color{255, 128, 0}, l);
}

// Call order is paint order: tiles, lower effects, walkers, bolt, upper effects, then text on top.
void draw_busy_frame(rt::canvas& cv, const rt::sprite_bank& bank, const std::vector<walker>& walkers,
                     const rt::effects& fx, long frame) {
    const auto& tiles = bank.get("spr_tiles");
    const auto& walker_sprite = bank.get("spr_walker");
    cv.clear({10, 10, 30});
    // The picture number steps through all eight tiles along a row: row 1 starts 3, 2, 1, 0, 7.
    for (int ty = 0; ty < tiles_down; ++ty)
        for (int tx = 0; tx < tiles_across; ++tx)
            cv.sprite(tiles, (tx * 7 + ty * 3) % 8, tx * tile, ty * tile, 1, 1, 0, 1, rt::white);
    fx.draw(cv, rt::effect_layer::below);
    // The image number is not wrapped to the four frames here: a walker starting at 3 asks for 3 +
    // 60 / 6 = 13 on frame 60.
    for (const auto& w : walkers)
        cv.sprite(walker_sprite, w.frame + static_cast<int>(frame / 6), w.x, w.y, w.xscale, 1, w.angle, w.alpha,
                  rt::white);
    // A lightning bolt between teleporters: a jagged strip 100 pixels long and six glows on it.
    std::vector<rt::vertex> bolt;
    for (int i = 0; i <= 10; ++i) {
        // The offset is one of -10, -5, 0, 5 or 10 and repeats every five frames; on frame 0 the
        // first point is at 240 and the second at 250.
        double x = 400 + i * 10, y = 250 + ((i * 7 + frame) % 5 - 2) * 5.0;
        bolt.push_back({x, y - 3, {170, 210, 255}, 0.9});
        bolt.push_back({x, y + 3, {170, 210, 255}, 0.9});
    }
    cv.set_blend(rt::blend_mode::add);
    cv.triangle_strip(bolt);
    for (int i = 0; i < 6; ++i) cv.circle(400 + i * 20, 250, 12, {120, 160, 255}, rt::black, 0.6);
    // Without this the text below would be drawn with additive blending too.
    cv.set_blend(rt::blend_mode::normal);
    fx.draw(cv, rt::effect_layer::above);
    cv.text(10, 10, "SCORE 0012345", rt::white, 1, rt::halign::left);
    cv.text(455, 10, "LEVEL 12#THE CAVES", {255, 220, 120}, 1, rt::halign::center);
    cv.text(900, 10, "LIVES 3", rt::white, 0.8, rt::halign::right);
    cv.text(455, 480, "Press any key to go on", {200, 200, 255}, 1, rt::halign::center);
}

void busy_frame(benchmark::State& state, bool headless) {
    // Declared before the platform, which is given its folder and sprite bank, and so destroyed
    // after it.
    bench_data data;
    rt::sdl::platform_options o;
    o.headless = headless;
    o.data_dir = data.dir();
    rt::sdl::platform p(o, data.sprites());
    std::vector<walker> walkers;
    std::mt19937 rng(7);  // only places the sprites; any sequence will do
    // Of the 200 walkers 50 are mirrored, 25 turned and 40 half transparent, and some combine
    // these: number 40 is all three. Braces evaluate left to right, so the random draws keep their
    // order.
    for (int i = 0; i < sprite_count; ++i)
        walkers.push_back({double(rng() % 880), double(rng() % 490), int(rng() % 4), i % 4 == 0 ? -1.0 : 1.0,
                           i % 8 == 0 ? double(rng() % 360) : 0.0, i % 5 == 0 ? 0.5 : 1.0});
    rt::effects fx(3);
    long frame = 0;
    // The counter is not reset afterwards, so the timed loop carries on from frame 60.
    for (int i = 0; i < 60; ++i) keep_effects_going(fx, frame++), fx.advance();  // a full set alive
    // The timed part includes starting and advancing the effects, not only drawing them.
    for (auto _ : state) {
        draw_busy_frame(p.begin_frame(), data.sprites(), walkers, fx, frame);
        p.end_frame();
        keep_effects_going(fx, frame++);
        fx.advance();
    }
    // This is the count left after the last frame, not an average.
    state.counters["particles"] = static_cast<double>(fx.size());
}

// The light counterpart of busy_frame: one large background, six walkers and a line of text, with
// no effects or blending changes.
void idle_frame(benchmark::State& state) {
    bench_data data;
    rt::sdl::platform_options o;
    o.data_dir = data.dir();
    rt::sdl::platform p(o, data.sprites());
    const auto& back = data.sprites().get("spr_back");
    const auto& guy = data.sprites().get("spr_walker");
    long frame = 0;
    for (auto _ : state) {
        auto& cv = p.begin_frame();
        cv.clear(rt::black);
        cv.sprite(back, 0, 0, 0, 1, 1, 0, 1, rt::white);
        // Neighbours bob one radian apart, 20 pixels either way, with a cycle of about 63 frames;
        // odd ones are mirrored.
        for (int i = 0; i < 6; ++i)
            cv.sprite(guy, int(frame / 8), 100 + i * 120, 300 + 20 * std::sin((frame + i * 10) * 0.1), i % 2 ? -1 : 1,
                      1, 0, 1, rt::white);
        cv.text(455, 40, "PRESS START", rt::white, 1, rt::halign::center);
        p.end_frame();
        ++frame;
    }
}

BENCHMARK_CAPTURE(busy_frame, headless, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busy_frame, window, false)->Unit(benchmark::kMillisecond);
BENCHMARK(idle_frame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // No display needed: SDL's dummy video driver and software renderer, and no sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 keeps a value already in the environment, so another driver can be chosen from
    // the shell. The settings must come before the benchmarks run, as those construct the
    // platform.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so anything left stops the program
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
