// PNG files in and out: every kind of PNG decodes to the pixels it holds (opaque palettes as
// 8-bit pictures with their own colours), what the game writes reads back the same, and broken
// files give a reason rather than a crash. The PNGs of every kind are made here with libpng's own
// writer, so the reader is checked against files it did not write itself.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "runtime/sdl/png_file.hpp"
#include "runtime/sdl/platform.hpp"
#include "tests/sdl/scratch_data.hpp"

namespace {

namespace fs = std::filesystem;

struct rgba {
    int r, g, b, a;
    bool operator==(const rgba&) const = default;
};

std::ostream& operator<<(std::ostream& o, const rgba& c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The pixel of a 32-bit ARGB8888 surface, whatever the machine's byte order.
rgba argb_at(const SDL_Surface* s, int x, int y) {
    auto p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};
}

int index_at(const SDL_Surface* s, int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x]; }

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// What libpng is asked to write: rows of one byte a sample for depths up to 8 (libpng packs them),
// two big-endian bytes a sample at 16.
struct png_spec {
    int width = 0, height = 0, depth = 8, colour_type = 0;
    bool interlaced = false;
    const png_color* palette = nullptr;
    int palette_size = 0;
    const png_byte* trns_alpha = nullptr;  // palette pictures
    int trns_count = 0;
    const png_color_16* trns_colour = nullptr;  // grey and RGB pictures
    const png_byte* rows = nullptr;
    std::size_t row_bytes = 0;
};

void ignore_warning(png_structp, png_const_charp) {}

