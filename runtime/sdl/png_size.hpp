#pragma once
// A PNG's width and height from its header alone, to check what is cut out of a picture
// (sprite frames, font glyphs) before the picture is drawn.
#include <filesystem>
#include <optional>
#include <utility>

namespace rt::sdl {

// Null when the file cannot be read or does not start as a PNG does.
std::optional<std::pair<int, int>> png_size(const std::filesystem::path& file);

}  // namespace rt::sdl
