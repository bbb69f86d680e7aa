#pragma once
// Which parts of the screen a frame changed. A game at rest redraws the same picture sixty times
// a second; drawn by the processor, repainting and sending only what changed is most of the
// difference between a phone that stays cool and one that does not.
//
// The screen is cut into cells. Every drawing call folds a hash of itself, in order, into each
// cell its box touches, so a cell whose hash is the same as last frame's was asked for exactly
// the same pixels. The changed cells become rectangles to repaint, clipped.
//
// Some calls do not give the same pixels when clipped: a scaled picture is sampled from where
// the clip edge falls, so its pixels shift when cut. Such a call is marked inexact, and every
// rectangle it touches grows to hold it whole.
#include <cstdint>
#include <span>
#include <vector>

namespace rt::sdl {

// Whole pixels, half-open: x2 and y2 are just outside.
struct pixel_rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    long area() const { return empty() ? 0 : long(x2 - x1) * (y2 - y1); }
    bool overlaps(const pixel_rect& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    bool holds(const pixel_rect& o) const { return x1 <= o.x1 && y1 <= o.y1 && o.x2 <= x2 && o.y2 <= y2; }
    friend bool operator==(const pixel_rect&, const pixel_rect&) = default;
};

pixel_rect bounding(const pixel_rect& a, const pixel_rect& b);
pixel_rect intersection(const pixel_rect& a, const pixel_rect& b);

class damage_map final {
public:
    static constexpr int cell = 16;  // pixels a side
    // Above this share of the screen, one rectangle over everything is cheaper than many.
    static constexpr double whole_screen_share = 0.6;
    static constexpr std::size_t most_rects = 48;

    damage_map(int width, int height);

    void begin_frame();
    // One drawing call, in drawing order. Boxes beyond the screen are cut to it.
    void add(pixel_rect box, std::uint64_t hash, bool exact);
    // What to repaint: rectangles on the screen, none of which an inexact call crosses. Empty
    // when the frame asks for the very same pixels as the last one.
    const std::vector<pixel_rect>& end_frame();

    // The next frame repaints everything (the first one, a new window surface, lost pixels).
    void invalidate() { invalid_ = true; }
    pixel_rect screen() const { return {0, 0, width_, height_}; }

private:
    void grow_around_inexact();
    void merge_overlapping();

    int width_, height_, columns_, rows_;
    std::vector<std::uint64_t> now_, before_;
    std::vector<pixel_rect> inexact_;
    std::vector<pixel_rect> rects_;
    bool invalid_ = true;
};

// Order-sensitive mixing of 64-bit values (the finaliser of splitmix64).
inline std::uint64_t hash_mix(std::uint64_t h, std::uint64_t v) {
    std::uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace rt::sdl
