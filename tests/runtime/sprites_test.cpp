// The sprite manifest headless runs read, and colours as scene files write them.
#include <gtest/gtest.h>

#include "runtime/sprite.hpp"
#include "runtime/types.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

// The hero gives every optional key and the block gives only image, frame_width and frame_height,
// so whatever is asserted about the block beyond those three is a loader default.
TEST(sprite_manifest, gives_every_sprites_facts_with_defaults_for_what_is_left_out) {
    temp_dir dir;
    auto file = dir.write("sprites.json", R"({"sprites": {
        "spr_hero": {"image": "hero.png", "frame_width": 24, "frame_height": 32, "frames": 6, "columns": 3,
                     "origin": [12, 31], "bbox": [4, 2, 20, 32], "speed": 0.25},
        "spr_block": {"image": "terrain/block.png", "frame_width": 16, "frame_height": 16}}})");
    rt::sprite_bank bank = rt::sprite_bank::load(file);
    // The bank's folder is the directory the manifest sits in, not the path of the manifest
    // itself.
    EXPECT_EQ(bank.folder(), dir.path());
    const rt::sprite_info& hero = bank.get("spr_hero");
    EXPECT_EQ(hero.name, "spr_hero");
    EXPECT_EQ(hero.image, "hero.png");
    EXPECT_EQ(hero.frames, 6);
    EXPECT_EQ(hero.columns, 3);
    EXPECT_EQ(hero.origin_x, 12);
    EXPECT_EQ(hero.origin_y, 31);
    // The four bbox numbers are read as left, top, right, bottom. From [4, 2, 20, 32] the first
    // gives left 4 and the last gives bottom 32, so these two checks catch a loader that swaps the
    // ends or reads a width and height.
    EXPECT_EQ(hero.bbox.left, 4);
    EXPECT_EQ(hero.bbox.bottom, 32);
    // 0.25 has an exact binary form, so comparing with plain equality is sound here.
    EXPECT_EQ(hero.speed, 0.25);
    const rt::sprite_info& block = bank.get("spr_block");
    EXPECT_EQ(block.frames, 1);
    EXPECT_EQ(block.columns, 0);
    EXPECT_EQ(block.origin_x, 0);
    EXPECT_EQ(block.bbox.right, 16) << "the whole frame collides by default";
    EXPECT_EQ(block.bbox.bottom, 16);
    EXPECT_EQ(block.speed, 0);
    // An unknown name has two outcomes: find answers with a null pointer that the caller must
    // check, while get throws.
    EXPECT_EQ(bank.find("spr_none"), nullptr);
    EXPECT_THROW(bank.get("spr_none"), std::out_of_range);
    // Counting the visits shows that each sprite is handed over once, with none skipped or
    // repeated.
    int count = 0;
    bank.each([&](const rt::sprite_info&) { ++count; });
    EXPECT_EQ(count, 2);
}

// One manifest that load must refuse. The name becomes the test's suffix, so it must be unique in
// the table and hold only letters, digits and underscores; says is a fragment the error message
// must contain.
struct bad_manifest {
    const char* name;
    const char* text;
    const char* says;
};

class refused_manifest : public ::testing::TestWithParam<bad_manifest> {};

TEST_P(refused_manifest, names_the_file_and_the_sprite) {
    temp_dir dir;
    auto file = dir.write("sprites.json", GetParam().text);
    // The exception is caught by hand because its text matters as well as its type. If load
    // returns normally, ADD_FAILURE reports it; an exception not derived from std::runtime_error
    // escapes the catch and fails the test too.
    try {
        rt::sprite_bank::load(file);
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().says), std::string::npos) << msg;
    }
}

