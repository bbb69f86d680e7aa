#include "runtime/sdl/font.hpp"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace rt::sdl {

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
        f.line_height_ = j.at("line_height").get<int>();
        for (const auto& [name, v] : j.at("glyphs").items()) {
            if (name.size() != 1 || name[0] < first_char || name[0] > last_char)
                return fail("glyph \"" + name + "\" is not one printable ASCII character");
            if (!v.is_array() || v.size() != 7) return fail("glyph \"" + name + "\" must be [x, y, w, h, xoffset, yoffset, advance]");
            glyph g{v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>(),
                    v[4].get<int>(), v[5].get<int>(), v[6].get<int>()};
            if (g.w < 0 || g.h < 0) return fail("glyph \"" + name + "\" has a negative size");
            f.set(name[0], g);
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    if (f.line_height_ <= 0) return fail("line_height must be positive");
    return f;
}

void font_data::set(char c, glyph g) {
    if (c >= first_char && c <= last_char) glyphs_[c - first_char] = g;
}

const glyph* font_data::find(char c) const {
    if (c >= first_char && c <= last_char && glyphs_[c - first_char]) return &*glyphs_[c - first_char];
    auto& q = glyphs_[stand_in - first_char];
    return q ? &*q : nullptr;
}

int font_data::line_width(std::string_view line) const {
    int w = 0;
    for (char c : line)
        if (auto* g = find(c)) w += g->advance;
    return w;
}

void font_data::layout(double x, double y, std::string_view text, halign align, std::vector<placed_glyph>& out) const {
    // Whole pixels only: a glyph half a pixel off would be smeared or shift by a pixel from one
    // frame to the next.
    int top = static_cast<int>(std::lround(y));
    for (;;) {
        auto end = text.find(line_break);
        auto line = text.substr(0, end);
        double start = x;
        if (align != halign::left) {
            int w = line_width(line);
            start = align == halign::center ? x - w / 2.0 : x - w;
        }
        int pen = static_cast<int>(std::lround(start));
        for (char c : line) {
            auto* g = find(c);
            if (!g) continue;
            if (g->w > 0 && g->h > 0) out.push_back({*g, pen + g->xoffset, top + g->yoffset});
            pen += g->advance;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        top += line_height_;
    }
}

}  // namespace rt::sdl
