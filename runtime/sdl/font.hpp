#pragma once
// The bitmap font: glyph rectangles in one picture, and where each glyph of a text goes. The
// layout knows nothing of SDL, so that alignment can be checked without drawing.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/canvas.hpp"

namespace rt::sdl {

struct glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the font picture
    int xoffset = 0, yoffset = 0;    // from the pen, at the top-left of the line
    int advance = 0;
};

struct placed_glyph {
    glyph g;
    int x = 0, y = 0;  // top-left corner on screen
};

class font_data final {
public:
    static constexpr char first_char = 32, last_char = 126;
    static constexpr char line_break = '#';
    static constexpr char stand_in = '?';

    // Reads font1.json-style files. Throws std::runtime_error naming the file on bad data.
    static font_data load(const std::filesystem::path& json);

    const std::string& image() const { return image_; }
    int line_height() const { return line_height_; }
    // The glyph drawn for `c`: characters the font lacks, or outside 32..126, draw as '?'.
    const glyph* find(char c) const;
    int line_width(std::string_view line) const;
    // The first glyph that does not lie inside a picture of that size, said, or empty.
    std::string misfit(int width, int height) const;
    // Every glyph of `text` in drawing order, the first line's top at y, each line aligned on x.
    void layout(double x, double y, std::string_view text, halign align, std::vector<placed_glyph>& out) const;

    void set(char c, glyph g);  // for tests and tools
    void set_line_height(int h) { line_height_ = h; }

private:
    std::string image_;
    int line_height_ = 0;
    std::array<std::optional<glyph>, last_char - first_char + 1> glyphs_{};
};

}  // namespace rt::sdl
