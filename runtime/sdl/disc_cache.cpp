#include "runtime/sdl/disc_cache.hpp"

#include <algorithm>
#include <cmath>

namespace rt::sdl {

namespace {
constexpr int smallest = 8, largest = 512;

Uint8 lerp(std::uint8_t a, std::uint8_t b, double t) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); }
}  // namespace

int disc_cache::picture_size(double radius) {
    // Powers of two, never smaller than the disc, so that a growing puff reuses a handful of
    // pictures and every screen pixel still samples its own shade.
    int size = smallest;
    while (size < 2 * radius && size < largest) size *= 2;
    return size;
}

SDL_Texture* disc_cache::picture(color centre, color rim, int size) {
    ++clock_;
    for (auto& e : entries_)
        if (e.size == size && e.centre == centre && e.rim == rim) {
            e.used = clock_;
            return e.texture.get();
        }
    if (entries_.size() >= most_pictures)
        entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                        [](const entry& a, const entry& b) { return a.used < b.used; }));
    texture_ptr t(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size));
    if (!t) return nullptr;
    std::vector<Uint32> pixels(std::size_t(size) * size);
    double half = size / 2.0;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double d = std::hypot(px + 0.5 - half, py + 0.5 - half) / half;
            Uint32 a = d <= 1 ? 0xff : 0;
            double t01 = std::min(d, 1.0);
            pixels[std::size_t(py) * size + px] = a << 24 | Uint32(lerp(centre.r, rim.r, t01)) << 16 |
                                                  Uint32(lerp(centre.g, rim.g, t01)) << 8 | lerp(centre.b, rim.b, t01);
        }
    SDL_UpdateTexture(t.get(), nullptr, pixels.data(), size * 4);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeNearest);
    entries_.push_back({centre, rim, size, std::move(t), clock_});
    return entries_.back().texture.get();
}

void disc_cache::draw(double x, double y, double radius, color centre, color rim, Uint8 alpha, SDL_BlendMode mode) {
    // One white picture serves every plain disc and every disc fading to black, tinted to its
    // colour; only discs between two other colours need a picture of their own.
    color mod = white;
    if (centre == rim) {
        mod = centre;
        centre = rim = white;
    } else if (rim == black) {
        mod = centre;
        centre = white;
    } else if (centre == black) {
        mod = rim;
        rim = white;
    }
    auto* t = picture(centre, rim, picture_size(radius));
    if (!t) return;
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, mode == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : mode);
    SDL_FRect dst{float(x - radius), float(y - radius), float(2 * radius), float(2 * radius)};
    SDL_RenderCopyF(r_, t, nullptr, &dst);
}

}  // namespace rt::sdl
