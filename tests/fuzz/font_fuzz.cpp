// The font's glyph table on any bytes: read or refused naming the file; a font that is read lays
// out any text without overflow, every glyph inside the picture it was checked against.
#include <stdexcept>

#include "runtime/sdl/font.hpp"
#include "tests/fuzz/fuzz_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = fuzz::as_file(data, size, "font1.json");
    try {
        auto f = rt::sdl::font_data::load(file);
        std::vector<rt::sdl::placed_glyph> out;
        std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 2000));
        for (auto align : {rt::halign::left, rt::halign::center, rt::halign::right}) f.layout(455, 256, text, align, out);
        if (f.misfit(16384, 16384).empty())
            for (const auto& p : out)
                if (p.g.x + p.g.w > 16384 || p.g.y + p.g.h > 16384) __builtin_trap();
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(file.string()) == std::string::npos) __builtin_trap();
    }
    return 0;
}
