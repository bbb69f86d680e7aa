#pragma once
// Scenario tests drive the game's own harness: a small fixture map, an input script, and the
// trace and dump that the run writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A fresh folder for one test's files.
inline fs::path temp_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps two runs of the same test (two builds tested at once) apart.
    fs::path d = fs::temp_directory_path() / "zarvio-tests" / (name + "." + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A level-sized map of rectangle and point objects.
class fixture_map {
public:
    // A rectangle the size of the kind's sprite frame, or stretched to fit (one object, a long wall).
    fixture_map& rect(const std::string& kind, double x, double y, double w, double h) {
        objects_.push_back({{"id", next_id_++}, {"name", ""}, {"type", kind}, {"x", x}, {"y", y}, {"width", w},
                            {"height", h}, {"rotation", 0}, {"visible", true}});
        return *this;
    }
    // An entity placed at its own position (its sprite's origin).
    fixture_map& at(const std::string& kind, double x, double y, json props = json::array()) {
        json o{{"id", next_id_++}, {"name", ""}, {"type", kind}, {"x", x}, {"y", y}, {"width", 0}, {"height", 0},
               {"rotation", 0}, {"visible", true}, {"point", true}};
        if (!props.empty()) o["properties"] = props;
        objects_.push_back(o);
        return *this;
    }
    fixture_map& wall(double x, double y, double w, double h) { return rect("solidos", x, y, w, h); }
    fixture_map& platform(double x, double y, double w) { return rect("jumpthru", x, y, w, 32); }
    // What every level holds: its set-up and the hero, standing with its feet at `floor_y`.
    fixture_map& level(double hero_x, double floor_y) {
        at("init_level", 0, 0);
        return at("heroe", hero_x, floor_y - 24);
    }
    fixture_map& coin(double x, double y) { return at("moneda1", x, y); }

    fs::path write(const fs::path& dir, const std::string& name) const {
        json map{{"type", "map"}, {"version", "1.8"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
                 {"infinite", false}, {"width", 29}, {"height", 16}, {"tilewidth", 32}, {"tileheight", 32},
                 {"nextlayerid", 2}, {"nextobjectid", next_id_}, {"tilesets", json::array()},
                 {"properties", {{{"name", "scene_width"}, {"type", "int"}, {"value", 910}},
                                 {{"name", "scene_height"}, {"type", "int"}, {"value", 512}}}},
                 {"layers", {{{"id", 1}, {"name", "entities"}, {"type", "objectgroup"}, {"objects", objects_}}}}};
        fs::path file = dir / (name + ".tmj");
        std::ofstream(file) << map.dump(1);
        return file;
    }

private:
    json objects_ = json::array();
    int next_id_ = 1;
};

struct result {
    int status = -1;
    std::vector<json> trace;
    json dump;
    std::string err;

    std::vector<json> events(const std::string& name) const {
        std::vector<json> out;
        for (const auto& e : trace)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // The watched entity of `kind` in every frame, by frame number.
    std::map<long long, json> watch(const std::string& kind) const {
        std::map<long long, json> out;
        for (const auto& e : trace)
            if (e["event"] == "watch" && e["kind"] == kind) out[e["frame"].get<long long>()] = e;
        return out;
    }
    const json* entity(const std::string& kind) const {
        for (const auto& e : dump["entities"])
            if (e["kind"] == kind) return &e;
        return nullptr;
    }
    long long first_frame(const std::string& event, const std::function<bool(const json&)>& match = nullptr) const {
        for (const auto& e : trace)
            if (e["event"] == event && (!match || match(e))) return e["frame"].get<long long>();
        return -1;
    }
};

// One run of the harness.
class run {
public:
    explicit run(fs::path dir) : dir_(std::move(dir)), save_(dir_ / "save") { fs::create_directories(save_); }
    run& scene_file(const fs::path& f) { return arg("--scene-file", f.string()); }
    run& scene(const std::string& s) { return arg("--scene", s); }
    run& frames(long long n) { return arg("--frames", std::to_string(n)); }
    run& seed(long long s) { return arg("--seed", std::to_string(s)); }
    run& platform(const std::string& p) { return arg("--platform", p); }
    // In a window of SDL's dummy video driver, paced in real time, rather than headless.
    run& windowed() {
        windowed_ = true;
        return *this;
    }
    run& watch(const std::string& kind) { return arg("--watch", kind); }
    // Developer trace lines on standard error as well.
    run& verbose() { return flag("--verbose"); }
    // An option that takes no value, such as --mute.
    run& flag(const std::string& name) {
        args_.push_back(name);
        return *this;
    }
    // The trace ends with a digest of every frame's state.
    run& digest() { return flag("--digest"); }
    run& record(const fs::path& file) { return arg("--record", file.string()); }
    run& screenshot(long long frame, const fs::path& file) {
        return arg("--screenshot", std::to_string(frame) + ":" + file.string());
    }
    // Input script lines: "FRAME VERB ARGS".
    run& input(const std::string& line) {
        script_ << line << '\n';
        return *this;
    }
    run& press(long long frame, const std::string& key) { return input(std::to_string(frame) + " key down " + key); }
    run& release(long long frame, const std::string& key) { return input(std::to_string(frame) + " key up " + key); }
    run& tap(long long frame, double x, double y, int id = 1) {
        input(std::to_string(frame) + " touch down " + std::to_string(id) + " " + num(x) + " " + num(y));
        return input(std::to_string(frame + 1) + " touch up " + std::to_string(id));
    }
    // The progress file as it stands before the run.
    run& progress(const std::string& ini_text) {
        std::ofstream(save_ / "robots.ini") << ini_text;
        return *this;
    }
    const fs::path& save_dir() const { return save_; }
    // Saves into another folder (two copies of the game on one folder).
    run& save_in(const fs::path& dir) {
        save_ = dir;
        fs::create_directories(save_);
        return *this;
    }
    // Shell words run before the game in its shell: variables, limits ("ulimit -f 64;").
    run& shell(const std::string& words) {
        shell_ = words;
        return *this;
    }

    result go() {
        fs::path trace = dir_ / "trace.jsonl", dump = dir_ / "dump.json", err = dir_ / "stderr.txt";
        fs::path script = dir_ / "input.txt";
        std::ofstream(script) << script_.str();
        std::string cmd = shell_ + (windowed_ ? " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " : " ");
        cmd += std::string(ZARVIO_BINARY) + (windowed_ ? "" : " --headless") + " --data " + ZARVIO_DATA_DIR + " --save-dir " +
                          save_.string() + " --trace " + trace.string() + " --dump " + dump.string() + " --input " +
                          script.string();
        if (!has_seed_) cmd += " --seed 7";
        for (const auto& a : args_) cmd += " '" + a + "'";
        cmd += " 2>" + err.string();
        result r;
        int rc = std::system(cmd.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        std::ifstream t(trace);
        for (std::string line; std::getline(t, line);)
            if (!line.empty()) r.trace.push_back(json::parse(line));
        std::ifstream d(dump);
        if (d.peek() != std::ifstream::traits_type::eof()) r.dump = json::parse(d);
        std::stringstream es;
        es << std::ifstream(err).rdbuf();
        r.err = es.str();
        return r;
    }

private:
    run& arg(const std::string& a, const std::string& v) {
        if (a == "--seed") has_seed_ = true;
        args_.push_back(a);
        args_.push_back(v);
        return *this;
    }
    static std::string num(double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }
    fs::path dir_, save_;
    std::string shell_;
    std::vector<std::string> args_;
    std::ostringstream script_;
    bool has_seed_ = false;
    bool windowed_ = false;
};

// The keys and values of the progress file.
inline std::map<std::string, std::string> read_progress(const fs::path& save_dir) {
    std::map<std::string, std::string> out;
    std::ifstream in(save_dir / "robots.ini");
    for (std::string line; std::getline(in, line);) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t\r"));
            s.erase(s.find_last_not_of(" \t\r") + 1);
            return s;
        };
        out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return out;
}

}  // namespace scenario
