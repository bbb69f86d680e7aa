// Start-up refuses missing files with a message that names them; a file that is there but
// broken is reported once when first drawn and otherwise left out.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/assets.hpp"
#include "runtime/sdl/platform.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

namespace fs = std::filesystem;

// Constructs a platform and throws it away at once: the answer is the text of the error its
// constructor threw, or an empty string when it came up. Only std::runtime_error is caught, so an
// exception of another type leaves the function and fails the calling test.
std::string start_up_error(sdl_test::scratch_data& d) {
    try {
        rt::sdl::platform p(d.options(true), d.sprites());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Each row damages its own scratch data in one way and lists pieces of text that the start-up
// error must contain. The wording around those pieces is free to change.
TEST(assets, missing_files_stop_start_up_naming_the_file) {
    struct row {
        std::string name;
        // Runs before the platform is built, and may change the files on disk as well as the
        // registered sprites.
        std::function<void(sdl_test::scratch_data&)> break_it;
        std::vector<std::string> message_has;
    };
    const std::vector<row> rows{
        {"sprite sheet",
         [](auto& d) {
             // The sprite is registered without a picture being written for it, so the message has
             // to give both the path and the sprite that wanted it.
             rt::sprite_info s;
             s.name = "spr_ghost";
             s.image = "ghost_sheet.png";
             s.frame_width = s.frame_height = 8;
             d.sprites().add(s);
         },
         {"missing sprite sheet", "sprites/ghost_sheet.png", "(sprite spr_ghost)"}},
        {"the first of several, by name, and how many more",
         [](auto& d) {
             // Registered out of order on purpose: naming spr_a shows that the report goes by name
             // and not by order of adding. Three are missing and one is named, which leaves "2
             // more".
             for (const char* n : {"spr_c", "spr_a", "spr_b"}) {
                 rt::sprite_info s;
                 s.name = n;
                 s.image = std::string(n) + ".png";
                 s.frame_width = s.frame_height = 8;
                 d.sprites().add(s);
             }
         },
         {"sprites/spr_a.png (sprite spr_a)", "and 2 more"}},
        {"font glyph table", [](auto& d) { fs::remove(d.dir() / "fonts" / "font1.json"); },
         {"missing font", "fonts/font1.json"}},
        {"font picture", [](auto& d) { fs::remove(d.dir() / "fonts" / "font1.png"); },
         {"missing font picture", "fonts/font1.png"}},
        {"font glyph table that is not JSON", [](auto& d) { d.write_file("fonts/font1.json", "{\"image\": "); },
         {"font1.json"}},
        {"font glyph of the wrong shape",
         [](auto& d) { d.write_file("fonts/font1.json", R"({"image": "font1.png", "line_height": 9, "glyphs": {"A": [1, 2]}})"); },
         {"font1.json", "glyph \"A\""}},
        // What is cut out of a picture must lie inside it, and every number must fit its integer.
        {"font glyph outside its picture",
         [](auto& d) { d.write_file("fonts/font1.json", R"({"image": "font1.png", "line_height": 9, "glyphs": {"A": [0, 0, 4, 5000, 0, 0, 5]}})"); },
         {"font1.json", "glyph \"A\"", "outside the picture", "font1.png"}},
        {"font glyph taller than any picture",
         [](auto& d) { d.write_file("fonts/font1.json", R"({"image": "font1.png", "line_height": 9, "glyphs": {"A": [0, 0, 4, 14000000, 0, 0, 5]}})"); },
         {"font1.json", "glyph \"A\" height"}},
        {"font glyph of a number no int holds",
         [](auto& d) { d.write_file("fonts/font1.json", R"({"image": "font1.png", "line_height": 9, "glyphs": {"A": [1e300, 0, 4, 5, 0, 0, 5]}})"); },
         {"font1.json", "glyph \"A\" x"}},
        {"font advance that would run the pen over",
         [](auto& d) { d.write_file("fonts/font1.json", R"({"image": "font1.png", "line_height": 9, "glyphs": {"A": [0, 0, 4, 5, 0, 0, 2147483647]}})"); },
         {"font1.json", "glyph \"A\" advance"}},
        {"font line height of zero",
         [](auto& d) { d.write_file("fonts/font1.json", R"({"image": "font1.png", "line_height": 0, "glyphs": {}})"); },
         {"font1.json", "line_height"}},
        {"sprite frames beyond the sheet",
         [](auto& d) {
             // The picture is made for two colours and only then is the frame count raised to 5,
             // so the file exists and the mismatch lies in its size.
             rt::sprite_info s = d.add_sheet("spr_short", 4, 4, {{1, 2, 3}, {4, 5, 6}});
             s.frames = 5;
             d.sprites().add(s);
         },
         {"sprites/spr_short.png", "(sprite spr_short)", "too small for 5 frames"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        sdl_test::scratch_data d;
        // A sound sheet beside the damage, so that the message has to pick out the broken item.
        d.add_sheet("spr_fine", 4, 4, {{1, 2, 3}});
        r.break_it(d);
        auto message = start_up_error(d);
        // An empty message means that the platform was built. The assertion leaves the whole test,
        // so the rows after a failing one do not run.
        ASSERT_FALSE(message.empty()) << "start-up went ahead";
        for (const auto& part : r.message_has) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// The counterpart of the table above: the same scratch data with nothing broken must start, or the
// errors there could come from the data itself.
TEST(assets, complete_data_starts) {
    sdl_test::scratch_data d;
    d.add_sheet("spr_fine", 4, 4, {{1, 2, 3}});
    EXPECT_EQ(start_up_error(d), "");
}

TEST(assets, a_broken_sheet_is_reported_once_and_not_drawn) {
    sdl_test::scratch_data d;
    auto good = d.add_sheet("spr_good", 10, 10, {{0, 255, 0}});
    auto bad = d.add_sheet("spr_bad", 10, 10, {{255, 0, 0}});
    // Written over the sheet after it was made: a file of that name is there, so start-up goes
    // through, and the bad contents only matter when the sprite is drawn.
    d.write_file("sprites/spr_bad.png", "not a picture at all");
    rt::sdl::platform p(d.options(true), d.sprites());
    // Capturing begins once the platform exists, so the text examined below comes from drawing
    // alone.
    testing::internal::CaptureStderr();
    fs::path png;
    // Three frames, because a report made at each draw would look right after only one. The path
    // kept is that of the last shot.
    for (int frame = 0; frame < 3; ++frame)
        png = sdl_test::shoot(p, d.dir() / "shot.png", [&](rt::canvas& cv) {
            cv.clear({0, 0, 0});
            // The broken sprite goes first, so the good one after it shows that the frame carried
            // on.
            cv.sprite(bad, 0, 100, 100, 1, 1, 0, 1, rt::white);
            cv.sprite(good, 0, 200, 100, 1, 1, 0, 1, rt::white);
        });
    auto err = testing::internal::GetCapturedStderr();
    auto first = err.find("spr_bad.png");
    ASSERT_NE(first, std::string::npos) << err;
    // The search resumes one character past the first hit, so it can only find a second mention.
    EXPECT_EQ(err.find("spr_bad.png", first + 1), std::string::npos) << "reported more than once:\n" << err;
    EXPECT_NE(err.find("sprite spr_bad"), std::string::npos) << err;
    sdl_test::picture pic(png);
    // Five pixels in from where the broken sprite was put, the black of the clear is still there.
    EXPECT_EQ(pic.at(105, 105), (rt::color{0, 0, 0}));
    EXPECT_EQ(pic.at(205, 105), (rt::color{0, 255, 0})) << "the rest of the frame is drawn";
}

}  // namespace

// Pictures a scene stops showing are let go after a while; what is still drawn, or still on
// screen without being painted again, stays. Deleting a sheet's file shows which is which: a
// picture let go cannot come back.
TEST(assets, pictures_not_drawn_for_a_while_are_let_go_and_drawn_ones_stay) {
    sdl_test::scratch_data d;
    auto drawn = d.add_sheet("spr_drawn", 8, 8, {{0, 255, 0}});
    auto kept = d.add_sheet("spr_kept", 8, 8, {{0, 0, 255}});
    auto gone = d.add_sheet("spr_gone", 8, 8, {{255, 0, 0}});
    // A software renderer on a small surface needs no window. The order of these three
    // declarations matters: they are destroyed in reverse, so the store goes before its renderer
    // and the renderer before the surface it draws into.
    rt::sdl::surface_ptr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888));
    rt::sdl::renderer_ptr r(SDL_CreateSoftwareRenderer(target.get()));
    rt::sdl::asset_store assets(r.get(), SDL_PIXELFORMAT_RGB888, d.dir());
    // Loads the three pictures while their files still exist. From the removal on, a picture can
    // only come from what the store holds.
    for (const auto* s : {&drawn, &kept, &gone}) ASSERT_NE(assets.sheet(*s), nullptr);
    for (const auto* s : {&drawn, &kept, &gone}) fs::remove(d.dir() / "sprites" / s->image);

    // Plays n frames in which one picture is asked for each time, one is only marked through keep,
    // and the third is left alone. The marking has to come before the sweep of the same frame, or
    // that sweep could drop the picture.
    auto frames = [&](std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) {
            assets.sheet(drawn);
            if (assets.sweep_due()) assets.keep(kept);
            assets.sweep();
        }
    };
    frames(rt::sdl::asset_store::frames_kept_unused / 2);
    testing::internal::CaptureStderr();
    // Asking for the picture also counts as using it, so its unused time starts again here. That
    // is why the next run lasts the full limit and not the remaining half.
    EXPECT_NE(assets.sheet(gone), nullptr) << "let go too soon";
    // Sweeps come only at intervals, so two intervals are added to the limit to be sure that one
    // falls after it has passed.
    frames(rt::sdl::asset_store::frames_kept_unused + 2 * rt::sdl::asset_store::sweep_every);
    EXPECT_NE(assets.sheet(drawn), nullptr);
    EXPECT_NE(assets.sheet(kept), nullptr);
    // With its file deleted the picture cannot be loaded again, so null shows that it was let go.
    // The failed load also writes the sprite's name to the captured error output.
    EXPECT_EQ(assets.sheet(gone), nullptr) << "still held after it was not drawn for long";
    auto err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("spr_gone"), std::string::npos) << err;
}
