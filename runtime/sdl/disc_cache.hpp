#pragma once
// Shaded discs as small pictures. SDL's software renderer fills triangles pixel by pixel at some
// 20 to 60 ns a pixel, so a screen of smoke puffs drawn as fans would take most of a frame;
// copying a prepared disc costs a few ns a pixel. Graphics cards draw the fans instead.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "runtime/sdl/sdl_ptr.hpp"
#include "runtime/types.hpp"

namespace rt::sdl {

class disc_cache final {
public:
    explicit disc_cache(SDL_Renderer* r) : r_(r) {}

    // Draws a disc shaded from `centre` to `rim`, the same as a fan of triangles would, with the
    // renderer's current blend mode.
    void draw(double x, double y, double radius, color centre, color rim, Uint8 alpha, SDL_BlendMode mode);

    void clear() { entries_.clear(); }

    // The side, in pixels, of the picture a disc of this radius is copied from.
    static int picture_size(double radius);

private:
    struct entry {
        color centre, rim;
        int size;
        texture_ptr texture;
        std::uint64_t used;
    };
    SDL_Texture* picture(color centre, color rim, int size);

    static constexpr std::size_t most_pictures = 48;
    SDL_Renderer* r_;
    std::vector<entry> entries_;
    std::uint64_t clock_ = 0;
};

}  // namespace rt::sdl
