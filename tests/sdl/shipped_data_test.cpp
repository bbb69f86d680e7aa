// The game's own pictures, read the way the drawing side reads them: every sheet opens and is
// large enough for its frames, and the font has every printable character inside its picture.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/sdl/assets.hpp"
#include "runtime/sdl/font.hpp"
#include "runtime/sdl/platform.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

namespace fs = std::filesystem;

// The build must define this macro as the path of the shipped data folder.
const fs::path data_dir = ZARVIO_DATA_DIR;

class shipped_data : public testing::Test {
protected:
    // A software renderer over a plain surface lets the asset store load pictures without a
    // window.
    shipped_data()
        : bank(rt::sprite_bank::load(data_dir / "sprites" / "sprites.json")),
          surface(SDL_CreateRGBSurfaceWithFormat(0, 910, 512, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          assets(renderer.get(), SDL_PIXELFORMAT_RGB888, data_dir) {}

    // The order of these members matters: the renderer draws on the surface and the store uses the
    // renderer, so they are made in this order and destroyed in reverse.
    rt::sprite_bank bank;
    rt::sdl::surface_ptr surface;
    rt::sdl::renderer_ptr renderer;
    rt::sdl::asset_store assets;
};

TEST_F(shipped_data, every_sprite_sheet_opens_and_holds_its_frames) {
    int sheets = 0;
    bank.each([&](const rt::sprite_info& s) {
        SCOPED_TRACE(s.name + " in " + s.image);
        ++sheets;
        // Whatever is printed while loading is caught, so that a failure can show the reason next
        // to the sprite's name.
        testing::internal::CaptureStderr();
        auto* pic = assets.sheet(s);
        auto err = testing::internal::GetCapturedStderr();
        // Inside the lambda a failed assertion leaves only this call, so the remaining sheets are
        // still checked.
        ASSERT_NE(pic, nullptr) << err;
        int w = 0, h = 0;
        if (pic->pixels8) {
            // Kept as 8 bits: only opaque pictures may be.
            EXPECT_TRUE(pic->opaque);
            w = pic->pixels8->w;
            h = pic->pixels8->h;
        } else {
            SDL_QueryTexture(pic->texture, nullptr, nullptr, &w, &h);
        }
        // No column count means all frames in one row. Rows round up: 7 frames in 3 columns need
        // 3.
        int columns = s.columns > 0 ? s.columns : s.frames;
        int rows = (s.frames + columns - 1) / columns;
        EXPECT_GE(w, columns * s.frame_width);
        EXPECT_GE(h, rows * s.frame_height);
    });
    // An empty bank would otherwise pass without one check made.
    EXPECT_GT(sheets, 0);
}

TEST_F(shipped_data, the_font_has_every_printable_character_inside_its_picture) {
    auto font = rt::sdl::check_assets(data_dir, bank);
    auto* pic = assets.font_picture(font);
    ASSERT_NE(pic, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(pic->texture, nullptr, nullptr, &w, &h);
    EXPECT_GT(font.line_height(), 0);
    for (char c = rt::sdl::font_data::first_char; c <= rt::sdl::font_data::last_char; ++c) {
        SCOPED_TRACE(std::string("'") + c + "'");
        auto* g = font.find(c);
        ASSERT_NE(g, nullptr);
        if (c != rt::sdl::font_data::stand_in) {
            EXPECT_NE(g, font.find('\x01')) << "drawn as the stand-in";
        }
        EXPECT_GE(g->x, 0);
        EXPECT_GE(g->y, 0);
        // The right edge is exclusive, so a glyph may end exactly at the picture's width.
        EXPECT_LE(g->x + g->w, w);
        EXPECT_LE(g->y + g->h, h);
        EXPECT_GT(g->advance, 0);
    }
}

TEST_F(shipped_data, text_in_the_shipped_font_shows_in_its_colour) {
    rt::sdl::platform_options o;
    o.headless = true;
    o.data_dir = data_dir;
    rt::sdl::platform p(o, bank);
    sdl_test::scratch_data scratch;  // only for a place to put the screenshot
    auto png = sdl_test::shoot(p, scratch.dir() / "text.png", [](rt::canvas& cv) {
        // On black, every pixel that is not black must come from the text.
        cv.clear(rt::black);
        cv.text(455, 200, "ZARVIO 0123", {255, 0, 0}, 1, rt::halign::center);
    });
    sdl_test::picture shot(png);
    int red = 0, other = 0;
    // The searched box is 310 by 70 pixels and centred on 455, as the text is.
    for (int y = 190; y < 260; ++y)
        for (int x = 300; x < 610; ++x) {
            auto c = shot.at(x, y);
            if (c == rt::color{0, 0, 0}) continue;
            (c.g == 0 && c.b == 0 ? red : other)++;
        }
    EXPECT_GT(red, 100);
    // Soft glyph edges pass as well: red blended over black gets darker but gains no green or
    // blue.
    EXPECT_EQ(other, 0) << "the glyphs are tinted, not drawn in their own colours";
}

}  // namespace
