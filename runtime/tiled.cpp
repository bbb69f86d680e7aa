/*
 * Turns a Tiled JSON map into a scene: its size, title and background, and a list of placed
 * entities. The header is checked first, then the map's own properties and its tilesets are read,
 * and the layers come last because tiles and objects find their kind in the tilesets by global id.
 * Tile layers and object layers fill the same entity record, whose placement values are checked
 * against the kind registry and the sprite bank. Bad data ends the load with a scene_error that
 * says where it was found.
 */
#include "runtime/tiled.hpp"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "runtime/json_read.hpp"

namespace rt {

namespace {

using json = nlohmann::json;

// Bounds on what a map may say, far above any level, so that every size, position and id can be
// multiplied and indexed without overflow.
constexpr long long most_tiles = 4096;         // across or down a map or a tile layer
constexpr long long largest_tile = 4096;       // pixels
constexpr long long largest_scene = 1 << 20;   // pixels, scene_width and scene_height
constexpr double farthest = 1e7;               // pixels, an object's position or size
// Also the largest 32-bit unsigned value, so a number that passes this bound can be read into an
// unsigned without loss.
constexpr long long largest_gid = 0xFFFFFFFFLL;  // global tile ids are 32 bits with their flags

long long whole(const json& v, long long lo, long long hi, const std::string& what) {
    return json_whole<scene_error>(v, lo, hi, what);
}

// The map's own keys, checked before any is used. A key of the wrong type is named with the file.
void check_header(const json& map, const std::string& f) {
    if (!map.is_object()) throw scene_error(f + ": not a Tiled map");
    // The loader reads type, orientation and infinite before its try block, where a value of the
    // wrong type would escape as a JSON exception. Checking them here turns that into a
    // scene_error.
    for (const char* k : {"type", "orientation"})
        if (map.contains(k) && !map[k].is_string()) throw scene_error(f + ": " + k + " must be a text, not " + map[k].dump());
    if (map.contains("infinite") && !map["infinite"].is_boolean())
        throw scene_error(f + ": infinite must be true or false, not " + map["infinite"].dump());
    for (const char* k : {"tilewidth", "tileheight", "width", "height"}) {
        if (!map.contains(k)) throw scene_error(f + ": the map lacks its " + k);
        // Only the two tile sizes begin with a t, so they get the pixel bound, while width and
        // height get the bound on tiles.
        whole(map[k], 1, k[0] == 't' ? largest_tile : most_tiles, f + ": " + k);
    }
    if (!map.contains("layers") || !map["layers"].is_array()) throw scene_error(f + ": layers must be a list");
}

// An object's numbers, checked before the loader reads them.
void check_object(const json& o, const std::string& where) {
    if (!o.is_object()) throw scene_error(where + ": an object must be a JSON object");
    // Absent keys pass here, as the loader has a default for each.
    for (const char* k : {"x", "y", "width", "height", "rotation"})
        if (o.contains(k)) json_number<scene_error>(o[k], -farthest, farthest, where + ": " + k);
    if (o.contains("gid")) whole(o["gid"], 0, largest_gid, where + ": gid");
    if (o.contains("id")) whole(o["id"], 0, largest_gid, where + ": id");
    for (const char* k : {"name", "type", "class"})
        if (o.contains(k) && !o[k].is_string()) throw scene_error(where + ": " + k + " must be a text");
}

// Serves both the map and external tilesets, so the message names whichever file failed.
json read_json(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw scene_error(file.string() + ": cannot open the file");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw scene_error(file.string() + ": not a valid JSON map (" + e.what() + ")");
    }
}

// Tiled writes the kind as "type" (1.8) or "class" (1.9 and later).
std::string class_of(const json& j) {
    // An empty type falls through to class: a type of "" with a class of "wall" gives "wall". With
    // neither, the result is empty and the caller decides whether that is an error, since an
    // object may still take its kind from its tile.
    if (j.contains("type") && j["type"].is_string() && !j["type"].get<std::string>().empty())
        return j["type"].get<std::string>();
    if (j.contains("class") && j["class"].is_string()) return j["class"].get<std::string>();
    return {};
}

// Flattens Tiled's list of name and value records into a map; a later record replaces an earlier
// one of the same name. Whole numbers are stored as doubles too, so code that wants a number has
// to look for a double.
std::map<std::string, property> properties_of(const json& j, const std::string& where) {
    std::map<std::string, property> out;
    if (!j.contains("properties")) return out;
    if (!j["properties"].is_array()) throw scene_error(where + ": properties must be a list");
    for (const json& p : j["properties"]) {
        if (!p.contains("name") || !p.contains("value")) throw scene_error(where + ": a property lacks its name or value");
        // A name that is not text raises a JSON exception here, which the handlers around the
        // callers turn into a scene_error.
        std::string name = p["name"].get<std::string>();
        const json& v = p["value"];
        if (v.is_boolean()) out[name] = v.get<bool>();
        else if (v.is_number()) out[name] = v.get<double>();
        else if (v.is_string()) out[name] = v.get<std::string>();
        else throw scene_error(where + ": property " + name + " has a value of an unsupported type");
    }
    return out;
}

// What a tile passes on to an entity placed with it: its kind and its placement values. The value
// called frame reaches the entity as image_index.
struct tile_def {
    std::string kind;
    std::map<std::string, property> props;
};

// The map holds only the tiles listed in the tileset's data, so a tile with no entry there is
// simply absent and has no kind.
struct tileset {
    unsigned firstgid = 1;
    std::map<unsigned, tile_def> tiles;  // by local id
    std::string where;
};

tileset read_tileset(const json& ref, const std::filesystem::path& map_file) {
    tileset ts;
    // Taken from the map's reference even when the tileset lives in its own file, since each map
    // numbers its tiles for itself. The upper bound equals tile_id_bits, the largest id that
    // remains once the flip bits are masked off.
    ts.firstgid = ref.contains("firstgid")
                      ? unsigned(whole(ref["firstgid"], 1, 0x0FFFFFFF, map_file.string() + ": a tileset's firstgid"))
                      : 1u;
    // An embedded tileset is the reference itself. One with a source is replaced below by the
    // content of that file, whose path is relative to the map's folder.
    json data = ref;
    std::filesystem::path file = map_file;
    if (ref.contains("source")) {
        std::string src = ref["source"].get<std::string>();
        file = map_file.parent_path() / src;
        // Tiled's XML tilesets (.tsx) are turned away by their extension, which gives a clearer
        // message than a failed JSON parse.
        if (file.extension() != ".tsj" && file.extension() != ".json")
            throw scene_error(map_file.string() + ": tileset " + src + " is not a JSON tileset (.tsj)");
        data = read_json(file);
    }
    ts.where = file.string();
    if (data.contains("tiles")) {
        for (const json& t : data["tiles"]) {
            unsigned id = unsigned(whole(t.at("id"), 0, 0x0FFFFFFF, ts.where + ": a tile's id"));
            std::string where = ts.where + ", tile " + std::to_string(id);
            ts.tiles[id] = tile_def{class_of(t), properties_of(t, where)};
        }
    }
    return ts;
}

// Tiled keeps a tile's flips in the top bits of its global id.
constexpr unsigned flipped_horizontally = 0x80000000u, flipped_vertically = 0x40000000u,
                   flipped_diagonally = 0x20000000u, tile_id_bits = 0x0FFFFFFFu;

// A raw global id taken apart. A gid of 0 stands for no tile, as with an object that has no
// picture of its own.
struct tile_ref {
    unsigned gid;
    bool flip_x, flip_y;
};

// Splits the flags from the id: 0x80000005 gives gid 5 with flip_x set, while 0xA0000005 also
// carries the diagonal bit and is refused.
tile_ref tile_of(unsigned raw, const std::string& where) {
    // A diagonal flip turns the tile a quarter, which no scale of a sprite can show.
    if (raw & flipped_diagonally)
        throw scene_error(where + ": the tile is turned a quarter (Tiled's rotate), which the game cannot draw; "
                                  "flip it instead, or set the object's rotation");
    return {raw & tile_id_bits, (raw & flipped_horizontally) != 0, (raw & flipped_vertically) != 0};
}

// The sprite's frame stretched over the rectangle (left, top, w, h); a flip turns the frame over
// inside the same rectangle, so the entity faces the other way (a negative scale) and its origin
// is mirrored with it.
void fit(placed_entity& p, const sprite_info& s, double left, double top, double w, double h, bool flip_x,
         bool flip_y) {
    // For a frame 32 wide with origin_x 8, in a rectangle at left 100 and 64 wide, sx is 2.
    // Unflipped, x is 100 + 8 * 2 = 116 with scale 2; flipped, x is 100 + 24 * 2 = 148 with scale
    // -2. Both cover 100 to 164. The frame sizes must not be 0, which the manifest's checks
    // ensure.
    double sx = w / s.frame_width, sy = h / s.frame_height;
    p.x = left + (flip_x ? s.frame_width - s.origin_x : s.origin_x) * sx;
    p.y = top + (flip_y ? s.frame_height - s.origin_y : s.origin_y) * sy;
    p.xscale = flip_x ? -sx : sx;
    p.yscale = flip_y ? -sy : sy;
}

// The owning set is the one with the greatest firstgid not above gid, whatever order the sets are
// in. With sets starting at 1 and 101, gid 105 is local tile 4 of the second. Null means that no
// set starts low enough or that the tile has no entry. The result points into sets, which must not
// grow while it is in use.
const tile_def* find_tile(const std::vector<tileset>& sets, unsigned gid, const tileset** owner) {
    const tileset* best = nullptr;
    for (const tileset& s : sets)
        if (s.firstgid <= gid && (!best || s.firstgid > best->firstgid)) best = &s;
    if (!best) return nullptr;
    *owner = best;
    auto it = best->tiles.find(gid - best->firstgid);
    return it == best->tiles.end() ? nullptr : &it->second;
}

// Carries one load through the walk over the layers. The first three fields are references, so a
// loader must not outlive the arguments it was made from. The tile size and sets have to be filled
// before layers runs. It is built by position in load_tiled_scene, so the order of the fields
// matters.
struct loader {
    const std::filesystem::path& file;
    const kind_registry& kinds;
    const sprite_bank& sprites;
    scene_data scene;
    std::vector<tileset> sets;
    int tile_w = 32, tile_h = 32;

