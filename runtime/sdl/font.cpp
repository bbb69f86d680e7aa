#include "runtime/sdl/font.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "runtime/json_read.hpp"

namespace rt::sdl {

namespace {
// Far above any font of the game, so that no pen position or glyph edge can overflow.
constexpr long long largest_picture = 16384;  // pixels: glyph rectangles lie inside the picture
constexpr long long farthest_offset = 1024;   // pixels, offsets and advances
constexpr long long tallest_line = 1024;
// A pen this far off the screen draws nothing more of its line.
constexpr long long pen_limit = 1 << 24;

// A type of its own lets `load` catch a bad number and add the file's name, while the plain
// runtime_error from `fail` passes both catch clauses without being wrapped twice.
struct bad_value final : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace

font_data font_data::load(const std::filesystem::path& json) {
    auto fail = [&](const std::string& why) -> font_data {
        throw std::runtime_error("font " + json.string() + ": " + why);
    };
    std::ifstream in(json);
    if (!in) return fail("cannot be opened");
    font_data f;
    try {
        auto j = nlohmann::json::parse(in);
        f.image_ = j.at("image").get<std::string>();
        f.line_height_ = int(json_whole<bad_value>(j.at("line_height"), 1, tallest_line, "line_height"));
        if (!j.at("glyphs").is_object()) return fail("glyphs must be an object");
        for (const auto& [name, v] : j.at("glyphs").items()) {
            // The size counts bytes, so a character of several UTF-8 bytes is refused too, and an
            // empty name stops here before name[0] is read.
            if (name.size() != 1 || name[0] < first_char || name[0] > last_char)
                return fail("glyph \"" + name + "\" is not one printable ASCII character");
            if (!v.is_array() || v.size() != 7) return fail("glyph \"" + name + "\" must be [x, y, w, h, xoffset, yoffset, advance]");
            auto at = [&, &v = v, &name = name](int i, long long lo, long long hi, const char* what) {
                return int(json_whole<bad_value>(v[i], lo, hi, "glyph \"" + name + "\" " + what));
            };
            glyph g{at(0, 0, largest_picture, "x"),
                    at(1, 0, largest_picture, "y"),
                    at(2, 0, largest_picture, "width"),
                    at(3, 0, largest_picture, "height"),
                    at(4, -farthest_offset, farthest_offset, "xoffset"),
                    at(5, -farthest_offset, farthest_offset, "yoffset"),
                    at(6, -farthest_offset, farthest_offset, "advance")};
            f.set(name[0], g);
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    } catch (const bad_value& e) {
        return fail(e.what());
    }
    return f;
}

// Empty slots pass. A glyph may end exactly on the edge: in a picture 256 wide, x 246 with w 10
// fits, while x 250 with w 10 reaches 260 and is reported.
std::string font_data::misfit(int width, int height) const {
    for (int c = first_char; c <= last_char; ++c) {
        const auto& g = glyphs_[c - first_char];
        if (g && (g->x + g->w > width || g->y + g->h > height))
            return "glyph \"" + std::string(1, char(c)) + "\" (" + std::to_string(g->w) + " by " + std::to_string(g->h) +
                   " at " + std::to_string(g->x) + ", " + std::to_string(g->y) + ") lies outside the picture of " +
                   std::to_string(width) + " by " + std::to_string(height);
    }
    return {};
}

// Characters outside the range are dropped silently, which also keeps the index inside the array.
void font_data::set(char c, glyph g) {
    if (c >= first_char && c <= last_char) glyphs_[c - first_char] = g;
}

// Gives nullptr when the font has no '?' either, so callers must check. The pointer leads into
// this font's own table.
const glyph* font_data::find(char c) const {
    if (c >= first_char && c <= last_char && glyphs_[c - first_char]) return &*glyphs_[c - first_char];
    auto& q = glyphs_[stand_in - first_char];
    return q ? &*q : nullptr;
}

// Adds up advances, not drawn widths. Clamping at every step keeps the final cast to int in range
// however long the line is.
int font_data::line_width(std::string_view line) const {
    long long w = 0;
    for (char c : line)
        if (auto* g = find(c)) w = std::clamp(w + g->advance, -pen_limit, pen_limit);
    return static_cast<int>(w);
}

void font_data::layout(double x, double y, std::string_view text, halign align, std::vector<placed_glyph>& out) const {
    // Whole pixels only: a glyph half a pixel off would be smeared or shift by a pixel from one
    // frame to the next.
    int top = static_cast<int>(std::lround(std::clamp(y, -double(pen_limit), double(pen_limit))));
    for (;;) {
        auto end = text.find(line_break);
        auto line = text.substr(0, end);
        double start = x;
        if (align != halign::left) {
            int w = line_width(line);
            start = align == halign::center ? x - w / 2.0 : x - w;
        }
        long long pen = std::lround(std::clamp(start, -double(pen_limit), double(pen_limit)));
        for (char c : line) {
            auto* g = find(c);
            if (!g) continue;
            // Advances may be negative, so the pen can run off either side.
            if (pen > pen_limit || pen < -pen_limit) break;
            if (g->w > 0 && g->h > 0) out.push_back({*g, static_cast<int>(pen) + g->xoffset, top + g->yoffset});
            pen += g->advance;
        }
        // A '#' at the very end still gives one more, empty line. Stopping below the limit keeps
        // `top` from overflowing on a text with very many breaks.
        if (end == std::string_view::npos || top > pen_limit) break;
        text.remove_prefix(end + 1);
        top += line_height_;
    }
}

}  // namespace rt::sdl
