// The level maker (tools/levels/make_levels.py) and a designer's work in Tiled: a level dressed
// in the editor with tile objects, their tileset, a layer and map properties of its own keeps all
// of it when the maker writes it again from a changed layout, and still loads.
#include <cstdlib>

#include "game/registry.hpp"
#include "game/scene_check.hpp"
#include "runtime/tiled.hpp"
#include "tests/game/scenario.hpp"

using namespace scenario;

namespace {

const fs::path source = ZARVIO_SOURCE_DIR;

json read_json(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

void write_json(const fs::path& file, const json& j) { std::ofstream(file) << j.dump(1); }

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A one-screen layout: the hero on the floor and coins, in the layout format of docs/levels.md.
std::string layout(bool extra_coin) {
    std::string out = "title: Fixture\n\n";
    for (int row = 0; row < 16; ++row) {
        std::string cells(29, ' ');
        cells[0] = cells[28] = '#';
        if (row == 15) cells = std::string(29, '#');
        if (row == 14) {
            cells[3] = 'H';
            cells[8] = 'c';
            if (extra_coin) cells[12] = 'c';
        }
        out += "|" + cells + "|\n";
    }
    return out;
}

class level_maker : public ::testing::Test {
protected:
    fs::path dir = temp_dir();
    fs::path layouts = dir / "layouts", data = dir / "data", map = data / "levels" / "room1.tmj";

    void SetUp() override {
        fs::create_directories(layouts);
        fs::create_directories(data / "levels");
        fs::create_directories(data / "scenes");
        // The maps name their tilesets as ../tilesets/..., so the game's own stand beside them.
        fs::create_directory_symlink(source / "data" / "tilesets", data / "tilesets");
        kinds_.seal();
    }

    void write_layout(bool extra_coin) { std::ofstream(layouts / "room1.txt") << layout(extra_coin); }

    int make_levels(const std::string& extra = "") {
        std::string cmd = "python3 " + (source / "tools" / "levels" / "make_levels.py").string() + " --layouts " +
                          layouts.string() + " --data " + data.string() + " " + extra + " >" +
                          (dir / "out.txt").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    rt::scene_data load() { return rt::load_tiled_scene(map, kinds_, sprites_); }

    // The global tile id of a kind's tile in the object tileset, when that tileset starts at `first`.
    static unsigned tile_of(const std::string& kind, unsigned first) {
        const json tileset = read_json(source / "data" / "tilesets" / "objects.tsj");
        for (const json& t : tileset["tiles"])
            if (t["type"] == kind) return first + t["id"].get<unsigned>();
        ADD_FAILURE() << "no tile for " << kind << " in objects.tsj";
        return 0;
    }

    rt::sprite_bank sprites_ = rt::sprite_bank::load(source / "data" / "sprites" / "sprites.json");
    rt::kind_registry kinds_ = [] {
        rt::kind_registry r;
        zv::register_kinds(r);
        return r;
    }();
};

const rt::placed_entity* placed(const rt::scene_data& s, const std::string& kind) {
    for (const auto& p : s.entities)
        if (p.kind == kind) return &p;
    return nullptr;
}

}  // namespace

TEST_F(level_maker, keeps_what_a_designer_added_in_tiled_and_the_level_still_loads) {
    write_layout(false);
    ASSERT_EQ(make_levels(), 0) << read_text(dir / "out.txt");

    // Dressed in Tiled: a flipped monster and a marker as tile objects of the object tileset on
    // the entities layer; a tileset of the designer's own; a decoration layer with a tile of it;
    // a map property.
    json m = read_json(map);
    ASSERT_EQ(m["tilesets"][1]["source"], "../tilesets/objects.tsj") << "the maker's own objects are tile objects";
    const unsigned objects = m["tilesets"][1]["firstgid"].get<unsigned>(), decor = 500;
    write_json(data / "levels" / "decor.tsj",
               {{"name", "decor"}, {"tilecount", 1}, {"tiles", {{{"id", 0}, {"type", "roca"}}}}, {"type", "tileset"}});
    m["tilesets"].push_back({{"firstgid", decor}, {"source", "decor.tsj"}});
    int next = m["nextobjectid"].get<int>();
    const int walker_id = next + 5, marker_id = next + 6, rock_id = next + 7;
    json& entities = m["layers"][1]["objects"];
    entities.push_back({{"gid", tile_of("enemigo_7", objects) | 0x80000000u}, {"id", walker_id}, {"name", "walker"},
                        {"x", 400}, {"y", 480}, {"width", 32}, {"height", 32}, {"rotation", 0}, {"type", ""},
                        {"visible", true}});
    entities.push_back({{"gid", tile_of("punto_de_control_7", objects)}, {"id", marker_id}, {"name", ""}, {"x", 600},
                        {"y", 480}, {"width", 32}, {"height", 32}, {"rotation", 0}, {"type", ""}, {"visible", true}});
    m["layers"].push_back({{"draworder", "topdown"}, {"id", 7}, {"name", "decor"}, {"opacity", 1},
                           {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0},
                           {"properties", {{{"name", "depth"}, {"type", "float"}, {"value", 500}}}},
                           {"objects", {{{"gid", decor}, {"id", rock_id}, {"name", ""}, {"x", 200}, {"y", 200},
                                         {"width", 32}, {"height", 32}, {"rotation", 0}, {"type", ""},
                                         {"visible", true}}}}});
    m["nextlayerid"] = 8;
    m["nextobjectid"] = rock_id + 1;
    m["properties"].push_back({{"name", "designer_note"}, {"type", "string"}, {"value", "dressed"}});
    write_json(map, m);

    EXPECT_EQ(make_levels("--check"), 1) << "a map saved otherwise is out of date";
    // The layout changes too: one coin more, so the maker's own objects change as well.
    write_layout(true);
    ASSERT_EQ(make_levels(), 0) << read_text(dir / "out.txt");

    json again = read_json(map);
    EXPECT_EQ(again["tilesets"], (json{{{"firstgid", 1}, {"source", "../tilesets/terrain.tsj"}},
                                       {{"firstgid", objects}, {"source", "../tilesets/objects.tsj"}},
                                       {{"firstgid", decor}, {"source", "decor.tsj"}}}));
    ASSERT_EQ(again["layers"].size(), 3u);
    EXPECT_EQ(again["layers"][2]["name"], "decor");
    EXPECT_EQ(again["layers"][2]["objects"][0]["id"], rock_id);
    std::map<int, json> by_id;
    int coins = 0;
    for (const json& o : again["layers"][1]["objects"]) {
        EXPECT_FALSE(by_id.contains(o["id"].get<int>())) << "object id " << o["id"] << " twice";
        by_id[o["id"].get<int>()] = o;
        if (o["type"] == "moneda1") ++coins;
    }
    EXPECT_EQ(coins, 2) << "the layout's coins, the new one with them";
    ASSERT_TRUE(by_id.contains(walker_id)) << "the designer's objects keep their ids";
    EXPECT_EQ(by_id[walker_id]["name"], "walker");
    EXPECT_EQ(by_id[walker_id]["gid"], tile_of("enemigo_7", objects) | 0x80000000u);
    EXPECT_TRUE(by_id.contains(marker_id));
    bool note = false;
    for (const json& p : again["properties"]) note = note || (p["name"] == "designer_note" && p["value"] == "dressed");
    EXPECT_TRUE(note) << "the designer's map property is kept";
    EXPECT_GT(again["nextobjectid"].get<int>(), rock_id);
    EXPECT_EQ(make_levels("--check"), 0) << read_text(dir / "out.txt");

    rt::scene_data s = load();
    const rt::placed_entity* walker = placed(s, "enemigo_7");
    ASSERT_NE(walker, nullptr);
    EXPECT_LT(walker->xscale, 0) << "flipped in Tiled, it faces left";
    EXPECT_NE(placed(s, "punto_de_control_7"), nullptr);
    const rt::placed_entity* rock = placed(s, "roca");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(std::get<double>(rock->properties.at("depth")), 500) << "the decor layer's depth";
    EXPECT_TRUE(zv::check_scene({s, kinds_, sprites_}).empty());
}

TEST_F(level_maker, a_kind_the_layout_stops_placing_leaves_the_map_and_a_designers_stays) {
    // A slime placed by the layout, then the layout without it: the slime goes with its line,
    // while a designer's tile object of the same kind stays. Standing it needs its sprite's frame.
    fs::create_directory_symlink(source / "data" / "sprites", data / "sprites");
    std::string with = layout(false), without = with;
    with.replace(with.find("\n\n"), 2, "\nplace: s enemigo_1 stand\n\n");
    with.replace(with.find("#  H"), 4, "#s H");
    std::ofstream(layouts / "room1.txt") << with;
    ASSERT_EQ(make_levels(), 0) << read_text(dir / "out.txt");
    // Tile objects of a kind's tile on the entities layer, with the class given.
    auto count = [&](const std::string& kind, const std::string& type) {
        const json m = read_json(map);
        const unsigned tile = tile_of(kind, m["tilesets"][1]["firstgid"].get<unsigned>());
        int n = 0;
        for (const json& o : m["layers"][1]["objects"])
            n += o.contains("gid") && (o["gid"].get<unsigned>() & 0x0FFFFFFFu) == tile && o["type"] == type;
        return n;
    };
    ASSERT_EQ(count("enemigo_1", "enemigo_1"), 1) << read_text(map);

    json m = read_json(map);
    const int designers = m["nextobjectid"].get<int>();
    m["layers"][1]["objects"].push_back({{"gid", tile_of("enemigo_1", m["tilesets"][1]["firstgid"].get<unsigned>())}, {"id", designers},
                                         {"name", ""}, {"x", 600}, {"y", 480}, {"width", 32}, {"height", 32},
                                         {"rotation", 0}, {"type", ""}, {"visible", true}});
    m["nextobjectid"] = designers + 1;
    write_json(map, m);
    std::ofstream(layouts / "room1.txt") << without;
    ASSERT_EQ(make_levels(), 0) << read_text(dir / "out.txt");
    EXPECT_EQ(count("enemigo_1", "enemigo_1"), 0) << "the layout no longer places it";
    EXPECT_EQ(count("enemigo_1", ""), 1) << "the designer's own slime is kept";
}

TEST_F(level_maker, a_tileset_the_makers_own_now_cover_moves_up_with_its_tiles) {
    write_layout(false);
    ASSERT_EQ(make_levels(), 0) << read_text(dir / "out.txt");
    // A designer's tileset where the maker's own tilesets now take the ids: the maker moves it
    // past them and renumbers its tile objects, flips kept.
    json m = read_json(map);
    write_json(data / "levels" / "decor.tsj",
               {{"name", "decor"}, {"tilecount", 2}, {"tiles", {{{"id", 1}, {"type", "roca"}}}}, {"type", "tileset"}});
    m["tilesets"].push_back({{"firstgid", 20}, {"source", "decor.tsj"}});
    int id = m["nextobjectid"].get<int>();
    m["layers"][1]["objects"].push_back({{"gid", (20u + 1u) | 0x40000000u}, {"id", id}, {"name", ""}, {"x", 200},
                                         {"y", 200}, {"width", 32}, {"height", 32}, {"rotation", 0}, {"type", ""},
                                         {"visible", true}});
    m["nextobjectid"] = id + 1;
    write_json(map, m);
    ASSERT_EQ(make_levels(), 0) << read_text(dir / "out.txt");

    json again = read_json(map);
    ASSERT_EQ(again["tilesets"].size(), 3u);
    unsigned tiles = 0;
    const json tileset = read_json(source / "data" / "tilesets" / "objects.tsj");
    for (const json& t : tileset["tiles"])
        tiles = std::max(tiles, t["id"].get<unsigned>() + 1);
    const unsigned first = again["tilesets"][2]["firstgid"].get<unsigned>();
    EXPECT_EQ(first, 1u + 17u + tiles) << "just past the terrain's 17 tiles and the objects'";
    const json& moved = again["layers"][1]["objects"].back();
    EXPECT_EQ(moved["gid"], (first + 1u) | 0x40000000u);
    const rt::scene_data s = load();
    const rt::placed_entity* rock = placed(s, "roca");
    ASSERT_NE(rock, nullptr);
    EXPECT_LT(rock->yscale, 0);
}

TEST_F(level_maker, writes_maps_as_tiled_does_and_a_second_run_changes_nothing) {
    write_layout(false);
    ASSERT_EQ(make_levels(), 0) << read_text(dir / "out.txt");
    const std::string first = read_text(map);
    EXPECT_EQ(first.rfind("{ \"compressionlevel\":-1,\n \"height\":16,", 0), 0u) << first.substr(0, 80);
    EXPECT_NE(first.back(), '\n') << "Tiled ends its files without a newline";
    ASSERT_EQ(make_levels(), 0);
    EXPECT_EQ(read_text(map), first);
    EXPECT_EQ(make_levels("--check"), 0);
}

// tools/tiled/to_tile_objects.py: a map made by hand, its objects turned into tile objects so
// that Tiled shows their pictures, places every entity exactly as before.
TEST(tile_objects, a_map_made_of_rectangles_and_points_places_the_same_entities_as_tile_objects) {
    auto dir = temp_dir();
    fs::create_directories(dir / "data" / "scenes");
    fs::create_directory_symlink(source / "data" / "tilesets", dir / "data" / "tilesets");
    fixture_map m;
    m.at("vars", 0, 0)                                       // a point, no sprite
        .at("heroe", 300, 200, json::array({{{"name", "depth"}, {"type", "float"}, {"value", -3}}}))  // a point
        .rect("btn_play", 220, 252, 200, 80)                  // its frame
        .rect("solidos", 0, 480, 320, 32)                     // stretched: a long wall
        .rect("init_level", 10, 20, 5, 5);                    // a rectangle, no sprite
    const fs::path map = m.write(dir / "data" / "scenes", "room_test");
    rt::kind_registry kinds;
    zv::register_kinds(kinds);
    kinds.seal();
    rt::sprite_bank sprites = rt::sprite_bank::load(source / "data" / "sprites" / "sprites.json");
    const rt::scene_data before = rt::load_tiled_scene(map, kinds, sprites);

    std::string cmd = "python3 " + (source / "tools" / "tiled" / "to_tile_objects.py").string() + " " + map.string() +
                      " >" + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << read_text(dir / "out.txt");

    const json converted = read_json(map);
    for (const json& o : converted["layers"][0]["objects"]) EXPECT_TRUE(o.contains("gid")) << o.dump();
    const rt::scene_data after = rt::load_tiled_scene(map, kinds, sprites);
    ASSERT_EQ(after.entities.size(), before.entities.size());
    for (std::size_t i = 0; i < before.entities.size(); ++i) {
        const auto &a = before.entities[i], &b = after.entities[i];
        SCOPED_TRACE(a.kind);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(b.xscale, a.xscale);
        EXPECT_EQ(b.yscale, a.yscale);
        EXPECT_EQ(b.properties, a.properties);
    }
}
