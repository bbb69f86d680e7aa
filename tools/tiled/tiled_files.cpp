/*
 * Builds in memory the files the Tiled editor needs: a tileset, the object types, a project file
 * and a picture for each placeable kind with a sprite. make returns them as a map from path to
 * bytes and leaves writing or comparing to its caller. The tileset goes through one JSON writer
 * and the other two JSON files through a second, each with its own spacing, escapes and number
 * format. As the caller compares bytes, a change to either writer puts existing files out of date.
 */
#include "tools/tiled/tiled_files.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <SDL.h>

#include "runtime/sdl/png_file.hpp"

namespace tiled_files {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// ---- Tiled's own writer

void append_utf16_escape(std::string& out, unsigned unit) {
    // An escape is six characters and the closing zero, so unit must not go above 0xffff.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

// Leaves only printable ASCII as it is. The slash is escaped too, so "objects/a.png" is written as
// "objects\/a.png".
std::string tiled_quote(const std::string& s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"': out += "\\\""; ++i; continue;
        case '\\': out += "\\\\"; ++i; continue;
        case '/': out += "\\/"; ++i; continue;
        case '\b': out += "\\b"; ++i; continue;
        case '\f': out += "\\f"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        default: break;
        }
        if (c >= 0x20 && c <= 0x7e) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Anything else as UTF-16 code units, as Qt holds strings.
        unsigned cp = c;
        // The lead byte tells how many bytes follow. Control characters, and a continuation byte
        // with no lead, get 0 and are escaped by their own value.
        int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (more) cp = c & (0x3f >> more);
        // The bound stops at a sequence cut off by the end of the string; i may then pass the end,
        // which the outer loop's test allows for.
        for (int k = 1; k <= more && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        i += 1 + more;
        // Above 0xffff a character takes two units: U+1F600 less 0x10000 is 0xf600, which gives
        // d83d and de00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            append_utf16_escape(out, 0xd800 + (cp >> 10));
            append_utf16_escape(out, 0xdc00 + (cp & 0x3ff));
        } else {
            append_utf16_escape(out, cp);
        }
    }
    return out + "\"";
}

// Fifteen significant digits with no trailing zeros: 0.1 stays "0.1" and 1.0 becomes "1".
std::string g15(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

// depth rises with arrays as well as objects, so an object in a top-level array value sits at
// depth 2 and is indented by 8 spaces. Keys come out in alphabetical order, because nlohmann::json
// keeps its objects sorted.
void tiled_write(const json& v, int depth, std::string& out) {
    switch (v.type()) {
    case json::value_t::object: {
        const std::string indent(4 * depth, ' ');
        // The outermost brace shares its line with the first key; a nested object starts on a line
        // of its own.
        out += depth ? "\n" + indent + "{\n" : "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            if (!first) out += ",\n";
            first = false;
            out += indent + " " + tiled_quote(key) + ":";
            tiled_write(value, depth + 1, out);
        }
        out += "\n" + indent + "}";
        break;
    }
    case json::value_t::array: {
        out += "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            tiled_write(v[i], depth + 1, out);
        }
        out += "]";
        break;
    }
    case json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case json::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
    case json::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
    case json::value_t::number_float: out += g15(v.get<double>()); break;
    case json::value_t::string: out += tiled_quote(v.get<std::string>()); break;
    default: out += "null"; break;
    }
}

// ---- Qt's QJsonDocument::Indented

std::string qt_quote(const std::string& s) {
    // Unlike tiled_quote, this leaves slashes and bytes from 0x80 up alone. The cast to unsigned
    // matters: as a signed char such a byte would be below 0x20 and be escaped.
    std::string out = "\"";
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) append_utf16_escape(out, c);
            else out += ch;  // UTF-8 as it is
        }
    }
    return out + "\"";
}

std::string shortest(double d) {
    // Whole numbers print without a point or exponent, and the limit keeps the cast within long
    // long. Others take the fewest digits that read back as the same double, which fit well within
    // 32 characters.
    if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// The opening bracket goes straight after whatever the caller wrote, so only the inner lines and
// the closing bracket are padded here. An empty array still takes two lines, "[" and "]".
void qt_write(const json& v, int indent, std::string& out) {
    const std::string pad(4 * indent, ' '), inner(4 * (indent + 1), ' ');
    switch (v.type()) {
    case json::value_t::object: {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, value] : v.items()) {
            out += inner + qt_quote(key) + ": ";
            qt_write(value, indent + 1, out);
            out += ++i == v.size() ? "\n" : ",\n";
        }
        out += pad + "}";
        break;
    }
    case json::value_t::array: {
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += inner;
            qt_write(v[i], indent + 1, out);
            out += i + 1 == v.size() ? "\n" : ",\n";
        }
        out += pad + "]";
        break;
    }
    case json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case json::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
    case json::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
    case json::value_t::number_float: out += shortest(v.get<double>()); break;
    case json::value_t::string: out += qt_quote(v.get<std::string>()); break;
    default: out += "null"; break;
    }
}

