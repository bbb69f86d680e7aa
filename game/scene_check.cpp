#include "game/scene_check.hpp"

#include <algorithm>
#include <charconv>

#include "runtime/tiled.hpp"

namespace zv {

namespace {

// room1 ... room46
int level_of(const std::string& name) {
    if (!name.starts_with("room")) return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 4, name.data() + name.size(), n);
    return ec == std::errc{} && end == name.data() + name.size() ? n : 0;
}

}  // namespace

std::vector<std::string> check_scene(const rt::scene_data& s) {
    std::vector<std::string> problems;
    int level = level_of(s.name);
    if (level == 0) return problems;
    const std::string f = s.file.string();
    auto count = [&](const char* kind) {
        return std::count_if(s.entities.begin(), s.entities.end(), [&](const rt::placed_entity& p) { return p.kind == kind; });
    };
    auto exactly_one = [&](const char* kind) {
        auto n = count(kind);
        if (n != 1)
            problems.push_back(f + ": a level needs exactly one " + kind + ", this one has " + std::to_string(n));
    };
    exactly_one("heroe");
    exactly_one("init_level");
    if (count("moneda1") == 0) problems.push_back(f + ": a level needs at least one moneda1 (coin)");
    if (level == 46 && count("oni") == 0) problems.push_back(f + ": the last level needs its goal, an oni");
    return problems;
}

bool check_shipped_scenes(const std::filesystem::path& data, const rt::kind_registry& kinds,
                          const rt::sprite_bank& sprites, std::ostream& out, std::ostream& err) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"scenes", "levels"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(data / folder, ec))
            if (entry.path().extension() == ".tmj") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    int bad = 0;
    for (const auto& file : files) {
        try {
            auto problems = check_scene(rt::load_tiled_scene(file, kinds, sprites));
            for (const auto& p : problems) err << p << '\n';
            bad += !problems.empty();
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            ++bad;
        }
    }
    out << files.size() << " scenes checked, " << bad << " with problems\n";
    return bad == 0 && !files.empty();
}

}  // namespace zv