    // Null covers both a kind that names no sprite and a name the bank does not hold. An unknown
    // kind throws, and both placing methods call this before check_values, so that error comes
    // first and carries the place.
    const sprite_info* sprite_of(const std::string& kind, const std::string& where) {
        const kind_info* k = kinds.find(kind);
        if (!k) throw scene_error(where + ": unknown kind \"" + kind + "\"");
        return k->sprite_name.empty() ? nullptr : sprites.find(k->sprite_name);
    }

    // Every placement value must be one the kind takes, of the right type.
    void check_values(const placed_entity& p) {
        const kind_info& k = kinds.get(p.kind);
        for (const auto& [name, value] : p.properties) {
            // A value the kind declares itself wins over a built-in one of the same name, because
            // the built-ins are consulted only while v is null.
            const placement_value* v = k.own_value(name);
            for (const placement_value& b : builtin_placement_values())
                if (!v && b.name == name) v = &b;
            if (!v) throw scene_error(p.where + ": kind " + p.kind + " takes no placement value \"" + name + "\"");
            if (!value_fits(v->type, value))
                throw scene_error(p.where + ": placement value " + name + " must be " + value_type_name(v->type));
            // Has to follow the type check: std::get throws if the value is not a string.
            if (v->type == value_type::sprite && !sprites.find(std::get<std::string>(value)))
                throw scene_error(p.where + ": placement value " + name + " names an unknown sprite \"" +
                                  std::get<std::string>(value) + "\"");
        }
    }