// ---- pictures

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

rt::sdl::surface_ptr load(const fs::path& file) {
    std::string why;
    rt::sdl::surface_ptr s = rt::sdl::load_png(file, why);
    if (!s) throw std::runtime_error("cannot read " + file.string() + ": " + why);
    return s;
}

// The sprite's first frame as a PNG of its own.
std::string first_frame_png(const rt::sprite_info& s, const rt::sprite_bank& sprites) {
    rt::sdl::surface_ptr sheet = load(sprites.folder() / s.image);
    // RGBA32 has the bytes in the order red, green, blue, alpha on any machine, whatever format
    // the sheet was stored in. A failed conversion gives null, tested below.
    rt::sdl::surface_ptr rgba(SDL_ConvertSurfaceFormat(sheet.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w < s.frame_width || rgba->h < s.frame_height)
        throw std::runtime_error("sprite " + s.name + ": its sheet " + s.image + " holds no whole first frame");
    // The PNG is written to a path and read back, so it needs a temporary file; the random number
    // keeps two runs at once from sharing a name.
    fs::path tmp = fs::temp_directory_path() / ("zarvio_tiled_" + std::to_string(std::random_device{}()) + ".png");
    // The frame's own size with the whole sheet's pitch cuts out the top left rectangle and steps
    // over the rest of each row.
    rt::sdl::save_png_rgba(tmp, rgba->pixels, s.frame_width, s.frame_height, rgba->pitch);
    std::string bytes = read_bytes(tmp);
    fs::remove(tmp);
    return bytes;
}

// ---- what Tiled is told of each kind

const char* tiled_type(rt::value_type t) {
    // There is no default label, so a compiler can warn when a new value type has no case here.
    switch (t) {
    case rt::value_type::boolean: return "bool";
    case rt::value_type::number: return "float";
    case rt::value_type::whole: return "int";
    case rt::value_type::text:
    case rt::value_type::sprite: return "string";
    }
    return "string";
}

// What an entity of the kind starts with, as far as the registry says; a creation handler may
// set its own, and a placement value then overrides that.
json builtin_default(const rt::kind_info& k, const rt::sprite_bank& sprites, const std::string& name) {
    // A sprite name the bank does not know gives null, and the speed then falls back to 0.
    const rt::sprite_info* s = k.sprite_name.empty() ? nullptr : sprites.find(k.sprite_name);
    if (name == "depth") return k.depth;
    if (name == "visible") return true;
    if (name == "image_speed") return s ? s->speed : 0.0;
    if (name == "image_alpha") return 1.0;
    if (name == "sprite") return k.sprite_name;
    // Any other name ends up here, so a new built-in value whose start is not 0 needs a line of
    // its own above.
    return 0.0;  // image_index, image_angle
}

json zero_of(rt::value_type t) {
    // The JSON type follows the value type, 0.0 a float and 0 an integer, though qt_write prints
    // both as "0".
    switch (t) {
    case rt::value_type::boolean: return false;
    case rt::value_type::number: return 0.0;
    case rt::value_type::whole: return 0;
    case rt::value_type::text:
    case rt::value_type::sprite: return "";
    }
    return "";
}

json object_type(const rt::kind_info& k, const rt::sprite_bank& sprites) {
    std::map<std::string, json> props;
    // The built-in values go in first and try_emplace below never replaces an entry, so a kind's
    // own value of the same name does not change the built-in one.
    for (const rt::placement_value& v : rt::builtin_placement_values())
        props[v.name] = {{"name", v.name}, {"type", tiled_type(v.type)}, {"value", builtin_default(k, sprites, v.name)}};
    // The kind's own values, its parents' after (a name the kind declares itself wins).
    for (const rt::kind_info* p = &k; p; p = p->parent)
        for (const rt::placement_value& v : p->values)
            props.try_emplace(v.name, json{{"name", v.name}, {"type", tiled_type(v.type)}, {"value", zero_of(v.type)}});
    json list = json::array();
    // The map hands the properties over sorted by name, so the order of declaration does not
    // affect the file.
    for (auto& [name, p] : props) list.push_back(std::move(p));
    return {{"color", "#ffa0a0a4"}, {"name", k.name}, {"properties", list}};
}

}  // namespace

