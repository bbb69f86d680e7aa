// The Tiled map loader: tile layers become terrain entities, objects become entities of their
// class, and a map that cannot be used is refused with a message that says where.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/tiled.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

using json = nlohmann::json;

// The four kinds differ in size and origin so that a placement mistake shows in the numbers: a
// centred origin moves an entity by half its size, "odd" moves it by unequal amounts in x and y,
// and "marker" has no origin to add. "note" is declared as a text value on "hero", which is what
// lets a map set it there; the refusal cases use names that were not declared.
void map_kinds(rt::kind_registry& r) {
    r.add<probe>("wall").sprite("box32c").fixed();  // 32x32, origin at the centre
    r.add<probe>("coin").sprite("odd");              // origin (4, 2)
    r.add<probe>("hero").sprite("box16").value("note", rt::value_type::text);  // origin at the top-left
    r.add<probe>("marker");                          // no sprite
}

json prop(const char* name, json value) {
    // The label follows the JSON value, and numbers, whole ones included, are called "float". So
    // prop("frame", 2) carries an integer value under the type "float", and the loader has to
    // accept that pair.
    const char* type = value.is_boolean() ? "bool" : value.is_string() ? "string" : "float";
    return {{"name", name}, {"type", type}, {"value", value}};
}

// Mirrors the keys Tiled writes for a plain rectangle: x and y are its top-left corner, and the
// class goes under "type". An empty kind gives an object without a class, which one refusal case
// relies on.
json object(int id, const char* kind, double x, double y, double w, double h) {
    return {{"id", id}, {"name", ""}, {"type", kind}, {"x", x}, {"y", y}, {"width", w}, {"height", h},
            {"rotation", 0}, {"visible", true}};
}

// A point is an ordinary object of size 0 with the "point" flag added. The flag matters to the
// expectations: the coin placed this way keeps scale 1 and gets no origin added.
json point(int id, const char* kind, double x, double y) {
    json o = object(id, kind, x, y, 0, 0);
    o["point"] = true;
    return o;
}

// A 4 x 3 map of 32-pixel tiles: a tile layer, and objects in a group.
json sample_map() {
    // Tile 0 names its class under "type" and tile 1 under "class", so both spellings are
    // exercised. Tile 2 has no class at all; it does no harm until a refusal case puts its gid, 1
    // + 2 = 3, into the layer.
    json tileset = {{"firstgid", 1},
                    {"name", "terrain"},
                    {"tiles",
                     {{{"id", 0}, {"type", "wall"}, {"properties", {prop("frame", 2)}}},
                      {{"id", 1}, {"class", "coin"}, {"properties", {prop("frame", 0), prop("depth", 5)}}},
                      {{"id", 2}}}}};
    // The top bit of a gid marks a horizontal flip and must be masked off before the tile is
    // looked up; what remains here is gid 1, the wall.
    const unsigned flipped = 0x80000000u | 1;
    // The data runs row by row, four cells to a row, so index i is column i % 4, row i / 4: index
    // 6 is column 2, row 1. A 0 is an empty cell. Gid 10 is tile 0 of the second tileset, whose
    // firstgid is 10. Four cells are filled, which gives the first four entities of the scene.
    json tiles = {{"id", 1},          {"name", "terrain"}, {"type", "tilelayer"}, {"width", 4}, {"height", 3},
                  {"properties", {prop("depth", 100)}},
                  {"data", {0, 1, 0, 0, 0, 0, 2, 0, flipped, 0, 0, 10}}};
    // Carries all three sorts of property value, number, boolean and text, on one object, so a
    // single entity shows that each keeps its type through loading.
    json hidden_hero = object(9, "hero", 200, 10, 16, 16);
    hidden_hero["properties"] = {prop("depth", -5), prop("visible", false), prop("note", "hi")};
    // Has no class of its own: gid 1 leads to tile 0 of the first tileset, and class and frame
    // come from there. Its y is the bottom edge, so the picture covers y 64 to 96.
    json tile_object = {{"id", 10}, {"gid", 1}, {"x", 64}, {"y", 96}, {"width", 32}, {"height", 32}};
    json turned = object(11, "hero", 0, 0, 16, 16);
    turned["rotation"] = 90;
    json things = {{"id", 2},
                   {"name", "things"},
                   {"type", "objectgroup"},
                   {"objects",
                    {object(5, "hero", 40, 50, 16, 16), object(6, "wall", 0, 64, 64, 32), point(7, "marker", 12, 13),
                     point(8, "coin", 100, 90), hidden_hero, tile_object, turned}}};
    // The object layer sits inside a group, so the loader must descend into groups to find it.
    // Several tests index this structure directly: layer 0 is the tile layer, layer 1 the group,
    // and property 1 the background. Reordering any of these breaks them.
    return {{"type", "map"},
            {"orientation", "orthogonal"},
            {"infinite", false},
            {"width", 4},
            {"height", 3},
            {"tilewidth", 32},
            {"tileheight", 32},
            {"properties", {prop("scene_height", 200), prop("background", "#ff102030")}},
            {"tilesets", {tileset, {{"firstgid", 10}, {"source", "extra.tsj"}}}},
            {"layers", {tiles, {{"id", 3}, {"name", "group"}, {"type", "group"}, {"layers", {things}}}}}};
}

