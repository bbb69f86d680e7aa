#pragma once
// PNG files read into SDL surfaces and written from pixels, straight over libpng: the game only
// ever reads and writes PNG, and a general image library brings TIFF, JPEG and WebP decoders with
// it that cost memory and start-up time for nothing.
#include <filesystem>
#include <string>

#include "runtime/sdl/sdl_ptr.hpp"

namespace rt::sdl {

// The most pixels a picture may have, checked before anything is allocated for it: a damaged
// or hostile header must not make the game reserve gigabytes.
inline constexpr long long most_png_pixels = 64LL * 1024 * 1024;

// Any PNG: palette, grey, grey with alpha, RGB, RGBA, 16-bit, interlaced, with or without tRNS.
// A palette picture with nothing see-through in it (no tRNS, or one that is all 255) comes back
// as SDL_PIXELFORMAT_INDEX8 holding the file's own colours, at a quarter of the memory of 32
// bits; everything else as SDL_PIXELFORMAT_ARGB8888 (16-bit samples keep their high byte). No
// gamma or colour-profile correction is applied: the pixels are the file's. On failure, null
// with `error` set to a short reason (and emptied on success); nothing is printed.
surface_ptr load_png(const std::filesystem::path& file, std::string& error);

// An 8-bit RGB PNG of `height` rows of `width` R, G, B bytes, `pitch` bytes apart. Throws
// std::runtime_error("cannot write screenshot <file>: <reason>"); a failed file is removed.
void save_png(const std::filesystem::path& file, const void* rgb24, int width, int height, int pitch);

// The same with alpha: R, G, B, A bytes (SDL_PIXELFORMAT_RGBA32), as an 8-bit RGBA PNG.
// Throws std::runtime_error("cannot write <file>: <reason>").
void save_png_rgba(const std::filesystem::path& file, const void* rgba32, int width, int height, int pitch);

}  // namespace rt::sdl