std::string tiled_layout(const json& j) {
    std::string out;
    tiled_write(j, 0, out);
    return out;
}

// Ends with a newline, which tiled_layout does not add.
std::string qt_layout(const json& j) {
    std::string out;
    qt_write(j, 0, out);
    return out + "\n";
}

// Takes over the ids from the old tileset, then makes the pictures and tiles, and the JSON files
// last, once all sizes and ids are known.
std::map<fs::path, std::string> make(const rt::kind_registry& kinds, const rt::sprite_bank& sprites, const fs::path& root,
                                     const json* old_tileset) {
    const fs::path tilesets = root / "data" / "tilesets";
    std::map<std::string, int> ids;
    int next_id = 0;
    if (old_tileset && old_tileset->contains("tiles"))
        for (const json& t : (*old_tileset)["tiles"]) {
            int id = t.value("id", 0);
            std::string kind = t.value("type", "");
            // Maps refer to a tile by its id, so a kind must keep the one it has. If a kind is
            // listed twice, the first id stays.
            if (!kind.empty()) ids.emplace(kind, id);
            // New ids start above the highest in the old file and gaps are not filled: with 0, 1
            // and 4 taken, a new kind gets 5. Tiles without a type count here too.
            next_id = std::max(next_id, id + 1);
        }

    std::map<fs::path, std::string> out;
    std::map<int, json> tiles;
    json types = json::array();
    int widest = 0, tallest = 0;
    std::vector<const rt::kind_info*> placeable;
    for (const auto& k : kinds.all())
        if (k->placeable) placeable.push_back(k.get());
    for (const rt::kind_info* k : placeable) {
        // next_id is used up only when the kind had no id. This loop runs before the sort by name,
        // so new ids follow the registry's order.
        auto [it, fresh] = ids.try_emplace(k->name, next_id);
        if (fresh) ++next_id;
        // A sprite name missing from the bank is treated like no sprite, and the kind gets an
        // icon.
        const rt::sprite_info* s = k->sprite_name.empty() ? nullptr : sprites.find(k->sprite_name);
        std::string image;
        int w = 0, h = 0;
        if (s) {
            image = "objects/" + k->name + ".png";
            out[tilesets / image] = first_frame_png(*s, sprites);
            w = s->frame_width;
            h = s->frame_height;
        } else {
            // A kind drawn with no sprite shows an editor picture of its own, or the common one.
            image = fs::exists(tilesets / "icons" / (k->name + ".png")) ? "icons/" + k->name + ".png" : "icons/no_sprite.png";
            rt::sdl::surface_ptr icon = load(tilesets / image);
            w = icon->w;
            h = icon->h;
        }
        // The tileset's tile size has to cover its largest picture, icons included.
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
        // Keyed by id, so the tiles are listed in rising id whatever order the kinds come in.
        tiles[it->second] = {{"id", it->second}, {"image", image}, {"imagewidth", w}, {"imageheight", h},
                             {"type", k->name}};
    }
    std::sort(placeable.begin(), placeable.end(), [](auto* a, auto* b) { return a->name < b->name; });
    for (const rt::kind_info* k : placeable) types.push_back(object_type(*k, sprites));

    json tile_list = json::array();
    for (auto& [id, t] : tiles) tile_list.push_back(std::move(t));
    // tilecount is the number of tiles and not the highest id plus one: ids 0, 1 and 4 give 3.
    json tileset{{"columns", 0},
                 {"grid", {{"height", 1}, {"orientation", "orthogonal"}, {"width", 1}}},
                 {"margin", 0},
                 {"name", "objects"},
                 {"spacing", 0},
                 {"tilecount", tile_list.size()},
                 {"tiledversion", "1.8.2"},
                 {"tileheight", tallest},
                 {"tiles", tile_list},
                 {"tilewidth", widest},
                 {"type", "tileset"},
                 {"version", "1.8"}};
    out[tilesets / "objects.tsj"] = tiled_layout(tileset);
    out[root / "tools" / "tiled" / "objecttypes.json"] = qt_layout(types);
    // Braces full of pairs that begin with a string become a JSON object; the two folder names are
    // plain strings, so theirs becomes an array.
    json project{{"automappingRulesFile", ""},
                 {"commands", json::array()},
                 {"extensionsPath", "extensions"},
                 {"folders", {"data/levels", "data/scenes"}},
                 {"objectTypesFile", "tools/tiled/objecttypes.json"},
                 {"propertyTypes", json::array()}};
    out[root / "zarvio.tiled-project"] = qt_layout(project);
    return out;
}

}  // namespace tiled_files
