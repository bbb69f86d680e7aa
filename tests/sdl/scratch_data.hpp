#pragma once
// A data folder made up for one test: a font, a window icon, sprite sheets of plain colours and sounds, in a
// temporary folder that goes away with the test. The game's own assets are still being drawn,
// and tests should not break when they change.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "runtime/input.hpp"
#include "runtime/sdl/platform.hpp"
#include "runtime/sprite.hpp"
#include "runtime/types.hpp"

namespace sdl_test {

// Writes any surface as an RGBA PNG, alpha kept, making the folders it needs.
void save_surface_png(const std::filesystem::path& file, SDL_Surface* s);

// Every glyph of the made-up font is a solid white block, 7 pixels high, 2 to 5 wide.
int glyph_width(char c);
inline constexpr int glyph_height = 7;
inline constexpr int font_line_height = 10;

class scratch_data final {
public:
    scratch_data();
    ~scratch_data();
    scratch_data(const scratch_data&) = delete;
    scratch_data& operator=(const scratch_data&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    rt::sprite_bank& sprites() { return bank_; }

    // A sheet whose frames are filled with the given colours, `columns` frames a row.
    rt::sprite_info add_sheet(const std::string& name, int w, int h, const std::vector<rt::color>& frames,
                              int columns = 0, double origin_x = 0, double origin_y = 0);
    // A sheet of one frame, painted pixel by pixel.
    rt::sprite_info add_painted(const std::string& name, int w, int h,
                                const std::function<SDL_Color(int x, int y)>& paint, double origin_x = 0,
                                double origin_y = 0);
    // A mono 16-bit WAV of a sine tone.
    void add_tone(const std::string& name, double seconds, double hz = 440);
    void write_file(const std::filesystem::path& relative, const std::string& bytes);

    rt::sdl::platform_options options(bool headless = true) const;

private:
    rt::sprite_info save_sprite(SDL_Surface* s, const std::string& name, int w, int h, int frames, int columns,
                                double origin_x, double origin_y);
    std::filesystem::path dir_;
    rt::sprite_bank bank_;
};

// A screenshot read back: the pixel at (x, y).
class picture final {
public:
    explicit picture(const std::filesystem::path& png);
    ~picture();
    picture(const picture&) = delete;
    picture& operator=(const picture&) = delete;
    int width() const;
    int height() const;
    rt::color at(int x, int y) const;

private:
    SDL_Surface* s_;
};

// Draws one frame with `draw` and returns its screenshot.
std::filesystem::path shoot(rt::sdl::platform& p, const std::filesystem::path& png,
                            const std::function<void(rt::canvas&)>& draw);

// Every event the platform has for us now.
std::vector<rt::input_event> poll_all(rt::sdl::platform& p);

}  // namespace sdl_test
