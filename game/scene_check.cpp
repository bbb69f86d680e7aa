/*
 * Judges loaded scenes by what stands in them, before anything runs. check_scene joins the level
 * needs, which apply to numbered rooms, with the placement rules, and check_shipped_scenes runs
 * that over the .tmj files of two folders. Problems travel as lines of text, so one pass can
 * report several about the same scene, and an empty list means it passed. The box functions of
 * placement_view work out where an entity would collide from its sprite, position and scale.
 */
#include "game/scene_check.hpp"

#include <algorithm>
#include <charconv>

#include "runtime/tiled.hpp"

namespace zv {

namespace {

// room1 ... room46
int level_of(const std::string& name) {
    // The rest of the name must be a number right to its end: room12 gives 12, while room_inicio
    // and room12b give 0, which check_level takes as not a level.
    if (!name.starts_with("room")) return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 4, name.data() + name.size(), n);
    return ec == std::errc{} && end == name.data() + name.size() ? n : 0;
}

}  // namespace

std::optional<rt::box> placement_view::box_of(const rt::placed_entity& p) const { return box_at(p, p.x, p.y); }

std::optional<rt::box> placement_view::box_at(const rt::placed_entity& p, double x, double y) const {
    // A sprite named in the placement's own properties wins; the kind's sprite is the fallback,
    // also when that name finds nothing.
    const rt::sprite_info* s = nullptr;
    if (auto it = p.properties.find("sprite"); it != p.properties.end())
        if (const auto* name = std::get_if<std::string>(&it->second)) s = sprites.find(*name);
    if (!s)
        if (const rt::kind_info* k = kinds.find(p.kind); k && !k->sprite_name.empty()) s = sprites.find(k->sprite_name);
    if (!s) return std::nullopt;
    // With x 100, origin 16, box edges 0 and 32 and xscale -1, l is 116 and r is 84; the swaps
    // below put such a mirrored box back in order.
    double l = x + (s->bbox.left - s->origin_x) * p.xscale, r = x + (s->bbox.right - s->origin_x) * p.xscale;
    double t = y + (s->bbox.top - s->origin_y) * p.yscale, b = y + (s->bbox.bottom - s->origin_y) * p.yscale;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return rt::box{l, t, r, b};
}

bool placement_view::any_overlaps(const std::string& kind, const rt::box& b) const {
    const rt::kind_info* want = kinds.find(kind);
    if (!want) return false;
    for (const rt::placed_entity& p : scene.entities) {
        const rt::kind_info* k = kinds.find(p.kind);
        if (!k || !k->is(*want)) continue;
        if (auto pb = box_of(p); pb && pb->overlaps(b)) return true;
    }
    return false;
}

std::vector<std::string> check_placements(const placement_view& v) {
    std::vector<std::string> problems;
    check_enemy_placements(v, problems);
    check_device_placements(v, problems);
    return problems;
}

std::vector<std::string> check_scene(const placement_view& v) {
    auto problems = check_level(v.scene);
    auto more = check_placements(v);
    problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

std::vector<std::string> check_level(const rt::scene_data& s) {
    std::vector<std::string> problems;
    int level = level_of(s.name);
    if (level == 0) return problems;
    const std::string f = s.file.string();
    // Compares kind names exactly, so a child kind does not count here, unlike in any_overlaps.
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
        // A folder that cannot be opened sets ec and lists nothing, instead of throwing.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(data / folder, ec))
            if (entry.path().extension() == ".tmj") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    int bad = 0;
    for (const auto& file : files) {
        try {
            rt::scene_data s = rt::load_tiled_scene(file, kinds, sprites);
            auto problems = check_scene({s, kinds, sprites});
            for (const auto& p : problems) err << p << '\n';
            // Adds one for the file, however many problems it has.
            bad += !problems.empty();
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            ++bad;
        }
    }
    out << files.size() << " scenes checked, " << bad << " with problems\n";
    // Finding no files at all is a failure too, so a wrong data path does not pass.
    return bad == 0 && !files.empty();
}

}  // namespace zv