// The outside tileset has no firstgid of its own; the map's reference supplies it. Tile 0 is a
// wall with frame 1 rather than 2, so an expectation can tell which tileset a wall came from.
const json extra_tileset = {{"name", "extra"}, {"tiles", {{{"id", 0}, {"type", "wall"}, {"properties", {prop("frame", 1)}}}}}};

// Returns a reference into the map, so the callers edit or replace the object list in place. The
// path depends on the layer order in sample_map().
json& things(json& map) { return map["layers"][1]["layers"][0]["objects"]; }

class tiled : public ::testing::Test {
protected:
    test_world t{map_kinds};
    temp_dir dir;

    // The outside tileset is written before loading because the map names it by a relative path,
    // so it has to lie in the same folder as cave.tmj.
    rt::scene_data load(const json& map) {
        dir.write("extra.tsj", extra_tileset.dump());
        return rt::load_tiled_scene(dir.write("cave.tmj", map.dump()), t.kinds, t.sprites);
    }
    // The loader's message for a map it refuses.
    std::string refusal(const json& map) { return refusal_of(dir.write("cave.tmj", map.dump())); }
    // Only a scene_error counts as a refusal; an exception of another type escapes and fails the
    // test. If the map loads, the word "loaded" comes back, so a later search for the expected
    // text fails and prints it.
    std::string refusal_of(const std::filesystem::path& file) {
        try {
            rt::load_tiled_scene(file, t.kinds, t.sprites);
        } catch (const rt::scene_error& e) {
            return e.what();
        }
        return "loaded";
    }
    std::string file() const { return (dir / "cave.tmj").string(); }
};

// A property that is absent or not a double yields NaN, which equals nothing, itself included. A
// comparison with EXPECT_EQ therefore fails without a separate check for presence.
double number(const rt::placed_entity& p, const char* name) {
    auto it = p.properties.find(name);
    if (it == p.properties.end() || !std::holds_alternative<double>(it->second)) return NAN;
    return std::get<double>(it->second);
}

TEST_F(tiled, the_map_gives_the_scenes_name_size_and_background) {
    rt::scene_data s = load(sample_map());
    EXPECT_EQ(s.name, "cave");
    EXPECT_EQ(s.file, dir / "cave.tmj");
    // 4 columns of 32 pixels. The height would be 3 * 32 = 96 by the same rule, so the 200 below
    // can only come from the property.
    EXPECT_EQ(s.width, 128);
    EXPECT_EQ(s.height, 200) << "the scene_height property";
    EXPECT_EQ(s.background, (rt::color{0x10, 0x20, 0x30})) << "Tiled's #AARRGGBB, alpha dropped";
}

