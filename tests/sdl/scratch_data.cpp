/*
 * Builds small assets in memory, as SDL surfaces or byte strings, writes them under a randomly
 * named temporary folder, and reads screenshots back for checking. The constructor lays down the
 * font and the icon first; the sprite calls then paint a surface and pass it to save_sprite, which
 * stores the picture and enters the sprite in the bank. Surfaces are 32-bit RGBA throughout, and
 * the pixel arithmetic for painting and reading back relies on that. The destructor removes the
 * folder, so paths into it hold only while the object lives.
 */
#include "tests/sdl/scratch_data.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "runtime/sdl/png_file.hpp"

namespace sdl_test {

namespace fs = std::filesystem;

namespace {
// The same drivers as under ctest when the test program is started by hand.
const bool headless_drivers = [] {
    // The final 0 leaves a variable alone if it is already set, so a driver chosen in the
    // environment wins over these.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
    return true;
}();

// The caller owns the result and must free it. Failure throws, so callers need no null check.
SDL_Surface* new_surface(int w, int h) {
    auto* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    // Zero is fully transparent in this format, so the gaps between glyphs and the unused cells of
    // a sheet stay clear.
    SDL_FillRect(s, nullptr, 0);
    return s;
}
}  // namespace

void save_surface_png(const fs::path& file, SDL_Surface* s) {
    // The PNG writer is handed RGBA bytes, so other formats are converted into a copy first; the
    // caller's surface is left as it was and stays the caller's.
    rt::sdl::surface_ptr rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
    fs::create_directories(file.parent_path());
    rt::sdl::save_png_rgba(file, rgba->pixels, rgba->w, rgba->h, rgba->pitch);
}

// 'A' is 65, and 65 % 4 is 1, so it is 3 wide. The widest glyph is 5, which leaves a clear column
// in its 6 pixel cell.
int glyph_width(char c) { return 2 + c % 4; }

scratch_data::scratch_data() {
    std::random_device rd;
    // The random number keeps test programs that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("zarvio_sdl_test_" + std::to_string(rd()));
    fs::create_directories(dir_ / "sprites");
    fs::create_directories(dir_ / "sounds");
    // The font: glyphs side by side in one row, 6 pixels apart.
    nlohmann::json glyphs = nlohmann::json::object();
    auto* sheet = new_surface(95 * 6, glyph_height);
    // Covers the 95 characters the sheet is sized for. The bound must stay below 127, the largest
    // value of a signed char, or the loop could not end.
    for (char c = 32; c <= 126; ++c) {
        int x = (c - 32) * 6;
        SDL_Rect r{x, 0, glyph_width(c), glyph_height};
        SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, 255, 255, 255, 255));
        // For 'A' this is 198, 0, 3, 7, 0, 1, 4: its cell starts at (65 - 32) * 6.
        glyphs[std::string(1, c)] = {x, 0, glyph_width(c), glyph_height, 0, 1, glyph_width(c) + 1};
    }
    save_surface_png(dir_ / "fonts" / "font1.png", sheet);
    SDL_FreeSurface(sheet);
    nlohmann::json font{{"image", "font1.png"}, {"line_height", font_line_height}, {"glyphs", glyphs}};
    write_file("fonts/font1.json", font.dump());
    // The window's icon.
    auto* icon = new_surface(64, 64);
    save_surface_png(dir_ / "icons" / "64x64.png", icon);
    SDL_FreeSurface(icon);
}

scratch_data::~scratch_data() {
    std::error_code ec;
    // The error code form reports failure without throwing, since an exception leaving a
    // destructor would end the program.
    fs::remove_all(dir_, ec);
}

// The path must be relative: joining an absolute one would replace the scratch folder instead of
// extending it.
void scratch_data::write_file(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((dir_ / relative).parent_path());
    // Binary mode keeps line-end bytes in sounds and other data from being translated.
    std::ofstream out(dir_ / relative, std::ios::binary);
    out << bytes;
}