// Plain C inside: libpng's errors come back by longjmp.
bool write_with_libpng(const char* file, const png_spec* s) {
    std::FILE* f = std::fopen(file, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(s->width), png_uint_32(s->height), s->depth, s->colour_type,
                 s->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (s->palette) png_set_PLTE(png, info, s->palette, s->palette_size);
    if (s->trns_alpha || s->trns_colour)
        png_set_tRNS(png, info, s->trns_alpha, s->trns_alpha ? s->trns_count : 0, s->trns_colour);
    png_write_info(png, info);
    if (s->depth < 8) png_set_packing(png);
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < s->height; ++y) png_write_row(png, s->rows + std::size_t(y) * s->row_bytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

constexpr int pic_w = 13, pic_h = 9;  // odd sizes: partial bytes at low depths, short interlace passes

int channels_of(int colour_type) {
    switch (colour_type) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;  // palette index
    }
}

struct kind_case {
    std::string name;
    int colour_type, depth;
    bool interlaced = false;
    int palette_size = 0;
    std::vector<png_byte> trns_alpha = {};  // palette tRNS, as written (it may be short)
    bool trns_colour = false;               // grey or RGB tRNS: the colour of pixel (0, 0) is see-through
};

// Sample c of pixel (x, y), different from its neighbours: a palette index, or a number below
// 2^depth (below 256 at 16 bits, where it becomes the high byte).
unsigned sample(const kind_case& k, int x, int y, int c) {
    unsigned top = k.colour_type == PNG_COLOR_TYPE_PALETTE ? unsigned(k.palette_size)
                                                           : std::min(1u << k.depth, 256u);
    return (unsigned(x) * 7 + unsigned(y) * 13 + unsigned(c) * 61 + unsigned(x * y) * 3) % top;
}

// The palette of a case: colours apart from each other and from white, SDL's filler colour.
png_color palette_entry(int i) { return {png_byte(i * 37 % 251), png_byte(200 - i * 5), png_byte(i * 11 % 199)}; }

// A sample as written: at 16 bits its low byte is far from its high one, so that keeping the
// wrong byte, or rounding instead of dropping the low byte, shows.
unsigned written(unsigned v, int depth) { return depth == 16 ? v << 8 | (255 - v) : v; }

// The 8-bit value a written sample stands for once decoded: low depths are widened to the full
// scale and 16-bit samples keep their high byte.
int widened(unsigned v, int depth) {
    if (depth == 16) return int(v >> 8);
    return int(v * 255 / ((1u << depth) - 1));
}

std::string write_case(const fs::path& file, const kind_case& k) {
    int channels = channels_of(k.colour_type);
    int bytes_per_sample = k.depth == 16 ? 2 : 1;
    std::vector<png_byte> rows;
    for (int y = 0; y < pic_h; ++y)
        for (int x = 0; x < pic_w; ++x)
            for (int c = 0; c < channels; ++c) {
                unsigned v = written(sample(k, x, y, c), k.depth);
                if (bytes_per_sample == 2) rows.push_back(png_byte(v >> 8));
                rows.push_back(png_byte(v));
            }
    std::vector<png_color> palette;
    for (int i = 0; i < k.palette_size; ++i) palette.push_back(palette_entry(i));
    png_color_16 key{};
    if (k.trns_colour) {
        auto at_origin = [&](int c) { return png_uint_16(written(sample(k, 0, 0, c), k.depth)); };
        key.gray = at_origin(0);
        if (channels >= 3) key.red = at_origin(0), key.green = at_origin(1), key.blue = at_origin(2);
    }
    png_spec s;
    s.width = pic_w;
    s.height = pic_h;
    s.depth = k.depth;
    s.colour_type = k.colour_type;
    s.interlaced = k.interlaced;
    s.palette = palette.empty() ? nullptr : palette.data();
    s.palette_size = k.palette_size;
    s.trns_alpha = k.trns_alpha.empty() ? nullptr : k.trns_alpha.data();
    s.trns_count = int(k.trns_alpha.size());
    s.trns_colour = k.trns_colour ? &key : nullptr;
    s.rows = rows.data();
    s.row_bytes = std::size_t(pic_w) * channels * bytes_per_sample;
    return write_with_libpng(file.c_str(), &s) ? "" : "libpng could not write the case";
}

// What a pixel of a case must decode to, worked out from the samples written.
rgba expected(const kind_case& k, int x, int y) {
    auto v = [&](int c) { return widened(written(sample(k, x, y, c), k.depth), k.depth); };
    auto keyed = [&](int channels) {
        for (int c = 0; c < channels; ++c)
            if (sample(k, x, y, c) != sample(k, 0, 0, c)) return false;
        return k.trns_colour;
    };
    switch (k.colour_type) {
        case PNG_COLOR_TYPE_PALETTE: {
            int i = int(sample(k, x, y, 0));
            auto e = palette_entry(i);
            int a = i < int(k.trns_alpha.size()) ? k.trns_alpha[std::size_t(i)] : 255;
            return {e.red, e.green, e.blue, a};
        }
        case PNG_COLOR_TYPE_GRAY: return {v(0), v(0), v(0), keyed(1) ? 0 : 255};
        case PNG_COLOR_TYPE_GRAY_ALPHA: return {v(0), v(0), v(0), v(1)};
        case PNG_COLOR_TYPE_RGB: return {v(0), v(1), v(2), keyed(3) ? 0 : 255};
        default: return {v(0), v(1), v(2), v(3)};
    }
}

class png_files : public testing::Test {
protected:
    png_files() : dir_(fs::temp_directory_path() / ("zarvio_png_test_" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    ~png_files() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file(const std::string& name) const { return dir_ / name; }

private:
    fs::path dir_;
};

TEST_F(png_files, every_kind_decodes_to_its_pixels) {
    using std::vector;
    constexpr int P = PNG_COLOR_TYPE_PALETTE, G = PNG_COLOR_TYPE_GRAY, GA = PNG_COLOR_TYPE_GRAY_ALPHA,
                  RGB = PNG_COLOR_TYPE_RGB, RGBA = PNG_COLOR_TYPE_RGB_ALPHA;
    const vector<kind_case> cases{
        {"palette, 8 bits", P, 8, false, 40},
        {"palette, 4 bits", P, 4, false, 16},
        {"palette, 2 bits", P, 2, false, 3},
        {"palette, 1 bit", P, 1, false, 2},
        {"palette, tRNS that is all 255 (and shorter than the palette)", P, 8, false, 30, {255, 255, 255}},
        {"palette, interlaced", P, 4, true, 11},
        {"palette with see-through and half see-through colours", P, 8, false, 20, {0, 128, 255, 7}},
        {"palette, 2 bits, one see-through colour", P, 2, false, 4, {255, 255, 0}},
        {"palette with tRNS, interlaced", P, 8, true, 20, {10, 255, 90}},
        {"grey, 8 bits", G, 8},
        {"grey, 1 bit", G, 1},
        {"grey, 2 bits", G, 2},
        {"grey, 4 bits, with a see-through grey", G, 4, false, 0, {}, true},
        {"grey, 16 bits", G, 16},
        {"grey and alpha, 8 bits", GA, 8},
        {"grey and alpha, 16 bits", GA, 16},
        {"RGB, 8 bits", RGB, 8},
        {"RGB, 8 bits, with a see-through colour", RGB, 8, false, 0, {}, true},
        {"RGB, 16 bits", RGB, 16},
        {"RGB, 16 bits, with a see-through colour", RGB, 16, false, 0, {}, true},
        {"RGB, interlaced", RGB, 8, true},
        {"RGBA, 8 bits", RGBA, 8},
        {"RGBA, 16 bits", RGBA, 16},
        {"RGBA, 16 bits, interlaced", RGBA, 16, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto png = file("case.png");
        ASSERT_EQ(write_case(png, k), "");
        std::string error = "left from before";
        auto s = rt::sdl::load_png(png, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(error, "");
        ASSERT_EQ(s->w, pic_w);
        ASSERT_EQ(s->h, pic_h);
        bool opaque_palette = k.colour_type == P && std::all_of(k.trns_alpha.begin(), k.trns_alpha.end(),
                                                                 [](png_byte a) { return a == 255; });
        if (opaque_palette) {
            ASSERT_EQ(s->format->format, Uint32{SDL_PIXELFORMAT_INDEX8});
            const SDL_Palette* pal = s->format->palette;
            ASSERT_NE(pal, nullptr);
            ASSERT_GE(pal->ncolors, k.palette_size);
            for (int i = 0; i < k.palette_size; ++i) {
                auto e = palette_entry(i);
                const SDL_Color& c = pal->colors[i];
                EXPECT_EQ((rgba{c.r, c.g, c.b, c.a}), (rgba{e.red, e.green, e.blue, 255})) << "colour " << i;
            }
            int wrong = 0;
            for (int y = 0; y < pic_h; ++y)
                for (int x = 0; x < pic_w; ++x) wrong += index_at(s.get(), x, y) != int(sample(k, x, y, 0));
            EXPECT_EQ(wrong, 0) << "pixels with the wrong colour index";
        } else {
            ASSERT_EQ(s->format->format, Uint32{SDL_PIXELFORMAT_ARGB8888});
            for (int y = 0; y < pic_h; ++y)
                for (int x = 0; x < pic_w; ++x)
                    ASSERT_EQ(argb_at(s.get(), x, y), expected(k, x, y)) << "at " << x << "," << y;
        }
    }
}

TEST_F(png_files, what_is_written_reads_back_the_same) {
    // Rows with spare bytes at their ends, as SDL's surfaces and screenshots have.
    constexpr int w = 37, h = 21;
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        int bpp = alpha ? 4 : 3, pitch = w * bpp + 5;
        std::vector<unsigned char> pixels(std::size_t(pitch) * h, 0xee);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < bpp; ++c) pixels[std::size_t(y) * pitch + x * bpp + c] = Uint8(x * 7 + y * 29 + c * 83);
        auto png = file(alpha ? "rgba.png" : "rgb.png");
        if (alpha)
            rt::sdl::save_png_rgba(png, pixels.data(), w, h, pitch);
        else
            rt::sdl::save_png(png, pixels.data(), w, h, pitch);
        std::string error;
        auto s = rt::sdl::load_png(png, error);
        ASSERT_TRUE(s) << error;
        ASSERT_EQ(s->format->format, Uint32{SDL_PIXELFORMAT_ARGB8888});
        ASSERT_EQ(s->w, w);
        ASSERT_EQ(s->h, h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* p = &pixels[std::size_t(y) * pitch + x * bpp];
                wrong += argb_at(s.get(), x, y) != rgba{p[0], p[1], p[2], alpha ? p[3] : 255};
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(png_files, broken_files_give_a_reason_and_no_picture) {
    // A picture of noise, so that its compressed data is long enough to cut in the middle.
    constexpr int w = 64, h = 64;
    std::vector<unsigned char> noise(std::size_t(w) * h * 3);
    std::uint32_t seed = 12345;
    for (auto& b : noise) b = Uint8((seed = seed * 1664525 + 1013904223) >> 24);
    auto good = file("good.png");
    rt::sdl::save_png(good, noise.data(), w, h, w * 3);
    const std::string bytes = read_bytes(good);
    auto idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    std::size_t idat_length = std::size_t(Uint8(bytes[idat - 4])) << 24 | std::size_t(Uint8(bytes[idat - 3])) << 16 |
                              std::size_t(Uint8(bytes[idat - 2])) << 8 | Uint8(bytes[idat - 1]);
    ASSERT_GT(idat_length, 1000u);
    auto data_start = idat + 4;

    // A header for a picture of 20000 x 20000 pixels, and a little data after it.
    auto chunk = [](const std::string& type, const std::string& body) {
        auto be = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
        std::string typed = type + body;
        auto crc = png_uint_32(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
        return be(std::uint32_t(body.size())) + typed + be(crc);
    };
    const std::string signature = bytes.substr(0, 8);
    const std::string huge_header = std::string{0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20, 8, 2, 0, 0, 0};

    struct broken_case {
        std::string name;
        std::function<fs::path()> make;
        std::string reason_has;  // empty: any reason
    };
    const std::vector<broken_case> cases{
        {"missing file", [&] { return file("nowhere.png"); }, "No such file"},
        {"a text file named .png",
         [&] {
             write_bytes(file("text.png"), "this is not a picture, only some words in a file\n");
             return file("text.png");
         },
         "not a PNG"},
        {"an empty file",
         [&] {
             write_bytes(file("empty.png"), "");
             return file("empty.png");
         },
         "not a PNG"},
        {"a folder", [&] { return file(""); }, ""},
        {"cut in the middle of its image data",
         [&] {
             write_bytes(file("cut.png"), bytes.substr(0, data_start + idat_length / 2));
             return file("cut.png");
         },
         "ends too early"},
        {"cut just after its signature",
         [&] {
             write_bytes(file("signature.png"), signature);
             return file("signature.png");
         },
         "ends too early"},
        {"image data damaged",
         [&] {
             std::string damaged = bytes;
             for (std::size_t i = data_start + 100; i < data_start + 140; ++i) damaged[i] = char(~damaged[i]);
             write_bytes(file("damaged.png"), damaged);
             return file("damaged.png");
         },
         ""},
        {"absurdly large",
         [&] {
             write_bytes(file("huge.png"), signature + chunk("IHDR", huge_header) + chunk("IDAT", std::string(16, 'x')) +
                                               chunk("IEND", ""));
             return file("huge.png");
         },
         "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto png = c.make();
        std::string error;
        testing::internal::CaptureStderr();
        auto s = rt::sdl::load_png(png, error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the reader printed";
        EXPECT_FALSE(s);
        EXPECT_FALSE(error.empty());
        if (!c.reason_has.empty()) {
            EXPECT_NE(error.find(c.reason_has), std::string::npos) << error;
        }
    }
    // The file all the cases were cut from is fine.
    std::string error;
    EXPECT_TRUE(rt::sdl::load_png(good, error)) << error;
}

TEST_F(png_files, a_screenshot_that_cannot_be_written_throws_naming_the_file) {
    const unsigned char pixel[3] = {1, 2, 3};
    struct failing_case {
        std::string name;
        fs::path target;
        int width, pitch;
    };
    const std::vector<failing_case> cases{
        {"into a folder that is not there", file("no such folder") / "shot.png", 1, 3},
        {"onto a folder", file(""), 1, 3},
        {"rows shorter than the picture", file("short rows.png"), 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            rt::sdl::save_png(c.target, pixel, c.width, 1, c.pitch);
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cannot write screenshot " + c.target.string() + ": ", 0), 0u)
                << e.what();
        }
        EXPECT_FALSE(fs::is_regular_file(c.target)) << "a broken file is left behind";
    }
}

// A picture kept as 8 bits draws exactly as the same picture stored as RGBA: whole, cut into
// frames, mirrored, turned, faded and as a background that covers the whole frame.
TEST(png_palettes, an_opaque_palette_picture_draws_as_its_rgba_twin) {
    constexpr int w = 910, h = 512, colours = 200;
    auto colour_at = [](int x, int y) { return (x / 3 + y / 5 * 7 + x * y % 11) % colours; };
    auto entry = [](int i) { return png_color{png_byte(i), png_byte(255 - i), png_byte(i * 3 % 256)}; };
    sdl_test::scratch_data as_rgba, as_palette;
    for (auto* d : {&as_rgba, &as_palette}) {
        d->add_painted("spr_back", w, h, [&](int x, int y) {
            auto e = entry(colour_at(x, y));
            return SDL_Color{e.red, e.green, e.blue, 255};
        });
    }
    // The same picture again as a palette PNG, over the RGBA one.
    std::vector<png_byte> indices;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) indices.push_back(png_byte(colour_at(x, y)));
    std::vector<png_color> palette;
    for (int i = 0; i < colours; ++i) palette.push_back(entry(i));
    png_spec s;
    s.width = w;
    s.height = h;
    s.colour_type = PNG_COLOR_TYPE_PALETTE;
    s.palette = palette.data();
    s.palette_size = colours;
    s.rows = indices.data();
    s.row_bytes = w;
    auto sheet = as_palette.dir() / "sprites" / "spr_back.png";
    ASSERT_TRUE(write_with_libpng(sheet.c_str(), &s));
    std::string error;
    auto check = rt::sdl::load_png(sheet, error);
    ASSERT_TRUE(check) << error;
    ASSERT_EQ(check->format->format, Uint32{SDL_PIXELFORMAT_INDEX8}) << "the twin is not a palette picture";

    // Frames of 100 x 64 in rows of 9, to draw parts of it as sprites.
    auto framed = [](const rt::sprite_info& whole) {
        rt::sprite_info f = whole;
        f.name = "spr_parts";
        f.frame_width = 100;
        f.frame_height = 64;
        f.frames = 72;
        f.columns = 9;
        f.origin_x = 50;
        f.origin_y = 32;
        return f;
    };
    std::vector<std::unique_ptr<sdl_test::picture>> shots;
    for (auto* d : {&as_rgba, &as_palette}) {
        auto whole = d->sprites().get("spr_back");
        rt::sdl::platform p(d->options(true), d->sprites());
        auto parts = framed(whole);
        auto png = sdl_test::shoot(p, d->dir() / "shot.png", [&](rt::canvas& cv) {
            cv.clear({0, 0, 0});
            cv.sprite(whole, 0, 0, 0, 1, 1, 0, 1, rt::white);
            cv.sprite(parts, 10, 120, 100, 1, 1, 0, 1, rt::white);
            // Beyond the top-left corner, at fractions of a pixel: placed as the renderer would.
            cv.sprite(parts, 3, 20.5, 10.75, 1, 1, 0, 1, rt::white);
            cv.sprite(parts, 4, 880.25, 490.5, 1, 1, 0, 1, rt::white);
            cv.sprite(parts, 30, 300, 100, -1, 1, 0, 1, rt::white);
            cv.sprite(parts, 44, 500, 150, 1, 1, 30, 1, rt::white);
            cv.sprite(parts, 71, 700, 300, 2, 2, 0, 0.5, rt::white);
            cv.sprite(parts, 5, 200, 400, 1, 1, 0, 1, rt::color{255, 128, 0});
        });
        shots.push_back(std::make_unique<sdl_test::picture>(png));
    }
    int differing = 0, like_the_picture = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            differing += shots[0]->at(x, y) != shots[1]->at(x, y);
            auto e = entry(colour_at(x, y));
            like_the_picture += shots[1]->at(x, y) == rt::color{e.red, e.green, e.blue};
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(like_the_picture, w * h / 2) << "the background was not drawn";
}

}  // namespace