TEST_F(tiled, tiles_become_their_class_at_the_tiles_corner_plus_the_sprite_origin) {
    rt::scene_data s = load(sample_map());
    ASSERT_GE(s.entities.size(), 4u);
    struct expected {
        const char* kind;
        double x, y, frame, depth;
    };
    // Position is the cell's corner plus the sprite's origin. The first wall is at 1 * 32 + 16 =
    // 48 and 0 + 16 = 16; the coin is at 2 * 32 + 4 = 68 and 1 * 32 + 2 = 34. Depth 100 is
    // inherited from the layer where the tile sets none.
    const expected tiles[] = {
        {"wall", 48, 16, 2, 100},   // column 1, row 0
        {"coin", 68, 34, 0, 5},     // column 2, row 1: the tile's own depth wins over its layer's
        {"wall", 16, 80, 2, 100},   // column 0, row 2, flipped: the flip is no part of the tile's id
        {"wall", 112, 80, 1, 100},  // column 3, row 2, from the external tileset
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const rt::placed_entity& p = s.entities[i];
        EXPECT_EQ(p.kind, tiles[i].kind);
        EXPECT_EQ(p.x, tiles[i].x);
        EXPECT_EQ(p.y, tiles[i].y);
        EXPECT_EQ(number(p, "image_index"), tiles[i].frame);
        EXPECT_EQ(number(p, "depth"), tiles[i].depth);
        // "frame" is consumed: it reaches the entity as image_index and must not also be passed on
        // under its own name.
        EXPECT_FALSE(p.properties.contains("frame"));
        EXPECT_NE(p.where.find("cave.tmj"), std::string::npos);
    }
}

TEST_F(tiled, objects_become_their_class_sized_and_placed_as_drawn) {
    rt::scene_data s = load(sample_map());
    // Four tiles and seven objects, in layer order and then in the order listed, so object
    // entities start at index 4. The fixed indexes below depend on this count.
    ASSERT_EQ(s.entities.size(), 11u);
    const rt::placed_entity& hero = s.entities[4];
    EXPECT_EQ(hero.kind, "hero");
    EXPECT_EQ(hero.x, 40);
    EXPECT_EQ(hero.y, 50);
    EXPECT_EQ(hero.xscale, 1);
    const rt::placed_entity& long_wall = s.entities[5];  // 64 x 32: twice the sprite's width
    EXPECT_EQ(long_wall.kind, "wall");
    EXPECT_EQ(long_wall.xscale, 2);
    EXPECT_EQ(long_wall.yscale, 1);
    // The origin grows with the scale: 0 + 16 * 2 = 32 across, while the unscaled height gives 64
    // + 16 = 80 down.
    EXPECT_EQ(long_wall.x, 32);
    EXPECT_EQ(long_wall.y, 80);
    const rt::placed_entity& marker = s.entities[6];
    EXPECT_EQ(marker.kind, "marker");
    EXPECT_EQ(marker.x, 12);
    EXPECT_EQ(marker.y, 13);
    const rt::placed_entity& coin = s.entities[7];  // a point: placed at the point, not its sprite's corner
    EXPECT_EQ(coin.x, 100);
    EXPECT_EQ(coin.y, 90);
    EXPECT_EQ(coin.xscale, 1);
    const rt::placed_entity& hidden = s.entities[8];
    EXPECT_EQ(number(hidden, "depth"), -5);
    EXPECT_EQ(std::get<bool>(hidden.properties.at("visible")), false);
    EXPECT_EQ(std::get<std::string>(hidden.properties.at("note")), "hi");
    EXPECT_NE(hidden.where.find("object 9"), std::string::npos);
    const rt::placed_entity& tile_object = s.entities[9];  // stands on its bottom-left corner
    EXPECT_EQ(tile_object.kind, "wall");
    // The rectangle is x 64 to 96 and, counted up from the bottom edge, y 64 to 96; its centre,
    // the wall sprite's origin, is (80, 80).
    EXPECT_EQ(tile_object.x, 80);
    EXPECT_EQ(tile_object.y, 80);
    EXPECT_EQ(number(tile_object, "image_index"), 2);
    EXPECT_EQ(s.entities[10].angle, -90) << "Tiled turns clockwise, the game counter-clockwise";
}

// Carries the loaded data one step further, into live entities. The world keeps the placement
// order, so the indexes are those of the loaded scene.
TEST_F(tiled, a_loaded_scene_starts_with_its_placement_values_and_long_walls) {
    t.start(load(sample_map()));
    ASSERT_EQ(t.w.entities().size(), 11u);
    const rt::entity& first_wall = *t.w.entities()[0];
    EXPECT_EQ(first_wall.image_index, 2);
    EXPECT_EQ(first_wall.depth, 100);
    const rt::entity& long_wall = *t.w.entities()[5];
    auto b = long_wall.bounds();
    ASSERT_TRUE(b.has_value());
    // Undoes the placement sum: the origin at x 32 less 16 * 2 gives the left edge 0, and plus 16
    // * 2 gives the right edge 64.
    EXPECT_EQ(b->left, 0);
    EXPECT_EQ(b->top, 64);
    EXPECT_EQ(b->right, 64);
    EXPECT_EQ(b->bottom, 96) << "the wall covers the rectangle drawn in the editor";
    // x 63 lies inside only because of the doubled width; an unscaled wall centred at 32 would end
    // at 48.
    EXPECT_TRUE(t.w.point_in(t.w.kind("wall"), 63, 70));
    const rt::entity& hidden = *t.w.entities()[8];
    EXPECT_EQ(hidden.depth, -5);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(t.w.scene_height(), 200);
}