    // Goes through the list in order and enters groups where they stand, so entities keep the
    // order of the map. Only a layer's own properties reach its entities, not those of a group
    // around it.
    void layers(const json& list) {
        for (const json& layer : list) {
            // The calls to value() below stand before the try block and throw on a wrong type or
            // on something that is not an object, so the shape is tested first.
            if (!layer.is_object() || (layer.contains("name") && !layer["name"].is_string()) ||
                (layer.contains("type") && !layer["type"].is_string()))
                throw scene_error(file.string() + ": a layer must be an object with a text name and type");
            std::string type = layer.value("type", "");
            std::string lname = file.string() + ", layer \"" + layer.value("name", "") + "\"";
            // What the library says of a value of the wrong type, said with the place.
            try {
                if (type == "group") layers(layer.value("layers", json::array()));
                else if (type == "tilelayer") tiles(layer, lname);
                else if (type == "objectgroup") objects(layer, lname);
                else if (type == "imagelayer") continue;
                else throw scene_error(lname + ": unknown layer type \"" + type + "\"");
            } catch (const json::exception& e) {
                // A scene_error from deeper down is not a JSON exception and passes through
                // untouched, so nested groups do not stack their names onto it.
                throw scene_error(lname + ": " + e.what());
            }
        }
    }

    void tiles(const json& layer, const std::string& lname) {
        if (layer.contains("chunks")) throw scene_error(lname + ": infinite maps are not supported");
        // A missing encoding counts as CSV. Base64 data is a single string, so it fails the test
        // for a list as well.
        if (layer.value("encoding", "csv") != "csv" || !layer.contains("data") || !layer["data"].is_array())
            throw scene_error(lname + ": tile data must be a plain list (CSV encoding)");
        // A missing size goes on as a JSON null, so that it meets the same check as a wrong one.
        int w = int(whole(layer.contains("width") ? layer["width"] : json(), 1, most_tiles, lname + ": width"));
        int h = int(whole(layer.contains("height") ? layer["height"] : json(), 1, most_tiles, lname + ": height"));
        auto layer_props = properties_of(layer, lname);
        const json& data = layer["data"];
        // A shorter list is accepted and leaves the remaining cells empty; a longer one would
        // place tiles below the layer's last row.
        if (data.size() > std::size_t(w) * std::size_t(h))
            throw scene_error(lname + ": " + std::to_string(data.size()) + " tiles do not fit in " + std::to_string(w) +
                              " by " + std::to_string(h));
        // All ids are checked before the first entity is made, so the loop below can read each as
        // an unsigned without loss.
        for (std::size_t i = 0; i < data.size(); ++i)
            whole(data[i], 0, largest_gid, lname + ": tile " + std::to_string(i));
        for (std::size_t i = 0; i < data.size(); ++i) {
            unsigned raw = data[i].get<unsigned>();
            // An id of 0 under the flags is an empty cell.
            if ((raw & tile_id_bits) == 0) continue;
            // In a layer 20 wide, index 45 is column 5, row 2. The index fits an int because both
            // sides are at most 4096.
            int col = static_cast<int>(i) % w, row = static_cast<int>(i) / w;
            std::string where = lname + ", tile at column " + std::to_string(col) + ", row " + std::to_string(row);
            const tile_ref ref = tile_of(raw, where);
            const tileset* owner = nullptr;
            const tile_def* t = find_tile(sets, ref.gid, &owner);
            if (!t || t->kind.empty()) throw scene_error(where + ": the tile has no kind (set its class)");
            placed_entity p;
            p.kind = t->kind;
            p.where = where;
            const sprite_info* s = sprite_of(p.kind, where);
            // The cell's top-left corner, which remains the position of a kind without a sprite.
            p.x = col * tile_w;
            p.y = row * tile_h;
            // The sprite keeps its own frame size instead of filling the cell, so the scales are 1
            // or -1. With tiles of 32, column 3 and an origin_x of 16, an unflipped x is 96 + 16 =
            // 112. fit takes left and top by value, so it can overwrite p.x and p.y.
            if (s) fit(p, *s, p.x, p.y, s->frame_width, s->frame_height, ref.flip_x, ref.flip_y);
            // The layer's values go in first so that the tile's own replace them.
            p.properties = layer_props;
            // Written before the loop, so a tile that also has its own image_index ends up with
            // that one.
            if (auto it = t->props.find("frame"); it != t->props.end()) p.properties["image_index"] = it->second;
            for (const auto& [k, v] : t->props)
                if (k != "frame") p.properties[k] = v;
            check_values(p);
            scene.entities.push_back(std::move(p));
        }
    }