// Most fragments pair the sprite with the offending key, as in "spr_b: origin", so a message
// naming the wrong field fails. The first two cases break before any sprite is reached and expect
// a general phrase instead. In inside_out, left is 6 and right is 2. Of the number cases, 3e9
// columns is past the 2147483647 a 32-bit int can hold, while 2.5 frames is in range but not
// whole.
INSTANTIATE_TEST_SUITE_P(
    manifests, refused_manifest,
    ::testing::Values(
        bad_manifest{"not_json", "{\"sprites\": ", "not valid JSON"},
        bad_manifest{"no_sprites", "{\"sprite\": {}}", "\"sprites\""},
        bad_manifest{"no_image", R"({"sprites": {"spr_a": {"frame_width": 8, "frame_height": 8}}})", "spr_a"},
        bad_manifest{"bad_origin", R"({"sprites": {"spr_b": {"image": "b.png", "frame_width": 8, "frame_height": 8, "origin": [1]}}})",
                     "spr_b: origin"},
        bad_manifest{"bad_bbox", R"({"sprites": {"spr_c": {"image": "c.png", "frame_width": 8, "frame_height": 8, "bbox": [0, 0, 8]}}})",
                     "spr_c: bbox"},
        bad_manifest{"inside_out", R"({"sprites": {"spr_d": {"image": "d.png", "frame_width": 8, "frame_height": 8, "bbox": [6, 0, 2, 8]}}})",
                     "spr_d: bbox is inside out"},
        bad_manifest{"no_size", R"({"sprites": {"spr_e": {"image": "e.png", "frame_width": 0, "frame_height": 8}}})",
                     "spr_e: frame_width"},
        bad_manifest{"no_frames", R"({"sprites": {"spr_f": {"image": "f.png", "frame_width": 8, "frame_height": 8, "frames": 0}}})",
                     "spr_f: frames"},
        // Numbers that would not fit the integers they are read into, or overflow a sheet's size.
        bad_manifest{"huge_frame", R"({"sprites": {"spr_g": {"image": "g.png", "frame_width": 1e300, "frame_height": 8}}})",
                     "spr_g: frame_width"},
        bad_manifest{"fractional_frames", R"({"sprites": {"spr_h": {"image": "h.png", "frame_width": 8, "frame_height": 8, "frames": 2.5}}})",
                     "spr_h: frames"},
        bad_manifest{"huge_columns", R"({"sprites": {"spr_i": {"image": "i.png", "frame_width": 8, "frame_height": 8, "columns": 3e9}}})",
                     "spr_i: columns"},
        bad_manifest{"far_origin", R"({"sprites": {"spr_j": {"image": "j.png", "frame_width": 8, "frame_height": 8, "origin": [1e300, 0]}}})",
                     "spr_j: origin"},
        bad_manifest{"text_speed", R"({"sprites": {"spr_k": {"image": "k.png", "frame_width": 8, "frame_height": 8, "speed": "fast"}}})",
                     "spr_k: speed"},
        bad_manifest{"sprite_not_an_object", R"({"sprites": {"spr_l": 7}})", "spr_l"}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder exists but the file does not, so the failure comes from opening the manifest, and the
// message must carry the full path that was asked for.
TEST(sprite_manifest, a_missing_manifest_is_named) {
    temp_dir dir;
    try {
        rt::sprite_bank::load(dir / "none.json");
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "none.json").string()), std::string::npos);
    }
}

// The name is the key. Adding "spr" with 2 frames and then with 5 must neither throw nor keep the
// older entry, so get returns 5.
TEST(sprite_bank, a_sprite_added_again_replaces_the_first) {
    rt::sprite_bank bank;
    rt::sprite_info s;
    s.name = "spr";
    s.frames = 2;
    bank.add(s);
    s.frames = 5;
    bank.add(s);
    EXPECT_EQ(bank.get("spr").frames, 5);
}

// An expected value of nullopt means that the text must be refused.
struct colour_case {
    const char* text;
    std::optional<rt::color> expected;
};

class colour : public ::testing::TestWithParam<colour_case> {};

TEST_P(colour, is_exactly_hash_and_six_hex_digits) {
    EXPECT_EQ(rt::parse_color(GetParam().text), GetParam().expected);
}

// Digits are accepted in either case, even mixed. The refused texts each break one rule: no hash,
// five digits, eight digits, or a G that is not a hex digit.
INSTANTIATE_TEST_SUITE_P(table, colour,
                         ::testing::Values(colour_case{"#1B2038", rt::color{0x1B, 0x20, 0x38}},
                                           colour_case{"#ffffff", rt::white}, colour_case{"#000000", rt::black},
                                           colour_case{"#aBcDeF", rt::color{0xAB, 0xCD, 0xEF}},
                                           colour_case{"1B2038", std::nullopt}, colour_case{"#1B203", std::nullopt},
                                           colour_case{"#1B2038FF", std::nullopt}, colour_case{"#GG0000", std::nullopt},
                                           colour_case{"", std::nullopt}));

TEST(colour_text, is_written_back_as_upper_case_hex) {
    EXPECT_EQ(rt::to_hex({0x1B, 0x20, 0x38}), "#1B2038");
    EXPECT_EQ(rt::to_hex(rt::white), "#FFFFFF");
    // Channels below 16 need a leading zero: 1, 2, 254 must become "#0102FE", or the text would be
    // too short to parse back. The extra parentheses keep the macro from splitting the braced list
    // at its commas.
    EXPECT_EQ(rt::parse_color(rt::to_hex({1, 2, 254})), (rt::color{1, 2, 254}));
}

}  // namespace
}  // namespace zt