// A tile object flipped in the editor faces the other way in the game: its scale turns negative
// and its sprite's origin is mirrored inside the same rectangle.
TEST_F(tiled, a_tile_objects_flips_turn_its_sprite_over_in_the_same_rectangle) {
    // The coin tile (gid 2) shows sprite "odd": 20 x 10, origin (4, 2). Drawn 40 x 20 (scale 2),
    // standing on (100, 60), so its rectangle is x 100 to 140, y 40 to 60.
    struct flip_case {
        const char* name;
        unsigned flags;
        double x, y, xscale, yscale;
    };
    // Mirroring swaps the origin's distance from one edge for its distance from the other. Flipped
    // horizontally, the origin is 20 - 4 = 16 from the left, so x is 100 + 16 * 2 = 132 instead of
    // 108; flipped vertically, y is 40 + 8 * 2 = 56 instead of 44.
    const flip_case cases[] = {
        {"none", 0, 100 + 4 * 2, 40 + 2 * 2, 2, 2},
        {"horizontal", 0x80000000u, 100 + (20 - 4) * 2, 40 + 2 * 2, -2, 2},
        {"vertical", 0x40000000u, 100 + 4 * 2, 40 + (10 - 2) * 2, 2, -2},
        {"both", 0xC0000000u, 100 + (20 - 4) * 2, 40 + (10 - 2) * 2, -2, -2},
    };
    for (const flip_case& c : cases) {
        SCOPED_TRACE(c.name);
        json map = sample_map();
        // Emptying the tile layer leaves the tile object as the scene's one entity, at index 0.
        map["layers"][0]["data"] = json::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        map["layers"][1]["layers"][0]["objects"] =
            json::array({{{"id", 1}, {"gid", 2u | c.flags}, {"x", 100}, {"y", 60}, {"width", 40}, {"height", 20}}});
        rt::scene_data s = load(map);
        ASSERT_EQ(s.entities.size(), 1u);
        const rt::placed_entity& p = s.entities[0];
        EXPECT_EQ(p.kind, "coin");
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.xscale, c.xscale);
        EXPECT_EQ(p.yscale, c.yscale);
        t.start(s);
        EXPECT_EQ(t.w.entities()[0]->image_xscale, c.xscale) << "the entity starts facing as drawn";
    }
}

TEST_F(tiled, a_tile_object_of_a_kind_without_a_sprite_stands_at_its_pictures_top_left_corner) {
    json map = sample_map();
    // The new tile has id 3 in the tileset that starts at 1, hence gid 4 below.
    map["tilesets"][0]["tiles"].push_back({{"id", 3}, {"type", "marker"}});
    things(map) = json::array({{{"id", 1}, {"gid", 4}, {"x", 40}, {"y", 72}, {"width", 32}, {"height", 32}}});
    map["layers"][0]["data"] = json::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    rt::scene_data s = load(map);
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].kind, "marker");
    EXPECT_EQ(s.entities[0].x, 40);
    EXPECT_EQ(s.entities[0].y, 72 - 32) << "as a point object at the picture's corner would be";
}

TEST_F(tiled, a_flipped_tile_of_a_tile_layer_is_turned_over_in_its_cell) {
    json map = sample_map();
    // The coin tile, flipped upside down, in column 1 of row 0: its 20 x 10 frame with origin
    // (4, 2) turned over keeps the cell's corner as the frame's corner.
    map["layers"][0]["data"] = json::array({0, 0x40000000u | 2u, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    things(map) = json::array();
    rt::scene_data s = load(map);
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].x, 32 + 4);
    // The mirroring uses the frame's own height of 10, not the cell's 32, which would have given
    // 30.
    EXPECT_EQ(s.entities[0].y, 0 + (10 - 2));
    EXPECT_EQ(s.entities[0].xscale, 1);
    EXPECT_EQ(s.entities[0].yscale, -1);
}