    void objects(const json& layer, const std::string& lname) {
        auto layer_props = properties_of(layer, lname);
        for (const json& o : layer.value("objects", json::array())) {
            check_object(o, lname);
            std::string where = file.string() + ", object " + std::to_string(o.value("id", 0));
            if (o.contains("name") && !o["name"].get<std::string>().empty())
                where += " \"" + o["name"].get<std::string>() + "\"";
            placed_entity p;
            p.where = where;
            p.kind = class_of(o);
            std::map<std::string, property> tile_props;
            tile_ref ref{0, false, false};
            if (o.contains("gid")) {
                ref = tile_of(o["gid"].get<unsigned>(), where);
                const tileset* owner = nullptr;
                const tile_def* t = find_tile(sets, ref.gid, &owner);
                if (t) {
                    // The object's own class wins and the tile's kind only fills a blank, but the
                    // tile's values are taken either way.
                    if (p.kind.empty()) p.kind = t->kind;
                    tile_props = t->props;
                }
            }
            if (p.kind.empty()) throw scene_error(where + ": the object has no kind (set its class)");
            const sprite_info* kind_sprite = sprite_of(p.kind, where);
            // Tiled turns clockwise for positive degrees and the entity's angle has the opposite
            // sign: a rotation of 90 becomes -90.
            p.angle = -o.value("rotation", 0.0);
            // Values are laid down from general to particular: the layer's, then the tile's, then
            // the object's own. If all three set the same name, the object's value stays.
            p.properties = layer_props;
            // The map is sorted by name, so frame comes before image_index and an explicit
            // image_index wins, as it does in tile layers.
            for (const auto& [k, v] : tile_props)
                if (k != "frame") p.properties[k] = v;
                else p.properties["image_index"] = v;
            for (const auto& [k, v] : properties_of(o, where)) p.properties[k] = v;
            // Comes before the sprite value is read below, where std::get would throw on anything
            // but a string.
            check_values(p);
            // The rectangle is the frame of the sprite the entity will show: its kind's, or the
            // one its placement values give it (a decoration of the decorations tileset).
            const sprite_info* s = kind_sprite;
            if (auto it = p.properties.find("sprite"); it != p.properties.end())
                s = sprites.find(std::get<std::string>(it->second));
            double ox = o.value("x", 0.0), oy = o.value("y", 0.0);
            double w = o.value("width", 0.0), h = o.value("height", 0.0);
            // An object without a width or a height is treated as a point even if it is not marked
            // as one, which also keeps scales of 0 out of fit.
            bool is_point = o.value("point", false) || w <= 0 || h <= 0;
            // Tile objects stand on their bottom-left corner.
            if (!is_point && o.contains("gid")) oy -= h;
            if (is_point || !s) {
                // A point, or a kind with no sprite: the entity at the point, or at the top-left
                // corner of its rectangle (its editor picture).
                p.x = ox;
                p.y = oy;
                // There is no frame to stretch here, so the object's size has no effect on the
                // scale and only its flips carry over.
                if (ref.flip_x) p.xscale = -1;
                if (ref.flip_y) p.yscale = -1;
            } else {
                // The object's rectangle is the sprite's frame, stretched to fit.
                fit(p, *s, ox, oy, w, h, ref.flip_x, ref.flip_y);
            }
            check_values(p);
            scene.entities.push_back(std::move(p));
        }
    }
};

}  // namespace

