/*
 * Builds a game world from data files and a temporary progress folder, then plays it one frame at
 * a time from key events. A pad is turned into the key changes that separate it from the keys
 * already held, and those events drive the same frame steps as events handed in directly. The
 * constructor runs the start-up frame itself, so a session that names a level is already in it
 * when construction ends. Queries read the live world, so their answers change with each frame or
 * restore.
 */
#include "tools/route/session.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/registry.hpp"
#include "game/scene_check.hpp"
#include "runtime/tiled.hpp"

namespace route {

// Appends only changes, releases before presses. With right held and a pad of dir -1 with jump, it
// gives right up, left down, up down. A jump in two successive frames gives up up, then up down,
// so the second is a new press.
void key_events(const rt::input& in, const pad& p, std::vector<rt::input_event>& out) {
    using type = rt::input_event::type;
    auto ev = [&](type t, rt::key k) { out.push_back({.what = t, .k = k}); };
    // Jump is a press: it goes up in the frame after it went down.
    if (in.key_held(rt::key::up)) ev(type::key_up, rt::key::up);
    if (p.dir != 1 && in.key_held(rt::key::right)) ev(type::key_up, rt::key::right);
    if (p.dir != -1 && in.key_held(rt::key::left)) ev(type::key_up, rt::key::left);
    if (p.dir == 1 && !in.key_held(rt::key::right)) ev(type::key_down, rt::key::right);
    if (p.dir == -1 && !in.key_held(rt::key::left)) ev(type::key_down, rt::key::left);
    if (p.jump) ev(type::key_down, rt::key::up);
}

namespace {

std::filesystem::path make_save_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvio-route-XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself, so pattern holds the real folder name when
    // it is returned.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the progress file");
    return pattern;
}

// The level a scene name stands for: room5 is 5.
int level_of(const std::string& scene) {
    // A bare "room" is turned away here, since it would leave stoi an empty string. A name such as
    // room_inicio falls to 1 in the loop below.
    if (scene.rfind("room", 0) != 0 || scene.size() == 4) return 1;
    for (std::size_t i = 4; i < scene.size(); ++i)
        if (scene[i] < '0' || scene[i] > '9') return 1;
    return std::stoi(scene.substr(4));
}

}  // namespace

session::session(const session_options& o) : save_dir_(make_save_dir()) {
    try {
        sprites_ = rt::sprite_bank::load(o.data / "sprites" / "sprites.json");
        cfg_ = zv::settings::load(o.data / "settings.json");
        zv::register_kinds(kinds_);
        kinds_.seal();
        w_ = std::make_unique<rt::world>(kinds_, sprites_, sound_);
        // Scenes as the harness reads them: a shipped scene is checked before it is played.
        w_->set_scene_loader([data = o.data, this](std::string_view name) -> std::optional<rt::scene_data> {
            // The order matters: a name present in both folders is taken from scenes.
            for (const char* folder : {"scenes", "levels"}) {
                auto file = data / folder / (std::string(name) + ".tmj");
                if (!std::filesystem::exists(file)) continue;
                rt::scene_data s = rt::load_tiled_scene(file, kinds_, sprites_);
                auto problems = zv::check_scene({s, kinds_, sprites_});
                if (!problems.empty()) throw rt::scene_error(problems.front());
                return s;
            }
            return std::nullopt;
        });
        if (o.first_launch) {
            // No progress file and no scene of our own: start-up goes where a first launch goes.
        } else if (o.scene_file) {
            rt::scene_data s = rt::load_tiled_scene(*o.scene_file, kinds_, sprites_);
            if (auto problems = zv::check_placements({s, kinds_, sprites_}); !problems.empty())
                throw std::runtime_error(problems.front());
            // The name is copied before the scene is moved into the world.
            level_ = s.name;
            w_->add_scene(std::move(s));
        } else {
            level_ = o.scene;
            if (!w_->find_scene(level_)) throw std::runtime_error("no scene named " + level_);
        }
        if (!o.first_launch) {
            int nivel = o.nivel > 0 ? o.nivel : level_of(level_);
            // The temporary stream closes at the end of this statement, so the file is written out
            // before the game is constructed.
            std::ofstream(save_dir_ / "robots.ini") << "[dummy]\nnivel = " << nivel << "\nscore = 0\n";
            launch_.first_scene = level_;
        }

        launch_.save_dir = save_dir_;
        launch_.seed = o.seed;
        g_ = std::make_unique<zv::game>(*w_, cfg_, launch_, rt::all_of(svc_));
        w_->set_game(*g_);
        zv::register_scene_code(*w_);
        std::ifstream order(o.data / "scenes" / "order.json");
        if (!order) throw std::runtime_error("cannot open " + (o.data / "scenes" / "order.json").string());
        w_->set_scene_order(nlohmann::json::parse(order).at("order").get<std::vector<std::string>>());
        w_->set_drawing(false);
        w_->trace_entities(false);
        // Where the harness folds its digest: after the simulation, before the switch.
        if (o.digest) w_->set_frame_observer([this] { digest_.fold(*g_); });
        w_->start("room_inicio");
        frame({});  // start-up; the level (or a first launch's first screen) is built at the end of this frame
        if (!o.first_launch && !in_level()) throw std::runtime_error("start-up did not open " + level_);
        // Comes after the start-up frame because it changes the hero and coins that exist at that
        // moment; entities made later are not touched.
        if (o.clumsy) make_clumsy();
        saver_ = std::make_unique<zv::game_saver>(*g_);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the folder is removed here. The
        // error code keeps a failed removal from replacing the original exception.
        std::error_code ec;
        std::filesystem::remove_all(save_dir_, ec);
        throw;
    }
}

session::~session() {
    std::error_code ec;
    std::filesystem::remove_all(save_dir_, ec);
}

void session::make_clumsy() {
    if (zv::heroe* h = w_->first<zv::heroe>()) {
        h->moves.jump_speed = clumsy_numbers::jump_speed;
        h->moves.wall_reach = clumsy_numbers::wall_reach;
        h->moves.foot_inset = clumsy_numbers::foot_inset;
    }
    w_->each(*g_->k.moneda1, [](rt::entity& c) {
        // Multiplies the present scale, so this must run once per coin: a second pass would take
        // 18 pixels to 8 and then to about 3.6.
        c.image_xscale *= clumsy_numbers::coin_scale;
        c.image_yscale *= clumsy_numbers::coin_scale;
    });
}

void session::frame(const pad& p) {
    events_.clear();
    // Reads the keys still held from the previous frame, so it has to run before play applies the
    // new events.
    key_events(w_->in(), p, events_);
    play();
}

void session::frame_events(const std::vector<rt::input_event>& events) {
    events_ = events;
    play();
}

// The frame of events_, as the harness runs a frame of its script.
void session::play() {
    rt::input& in = w_->in();
    in.begin_frame();
    for (const rt::input_event& e : events_) in.apply(e);
    in.end_events();
    w_->simulate();
    w_->end_frame();
}

bool session::dead() const { return g_->v.estado == g_->v.muriendo || g_->v.estado == g_->v.ready; }

std::size_t session::coins_left() const { return w_->count(*g_->k.moneda1); }

const zv::heroe* session::hero() const { return w_->first<zv::heroe>(); }

}  // namespace route
