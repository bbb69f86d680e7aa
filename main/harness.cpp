/*
 * Turns the run options into one finished run of the game and an exit code. run_checked loads the
 * data, registers the kinds, chooses the screen and sound, builds the world, services and game
 * around them, and then hands control to frame_loop. Scenes reach the world through a loader that
 * reads and checks them on demand. What the run is asked to leave behind at its end, such as the
 * digest and the dump, is written after the loop. Failures on the way are thrown as exceptions and
 * become a message and exit code 1 in run.
 */
#include "main/harness.hpp"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "game/registry.hpp"
#include "game/scene_check.hpp"
#include "game/state_digest.hpp"
#include "main/frame_loop.hpp"
#include "main/save_folder.hpp"
#include "main/services.hpp"
#include "main/volume.hpp"
#include "runtime/input_script.hpp"
#include "runtime/sdl/platform.hpp"
#include "runtime/tiled.hpp"

namespace zv {

namespace {

struct fatal final : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Other names, misspelt ones included, fall to platform_kind::other without a message.
platform_kind platform_of(const std::string& name) {
    if (name == "android") return platform_kind::android;
    if (name == "ios") return platform_kind::ios;
    return platform_kind::other;
}

std::filesystem::path pref_path() {
    try {
        return user_save_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    } catch (const std::runtime_error& e) {
        throw fatal(e.what());
    }
}

nlohmann::json entity_json(const rt::entity& e) {
    // An object from the start, so that a kind which adds no variables shows an empty object and
    // not null.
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
    // The world's list can still hold entities that are no longer alive; the dump leaves them out.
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
    // The path is copied into the loader, but kinds and sprites are held by reference and must
    // live as long as the loader is in use.
    return [=, &kinds, &sprites](std::string_view name) -> std::optional<rt::scene_data> {
        // The scenes folder is searched before levels, so a name present in both comes from
        // scenes.
        for (const char* folder : {"scenes", "levels"}) {
            auto file = data / folder / (std::string(name) + ".tmj");
            if (!std::filesystem::exists(file)) continue;
            // A broken scene is refused before it is played, with what is wrong and where.
            rt::scene_data s = rt::load_tiled_scene(file, kinds, sprites);
            auto problems = check_scene({s, kinds, sprites});
            // The exception carries the first problem; check_shipped_scenes prints the full list.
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
        // A missing order key, a value of the wrong type and broken JSON all throw nlohmann
        // exceptions, so one handler can add the file name.
        return nlohmann::json::parse(in).at("order").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        throw fatal("scene order " + file.string() + ": " + e.what());
    }
}

// The order of the locals matters: later ones are built from earlier ones and are destroyed in
// reverse, so the world goes before the sound, kinds and sprites it was given.
int run_checked(const run_options& o) {
    const std::filesystem::path& data = o.data_dir;
    rt::sprite_bank sprites = rt::sprite_bank::load(data / "sprites" / "sprites.json");
    settings cfg = settings::load(data / "settings.json");
    rt::kind_registry kinds;
    register_kinds(kinds);
    kinds.seal();

    // Ends here, before a save folder is made or a window opened.
    if (o.check_scenes) return check_shipped_scenes(data, kinds, sprites, std::cout, std::cerr) ? 0 : 1;

    launch l;
    l.platform = platform_of(o.platform);
    l.save_dir = o.save_dir ? *o.save_dir : pref_path();
    // Without a fixed seed, each launch draws a new one.
    l.seed = o.seed ? *o.seed : std::random_device{}();
#ifdef NDEBUG
    l.verbose = o.verbose;
#else
    l.verbose = true;  // a developer's build talks
#endif
    std::error_code ec;
    // Without its folder the game still plays; its saves fail, each said on standard error.
    if (make_save_folder(l.save_dir, ec); ec)
        std::cerr << "zarvio: warning: cannot make the save folder " << l.save_dir.string() << " (" << ec.message()
                  << "); progress will not be saved\n";

    frame_plan plan;
    plan.frames = o.frames;
    if (o.input) plan.script = rt::parse_input_script(*o.input, service_commands());
    std::unique_ptr<rt::input_recorder> recorder;
    if (o.record) recorder = std::make_unique<rt::input_recorder>(*o.record);
    // The plan borrows the recorder; the unique_ptr in this function keeps it alive through the
    // loop.
    plan.recorder = recorder.get();
    // Several files may ask for the same frame; they gather under one key.
    for (const auto& s : o.screenshots) plan.screenshots[s.frame].push_back(s.path);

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
    // A headless run stays silent even when it has a screen for its screenshots.
    bool audible = screen && !o.headless && !o.mute;
    rt::sound_device& sound = audible ? screen->sound() : static_cast<rt::sound_device&>(quiet);

    rt::world w(kinds, sprites, sound);
    // Opened ahead of the volumes event below, so that the trace can take it.
    if (o.trace) w.tr().open(o.trace->string());
    sound_volumes volumes = load_volumes(l.save_dir, std::cerr);
    if (audible) screen->set_volumes(float(volumes.music), float(volumes.effects));
    w.tr().event("volumes", {{"music", volumes.music}, {"effects", volumes.effects}, {"mute", o.mute}});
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
                          .trace = &w.tr(), .paused_picture = sprites.find("spr_pausa")});
    game g(w, cfg, l, svc.services());
    w.set_game(g);
    register_scene_code(w);
    w.set_scene_order(read_scene_order(data / "scenes" / "order.json"));
    w.set_drawing(screen != nullptr);
    // Even with a scene chosen, the run enters by room_inicio; the choice travels in
    // l.first_scene.
    w.start("room_inicio");

    // The names are looked up once here, so an unknown one stops the run before the loop begins.
    std::vector<const rt::kind_info*> watched;
    for (const auto& name : o.watch) {
        const rt::kind_info* k = kinds.find(name);
        if (!k) throw fatal("--watch names an unknown kind " + name);
        watched.push_back(k);
    }
    state_digest digest;
    // With nothing to watch and no digest, no observer is set. The lambda refers to locals of this
    // function, which live until the loop has returned.
    if (!watched.empty() || o.digest)
        w.set_frame_observer([&] {
            for (const rt::kind_info* k : watched)
                w.each(*k, [&](const rt::entity& e) { w.tr().event("watch", entity_json(e)); });
            if (o.digest) digest.fold(g);
        });
    frame_loop(w, svc, screen.get(), std::move(plan)).run(o.headless);

    // The last saves reach the disk (and the trace) before the run's digest closes it.
    svc.finish();
    if (o.digest) w.tr().event("digest", {{"md5", digest.hex()}, {"frames", digest.frames()}});
    w.tr().flush();
    // Shows the state as the last frame left it, since no frame is simulated after the loop.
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