// One way to spoil the sample map. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores; every text in "says" must occur in the message.
struct refusal_case {
    const char* name;
    std::function<void(json&)> spoil;
    std::vector<std::string> says;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class refused : public tiled, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(refused, with_a_message_naming_the_file_and_the_trouble) {
    json map = sample_map();
    GetParam().spoil(map);
    // With the outside tileset in place, the spoiled part is the one thing wrong with the map.
    dir.write("extra.tsj", extra_tileset.dump());
    std::string msg = refusal(map);
    EXPECT_NE(msg.find(file()), std::string::npos) << msg;
    for (const auto& part : GetParam().says) EXPECT_NE(msg.find(part), std::string::npos) << msg;
}

// Each case changes one detail of a fresh sample map. Some numbers are chosen for where they fall:
// gid 3 is the listed tile without a class, while gid 7 lies past the first tileset's tiles and
// below the second's firstgid of 10. 0x20000000 is the quarter-turn bit, and 0xA0000001 joins it
// with the horizontal flip on gid 1. A layer of 2 x 1 has two cells for twelve numbers. 2147483647
// columns of 32 pixels exceed a 32-bit int, and 3e10 exceeds an unsigned one.
INSTANTIATE_TEST_SUITE_P(
    maps, refused,
    ::testing::Values(
        refusal_case{"unknown_kind", [](json& m) { things(m).push_back(object(12, "dragon", 0, 0, 16, 16)); },
                     {"object 12", "unknown kind", "dragon"}},
        refusal_case{"object_without_a_class", [](json& m) { things(m).push_back(object(13, "", 0, 0, 16, 16)); },
                     {"object 13", "no kind"}},
        refusal_case{"infinite_map", [](json& m) { m["infinite"] = true; }, {"infinite"}},
        refusal_case{"infinite_layer", [](json& m) { m["layers"][0]["chunks"] = json::array(); }, {"infinite"}},
        refusal_case{"tsx_tileset", [](json& m) { m["tilesets"][1]["source"] = "extra.tsx"; }, {"extra.tsx", ".tsj"}},
        refusal_case{"tile_without_a_class", [](json& m) { m["layers"][0]["data"][1] = 3; },
                     {"terrain", "column 1, row 0", "no kind"}},
        refusal_case{"tile_not_in_any_tileset", [](json& m) { m["layers"][0]["data"][2] = 7; },
                     {"column 2, row 0", "no kind"}},
        refusal_case{"tile_turned_a_quarter", [](json& m) { m["layers"][0]["data"][1] = 0x20000000u | 1u; },
                     {"column 1, row 0", "turned a quarter"}},
        refusal_case{"tile_object_turned_a_quarter",
                     [](json& m) { things(m).push_back({{"id", 14}, {"gid", 0xA0000001u}, {"width", 32}, {"height", 32}}); },
                     {"object 14", "turned a quarter"}},
        refusal_case{"base64_tiles", [](json& m) { m["layers"][0]["encoding"] = "base64"; }, {"CSV"}},
        refusal_case{"unknown_layer_type", [](json& m) { m["layers"].push_back({{"type", "hexlayer"}}); },
                     {"hexlayer"}},
        refusal_case{"not_a_map", [](json& m) { m["type"] = "tileset"; }, {"not a Tiled map"}},
        refusal_case{"isometric", [](json& m) { m["orientation"] = "isometric"; }, {"orthogonal"}},
        refusal_case{"no_tile_size", [](json& m) { m.erase("tilewidth"); }, {"tilewidth"}},
        // Values that would divide by zero, overflow, or not fit the integer they are read into.
        refusal_case{"tile_layer_of_width_0", [](json& m) { m["layers"][0]["width"] = 0; }, {"terrain", "width"}},
        refusal_case{"tile_layer_too_small_for_its_data", [](json& m) { m["layers"][0]["height"] = 1; m["layers"][0]["width"] = 2; },
                     {"terrain", "do not fit"}},
        refusal_case{"huge_tile_width", [](json& m) { m["tilewidth"] = 1e300; }, {"tilewidth", "1e+300"}},
        refusal_case{"map_wide_enough_to_overflow", [](json& m) { m["width"] = 2147483647; }, {"width"}},
        refusal_case{"fractional_tile_height", [](json& m) { m["tileheight"] = 15.5; }, {"tileheight"}},
        refusal_case{"huge_scene_width", [](json& m) { m["properties"].push_back(prop("scene_width", 1e300)); },
                     {"scene_width"}},
        refusal_case{"negative_tile_id", [](json& m) { m["layers"][0]["data"][0] = -1; }, {"terrain", "tile 0"}},
        refusal_case{"tile_id_beyond_32_bits", [](json& m) { m["layers"][0]["data"][0] = 1e20; }, {"terrain", "tile 0"}},
        refusal_case{"object_far_away", [](json& m) { things(m)[0]["x"] = 1e300; }, {"x"}},
        refusal_case{"object_gid_of_a_float", [](json& m) { things(m)[0]["gid"] = 3e10; }, {"gid"}},
        refusal_case{"huge_firstgid", [](json& m) { m["tilesets"][0]["firstgid"] = 1e300; }, {"firstgid"}},
        // A key of the wrong type is named with the file and the place, not as a bare library message.
        refusal_case{"type_of_the_wrong_type", [](json& m) { m["type"] = 5; }, {"type", "text"}},
        refusal_case{"orientation_of_the_wrong_type", [](json& m) { m["orientation"] = json::array(); }, {"orientation"}},
        refusal_case{"infinite_of_the_wrong_type", [](json& m) { m["infinite"] = "no"; }, {"infinite"}},
        refusal_case{"layer_name_of_the_wrong_type", [](json& m) { m["layers"][0]["name"] = 3; }, {"layer"}},
        refusal_case{"object_name_of_the_wrong_type", [](json& m) { things(m)[0]["name"] = 3; }, {"layer", "name"}},
        refusal_case{"point_of_the_wrong_type", [](json& m) { things(m)[0]["point"] = "yes"; }, {"layer", "boolean"}},
        refusal_case{"bad_background", [](json& m) { m["properties"][1]["value"] = "blue"; }, {"background", "blue"}},
        refusal_case{"unknown_background_sprite",
                     [](json& m) { m["properties"].push_back(prop("background_sprite", "spr_sky")); }, {"spr_sky"}},
        refusal_case{"unknown_placement_value",
                     [](json& m) { things(m)[0]["properties"] = {prop("colour", "red")}; },
                     {"object 5", "colour"}},
        refusal_case{"placement_value_of_the_wrong_type",
                     [](json& m) { things(m)[0]["properties"] = {prop("depth", "deep")}; },
                     {"object 5", "depth", "float"}},
        refusal_case{"placement_value_naming_an_unknown_sprite",
                     [](json& m) { things(m)[0]["properties"] = {prop("sprite", "spr_dragon")}; },
                     {"object 5", "spr_dragon"}},
        refusal_case{"layer_value_unknown_to_a_kind_on_it",
                     [](json& m) { m["layers"][0]["properties"] = {prop("speed", 3.0)}; },
                     {"terrain", "speed"}},
        refusal_case{"property_without_a_value",
                     [](json& m) { things(m)[0]["properties"] = {{{"name", "depth"}}}; }, {"object 5", "property"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls refusal_of() with a path, since neither file can be made from a json value: one is text
// cut off in mid-object, the other is not written at all. The two must give different reasons.
TEST_F(tiled, a_file_that_is_not_json_or_not_there_is_refused_by_name) {
    auto bad = dir.write("broken.tmj", "{ \"type\": \"map\", ");
    std::string msg = refusal_of(bad);
    EXPECT_NE(msg.find(bad.string()), std::string::npos) << msg;
    EXPECT_NE(msg.find("not a valid JSON"), std::string::npos) << msg;
    msg = refusal_of(dir / "absent.tmj");
    EXPECT_NE(msg.find((dir / "absent.tmj").string()), std::string::npos) << msg;
    EXPECT_NE(msg.find("cannot open"), std::string::npos) << msg;
}

TEST_F(tiled, a_missing_external_tileset_is_refused_by_name) {
    std::string msg = refusal(sample_map());  // extra.tsj was never written
    EXPECT_NE(msg.find("extra.tsj"), std::string::npos) << msg;
}

}  // namespace
}  // namespace zt