scene_data load_tiled_scene(const std::filesystem::path& file, const kind_registry& kinds, const sprite_bank& sprites) {
    json map = read_json(file);
    loader l{file, kinds, sprites, {}, {}, 32, 32};
    const std::string f = file.string();
    check_header(map, f);
    if (map.value("type", "map") != "map") throw scene_error(f + ": not a Tiled map");
    if (map.value("orientation", "orthogonal") != "orthogonal") throw scene_error(f + ": only orthogonal maps are supported");
    if (map.value("infinite", false)) throw scene_error(f + ": infinite maps are not supported");
    try {
        l.tile_w = map.at("tilewidth").get<int>();
        l.tile_h = map.at("tileheight").get<int>();
        int mw = map.at("width").get<int>(), mh = map.at("height").get<int>();
        l.scene.name = file.stem().string();
        l.scene.file = file;
        // The header check holds each factor to 4096, so a product is at most 16777216 and fits an
        // int.
        l.scene.width = mw * l.tile_w;
        l.scene.height = mh * l.tile_h;
        auto props = properties_of(map, f);
        // Null means that the property is missing or is not a number; either way the caller keeps
        // its default. The text lookup below works alike.
        auto num = [&](const char* k) -> const double* {
            auto it = props.find(k);
            return it == props.end() ? nullptr : std::get_if<double>(&it->second);
        };
        auto text = [&](const char* k) -> const std::string* {
            auto it = props.find(k);
            return it == props.end() ? nullptr : std::get_if<std::string>(&it->second);
        };
        // Overrides the size worked out from the tiles, so a scene need not be a whole number of
        // tiles: 20 tiles of 32 give 640, and a scene_width of 600 makes it 600.
        if (auto* v = num("scene_width")) l.scene.width = int(whole(*v, 1, largest_scene, f + ": scene_width"));
        if (auto* v = num("scene_height")) l.scene.height = int(whole(*v, 1, largest_scene, f + ": scene_height"));
        if (auto* v = text("background")) {
            // Tiled's colour properties are #AARRGGBB; the alpha is not used. (Built in place:
            // g++ 12 at -O3 warns falsely of overlapping copies in "#" + substr.)
            std::string hex = *v;
            // "#FF336699" has 9 characters; its first three become "#", which leaves "#336699".
            // Text of another length goes to parse_color as it is.
            if (hex.size() == 9) hex.replace(0, 3, 1, '#');
            auto c = parse_color(hex);
            if (!c) throw scene_error(f + ": background must be a colour #RRGGBB, not \"" + *v + "\"");
            l.scene.background = *c;
        }
        if (auto* v = text("title")) l.scene.title = *v;
        if (auto* v = text("background_sprite")) {
            if (!sprites.find(*v)) throw scene_error(f + ": unknown background sprite \"" + *v + "\"");
            l.scene.background_sprite = *v;
        }
        for (const json& ts : map.value("tilesets", json::array())) l.sets.push_back(read_tileset(ts, file));
        l.layers(map.at("layers"));
    } catch (const json::exception& e) {
        // Catches keys that are missing or of the wrong type in the tilesets and the map's
        // properties. Errors from inside a layer arrive as scene_error and keep their more exact
        // place.
        throw scene_error(f + ": malformed map (" + e.what() + ")");
    }
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // entity list would be copied.
    return std::move(l.scene);
}

}  // namespace rt
