#include "main/harness.hpp"

#include <SDL.h>

#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "game/registry.hpp"
#include "game/scene_check.hpp"
#include "game/state_digest.hpp"
#include "main/services.hpp"
#include "runtime/input_script.hpp"
#include "runtime/sdl/platform.hpp"
#include "runtime/tiled.hpp"

namespace zv {

namespace {

struct fatal final : std::runtime_error {
    using std::runtime_error::runtime_error;
};

platform_kind platform_of(const std::string& name) {
    if (name == "android") return platform_kind::android;
    if (name == "ios") return platform_kind::ios;
    return platform_kind::other;
}

std::filesystem::path pref_path() {
    char* p = SDL_GetPrefPath("zarvio", "zarvio");
    if (!p) throw fatal("no per-user data folder (neither XDG_DATA_HOME nor HOME is set); use --save-dir DIR");
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
}

nlohmann::json entity_json(const rt::entity& e) {
    nlohmann::json vars = nlohmann::json::object();
    e.vars(vars);
    return {{"id", e.id()}, {"kind", e.kind().name}, {"x", e.x}, {"y", e.y}, {"xprevious", e.xprevious},
            {"yprevious", e.yprevious}, {"sprite", e.sprite ? e.sprite->name : ""}, {"image_index", e.image_index},
            {"image_speed", e.image_speed}, {"image_xscale", e.image_xscale}, {"image_yscale", e.image_yscale},
            {"image_angle", e.image_angle}, {"image_alpha", e.image_alpha}, {"depth", e.depth},
            {"visible", e.visible}, {"hspeed", e.hspeed}, {"vspeed", e.vspeed}, {"gravity", e.gravity},
            {"friction", e.friction}, {"speed", e.speed()}, {"direction", e.direction()},
            {"timers", {e.timer(0), e.timer(1), e.timer(2)}}, {"vars", vars}};
}

void write_dump(const std::filesystem::path& file, const game& g) {
    nlohmann::json entities = nlohmann::json::array();
    for (const auto& e : g.w.entities())
        if (e->alive()) entities.push_back(entity_json(*e));
    nlohmann::json out{{"frame", g.w.frame()}, {"scene", g.w.scene_name()}, {"globals", globals_json(g)},
                       {"score", g.v.score}, {"entities", entities}};
    std::ofstream f(file, std::ios::trunc);
    if (!f) throw fatal("cannot write the dump file " + file.string());
    f << out.dump(1) << '\n';
}

// Scenes are read when first needed: start-up must not wait for 50 maps.
std::function<std::optional<rt::scene_data>(std::string_view)> scene_loader(const std::filesystem::path& data,
                                                                            const rt::kind_registry& kinds,
                                                                            const rt::sprite_bank& sprites) {
    return [=, &kinds, &sprites](std::string_view name) -> std::optional<rt::scene_data> {
        for (const char* folder : {"scenes", "levels"}) {
            auto file = data / folder / (std::string(name) + ".tmj");
            if (!std::filesystem::exists(file)) continue;
            // A broken scene is refused before it is played, with what is wrong and where.
            rt::scene_data s = rt::load_tiled_scene(file, kinds, sprites);
            auto problems = check_scene({s, kinds, sprites});
            if (!problems.empty()) throw rt::scene_error(problems.front());
            return s;
        }
        return std::nullopt;
    };
}

std::vector<std::string> read_scene_order(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw fatal("cannot open the scene order " + file.string());
    try {
        return nlohmann::json::parse(in).at("order").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        throw fatal("scene order " + file.string() + ": " + e.what());
    }
}

int run_checked(const run_options& o) {
    const std::filesystem::path& data = o.data_dir;
    rt::sprite_bank sprites = rt::sprite_bank::load(data / "sprites" / "sprites.json");
    settings cfg = settings::load(data / "settings.json");
    rt::kind_registry kinds;
    register_kinds(kinds);
    kinds.seal();

    if (o.check_scenes) return check_shipped_scenes(data, kinds, sprites, std::cout, std::cerr) ? 0 : 1;

    launch l;
    l.platform = platform_of(o.platform);
    l.save_dir = o.save_dir ? *o.save_dir : pref_path();
    l.seed = o.seed ? *o.seed : std::random_device{}();
    std::error_code ec;
    std::filesystem::create_directories(l.save_dir, ec);

    std::vector<rt::script_event> script;
    if (o.input) script = rt::parse_input_script(*o.input, service_commands());
    std::unique_ptr<rt::input_recorder> recorder;
    if (o.record) recorder = std::make_unique<rt::input_recorder>(*o.record);

    // A window, or off screen when a headless run wants pictures.
    std::unique_ptr<rt::sdl::platform> screen;
    bool want_pictures = !o.screenshots.empty();
    if (!o.headless || want_pictures) {
        rt::sdl::platform_options po;
        po.headless = o.headless;
        po.data_dir = data;
        screen = std::make_unique<rt::sdl::platform>(po, sprites);
    }
    rt::headless_sound quiet;
    rt::sound_device& sound = (screen && !o.headless) ? screen->sound() : static_cast<rt::sound_device&>(quiet);

    rt::world w(kinds, sprites, sound);
    if (o.trace) w.tr().open(o.trace->string());
    w.set_scene_loader(scene_loader(data, kinds, sprites));
    if (o.scene_file) {
        rt::scene_data s = rt::load_tiled_scene(*o.scene_file, kinds, sprites);
        // A map being made (or a test's fixture) may lack what a shipped level needs: say so, play
        // on. What is placed where it cannot work is refused in every scene.
        for (const auto& p : check_level(s)) std::cerr << "zarvio: warning: " << p << '\n';
        if (auto problems = check_placements({s, kinds, sprites}); !problems.empty()) throw fatal(problems.front());
        l.first_scene = s.name;
        w.add_scene(std::move(s));
    } else if (o.scene) {
        if (!w.find_scene(*o.scene)) throw fatal("no scene named " + *o.scene);
        l.first_scene = *o.scene;
    }
    desktop_services svc({.headless = o.headless, .save_dir = l.save_dir, .achievement_ids = cfg.achievement_ids,
                          .trace = &w.tr()});
    game g(w, cfg, l, svc.services());
    w.set_game(g);
    register_scene_code(w);
    w.set_scene_order(read_scene_order(data / "scenes" / "order.json"));
    w.set_drawing(screen != nullptr);
    w.start("room_inicio");

    std::vector<const rt::kind_info*> watched;
    for (const auto& name : o.watch) {
        const rt::kind_info* k = kinds.find(name);
        if (!k) throw fatal("--watch names an unknown kind " + name);
        watched.push_back(k);
    }
    state_digest digest;
    if (!watched.empty() || o.digest)
        w.set_frame_observer([&] {
            for (const rt::kind_info* k : watched)
                w.each(*k, [&](const rt::entity& e) { w.tr().event("watch", entity_json(e)); });
            if (o.digest) digest.fold(g);
        });
    std::map<std::int64_t, std::vector<std::filesystem::path>> shots;
    for (const auto& s : o.screenshots) shots[s.frame].push_back(s.path);
    std::size_t next_event = 0;
    auto apply = [&](const rt::input_event& e) {
        if (recorder) recorder->record(w.frame() + 1, e);
        w.in().apply(e);
    };
    // Events that arrive while no frame runs (the window is paused) wait for the next frame.
    std::vector<rt::input_event> waiting;
    auto hold = [&](const rt::input_event& e) { waiting.push_back(e); };

    // One frame: its input and its simulation; drawn when asked, then its switch carried out.
    // False once the run is over.
    auto draw = [&](const std::vector<std::filesystem::path>* paths) {
        rt::canvas& cv = screen->begin_frame();
        w.draw(cv);
        svc.draw_overlay(cv);
        if (!paths) {
            screen->end_frame();
            return;
        }
        for (std::size_t i = 0; i < paths->size(); ++i) {
            if (i > 0) {
                rt::canvas& again = screen->begin_frame();
                w.draw(again);
                svc.draw_overlay(again);
            }
            screen->end_frame(&(*paths)[i]);
        }
    };
    auto step = [&](bool show) {
        std::int64_t f = w.frame() + 1;
        w.in().begin_frame();
        for (const auto& e : waiting) apply(e);
        waiting.clear();
        if (screen) screen->poll(apply);
        while (next_event < script.size() && script[next_event].frame <= f) {
            const auto& ev = script[next_event++];
            if (ev.input) apply(*ev.input);
            else {
                if (recorder) recorder->record(f, ev.command);
                svc.command(ev.command);
            }
        }
        w.in().end_events();
        if (w.in().quit_requested() && !w.quitting()) {
            w.tr().event("service", {{"call", "quit"}});
            w.quit();
        }
        svc.tick(w.in());
        bool last = o.frames && f + 1 >= *o.frames;
        // Under an advert the game waits: no frame runs until it is closed.
        if (svc.blocking() && !w.quitting()) {
            w.idle_frame();
            if (screen && (show || shots.contains(w.frame())))
                draw(shots.contains(w.frame()) ? &shots.at(w.frame()) : nullptr);
            return !last;
        }
        w.simulate();
        auto shot = shots.find(w.frame());
        if (screen && (show || shot != shots.end())) draw(shot != shots.end() ? &shot->second : nullptr);
        w.end_frame();
        return !w.quitting() && !last;
    };

    bool going = !(o.frames && *o.frames == 0);
    if (o.headless) {
        while (going) going = step(false);
    } else {
        while (going) {
            int n = screen->due_steps();
            // Only the last frame of a catch-up burst reaches the screen.
            for (int i = 0; i < n && going; ++i) going = step(i + 1 == n);
            if (n == 0) screen->poll(hold);
        }
    }
    if (o.digest) w.tr().event("digest", {{"md5", digest.hex()}, {"frames", digest.frames()}});
    w.tr().flush();
    if (o.dump) write_dump(*o.dump, g);
    return 0;
}

}  // namespace

int run(const run_options& o) {
    try {
        return run_checked(o);
    } catch (const std::exception& e) {
        std::cerr << "zarvio: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace zv