// Writes the sheet, frees it, and adds its sprite (collision box the whole frame) to the bank.
rt::sprite_info scratch_data::save_sprite(SDL_Surface* s, const std::string& name, int w, int h, int frames,
                                          int columns, double origin_x, double origin_y) {
    save_surface_png(dir_ / "sprites" / (name + ".png"), s);
    SDL_FreeSurface(s);
    rt::sprite_info info;
    info.name = name;
    info.image = name + ".png";
    info.frame_width = w;
    info.frame_height = h;
    info.frames = frames;
    info.columns = columns;
    info.origin_x = origin_x;
    info.origin_y = origin_y;
    info.bbox = {0, 0, double(w), double(h)};
    bank_.add(info);
    return info;
}

rt::sprite_info scratch_data::add_sheet(const std::string& name, int w, int h, const std::vector<rt::color>& frames,
                                        int columns, double origin_x, double origin_y) {
    int n = static_cast<int>(frames.size());
    int cols = columns > 0 ? columns : n;
    // Rounds up so that a part-filled last row gets its space: 5 frames in 2 columns need 3 rows.
    // Without a column count there must be at least one frame, as the count is then the divisor.
    int rows = (n + cols - 1) / cols;
    auto* s = new_surface(w * cols, h * rows);
    for (int i = 0; i < n; ++i) {
        // Frames fill row by row: with 2 columns, frame 3 lands in column 1 of row 1.
        SDL_Rect r{(i % cols) * w, (i / cols) * h, w, h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, frames[i].r, frames[i].g, frames[i].b, 255));
    }
    return save_sprite(s, name, w, h, n, columns, origin_x, origin_y);
}

rt::sprite_info scratch_data::add_painted(const std::string& name, int w, int h,
                                          const std::function<SDL_Color(int, int)>& paint, double origin_x,
                                          double origin_y) {
    auto* s = new_surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto c = paint(x, y);
            // The pitch counts bytes and may include padding, so the row is found by bytes and
            // only then treated as 32-bit pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    return save_sprite(s, name, w, h, 1, 0, origin_x, origin_y);
}

void scratch_data::add_tone(const std::string& name, double seconds, double hz) {
    constexpr int rate = 22050;
    // Part samples are dropped: 0.15 seconds gives 3307 samples, not 3307.5.
    int n = static_cast<int>(seconds * rate);
    std::string data;
    for (int i = 0; i < n; ++i) {
        // The peak of 12000 stays well inside the 16-bit range, so the cast cannot overflow.
        auto v = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * hz * i / rate));
        data.push_back(static_cast<char>(v & 0xff));
        data.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The first size counts what follows it: 4 for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the samples. 3307 samples are 6614 bytes, so it is 6650.
    std::string wav = "RIFF" + u32(36 + std::uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                      u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(std::uint32_t(data.size())) + data;
    write_file("sounds/" + name + ".wav", wav);
}

rt::sdl::platform_options scratch_data::options(bool headless) const {
    rt::sdl::platform_options o;
    o.headless = headless;
    o.data_dir = dir_;
    o.title = "sdl_tests";
    return o;
}

picture::picture(const fs::path& png) : s_(nullptr) {
    std::string error;
    auto loaded = rt::sdl::load_png(png, error);
    if (!loaded) throw std::runtime_error("cannot read " + png.string() + ": " + error);
    // Converted so that at() can count on four bytes a pixel. The loaded surface is released by
    // its own pointer; this copy belongs to the picture.
    s_ = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0);
    if (!s_) throw std::runtime_error("cannot convert " + png.string() + ": " + SDL_GetError());
}

picture::~picture() { SDL_FreeSurface(s_); }
int picture::width() const { return s_->w; }
int picture::height() const { return s_->h; }

rt::color picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= s_->w || y >= s_->h) throw std::out_of_range("pixel off the picture");
    // Bytes lie in the order red, green, blue, alpha. Alpha is dropped, so a see-through pixel
    // reads as its bare colour.
    auto* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

fs::path shoot(rt::sdl::platform& p, const fs::path& png, const std::function<void(rt::canvas&)>& draw) {
    auto& cv = p.begin_frame();
    draw(cv);
    // Passing the path here asks for the screenshot, so it has to come after the drawing.
    p.end_frame(&png);
    return png;
}

std::vector<rt::input_event> poll_all(rt::sdl::platform& p) {
    std::vector<rt::input_event> out;
    p.poll([&](const rt::input_event& e) { out.push_back(e); });
    return out;
}

}  // namespace sdl_test
