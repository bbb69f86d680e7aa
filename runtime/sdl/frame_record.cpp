/*
 * Stores a frame's canvas calls and replays those that touch a changed rectangle. Each drawing
 * method hashes its arguments and works out a box, and `keep` passes both to the damage map and
 * appends the call. Texts and strip vertices lie in shared buffers, with the calls holding only
 * positions in them. `begin_frame` must come before a frame's first call and `paint_changes` after
 * its last, since the replay reads what `begin_frame` empties.
 */
#include "runtime/sdl/frame_record.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <type_traits>

namespace rt::sdl {

namespace {
// Compares exact bits rather than values: 0.0 and -0.0 hash differently, though they are equal as
// numbers.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }
std::uint64_t bits(color c) { return std::uint64_t(c.r) << 16 | std::uint64_t(c.g) << 8 | c.b; }

// Outward to whole pixels, with `spare` more on every side.
pixel_rect around(double x1, double y1, double x2, double y2, int spare) {
    auto lo = [&](double v) { return int(std::max(std::floor(v), -1e6)) - spare; };
    auto hi = [&](double v) { return int(std::min(std::ceil(v), 1e6)) + spare; };
    // Corners may come in either order. With a spare of 1, an extent from 10.2 to 20.5 becomes 9
    // to 22.
    return {lo(std::min(x1, x2)), lo(std::min(y1, y2)), hi(std::max(x1, x2)), hi(std::max(y1, y2))};
}

// The renderer rounds a picture's corners to whole pixels its own way; a pixel each side covers it.
constexpr int sprite_spare = 1;
// Turned pictures are placed by the renderer's own trigonometry and rounding.
constexpr int turned_spare = 2;
// Fills and fans may reach one pixel past their edges once rounded.
constexpr int shape_spare = 1;
}  // namespace

// The font is held by reference and must outlive the record.
frame_record::frame_record(const font_data& font, int width, int height) : font_(font), damage_(width, height) {}

// `drew_` is left alone here; only `drew_since_asked` resets it, so it can span several frames.
void frame_record::begin_frame() {
    calls_.clear();
    text_.clear();
    vertices_.clear();
    blend_ = blend_mode::normal;
    damage_.begin_frame();
}

// Mixing in the kind and the blend mode makes a call count as changed when only one of those
// differs. Calls are appended in drawing order, which the replay depends on.
void frame_record::keep(call c, std::uint64_t hash, bool exact) {
    hash = hash_mix(hash_mix(hash, std::uint64_t(c.what.index())), std::uint64_t(c.blend));
    damage_.add(c.box, hash, exact);
    calls_.push_back(std::move(c));
}

// The box is the whole screen, so a clear is replayed in whichever rectangle changed.
void frame_record::clear(color c) {
    keep({clear_call{c}, blend_, damage_.screen()}, bits(c), true);
}

// A negative scale mirrors the sprite about its origin, so the origin is measured from the
// opposite edge. With width 32, origin 8, x 100 and xscale -2, the origin becomes 24, left is 52
// and right is 116.
pixel_rect frame_record::sprite_box(const sprite_info& s, double x, double y, double xscale, double yscale,
                                    double angle) {
    double ox = xscale < 0 ? s.frame_width - s.origin_x : s.origin_x;
    double oy = yscale < 0 ? s.frame_height - s.origin_y : s.origin_y;
    double sx = std::abs(xscale), sy = std::abs(yscale);
    double left = x - ox * sx, top = y - oy * sy;
    double right = left + s.frame_width * sx, bottom = top + s.frame_height * sy;
    if (std::fmod(angle, 360.0) == 0) return around(left, top, right, bottom, sprite_spare);
    // Turned about (x, y): no corner gets further from it than it already is.
    double reach = 0;
    // The farthest corner sets the radius of a circle that holds the sprite at every angle, and
    // the box goes round that circle. A farthest corner 30 across and 40 down gives a reach of 50.
    for (double cx : {left, right})
        for (double cy : {top, bottom}) reach = std::max(reach, std::hypot(cx - x, cy - y));
    return around(x - reach, y - reach, x + reach, y + reach, turned_spare);
}

void frame_record::sprite(const sprite_info& s, int frame, double x, double y, double xscale, double yscale,
                          double angle, double alpha, color tint) {
    drew_ = true;
    // The sprite is identified by its address, and the call keeps only the pointer, so the
    // sprite_info must stay in place until the replay is done.
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(&s);
    for (std::uint64_t v : {std::uint64_t(std::uint32_t(frame)), bits(x), bits(y), bits(xscale), bits(yscale),
                            bits(angle), bits(alpha), bits(tint)})
        h = hash_mix(h, v);
    // Only a picture copied at its own size gives, clipped, the very pixels it gives whole.
    bool exact = std::abs(xscale) == 1 && std::abs(yscale) == 1;
    keep({sprite_call{&s, frame, x, y, xscale, yscale, angle, alpha, tint}, blend_,
          sprite_box(s, x, y, xscale, yscale, angle)},
         h, exact);
}

void frame_record::text(double x, double y, std::string_view t, color c, double alpha, halign align) {
    drew_ = true;
    // `layout` appends, so glyphs left from the previous text would otherwise widen this box.
    glyphs_.clear();
    font_.layout(x, y, t, align, glyphs_);
    pixel_rect box{};
    for (const auto& g : glyphs_) box = bounding(box, {g.x, g.y, g.x + g.g.w, g.y + g.g.h});
    std::uint64_t h = std::hash<std::string_view>{}(t);
    for (std::uint64_t v : {bits(x), bits(y), bits(c), bits(alpha), std::uint64_t(align)}) h = hash_mix(h, v);
    // The position is taken before the text is appended: after a first text "HP", the next one
    // starts at 2.
    keep({text_call{x, y, text_.size(), t.size(), c, alpha, align}, blend_, box}, h, true);
    text_.append(t);
}

void frame_record::triangle_strip(std::span<const vertex> v) {
    drew_ = true;
    // An empty strip records nothing, but still counts as drawing for `drew_since_asked`.
    if (v.empty()) return;
    double x1 = v[0].x, y1 = v[0].y, x2 = x1, y2 = y1;
    std::uint64_t h = v.size();
    for (const auto& p : v) {
        x1 = std::min(x1, p.x), y1 = std::min(y1, p.y), x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
        for (std::uint64_t b : {bits(p.x), bits(p.y), bits(p.c), bits(p.alpha)}) h = hash_mix(h, b);
    }
    // Positions, not pointers, because `vertices_` may move in memory as it grows.
    keep({strip_call{vertices_.size(), v.size()}, blend_, around(x1, y1, x2, y2, shape_spare)}, h, false);
    vertices_.insert(vertices_.end(), v.begin(), v.end());
}

void frame_record::circle(double x, double y, double radius, color centre, color rim, double alpha) {
    drew_ = true;
    std::uint64_t h = bits(x);
    for (std::uint64_t v : {bits(y), bits(radius), bits(centre), bits(rim), bits(alpha)}) h = hash_mix(h, v);
    // A negative radius would turn the box inside out, so the box uses zero; the hash and the call
    // keep the radius as given.
    double r = std::max(radius, 0.0);
    keep({circle_call{x, y, radius, centre, rim, alpha}, blend_, around(x - r, y - r, x + r, y + r, shape_spare)}, h,
         false);
}

void frame_record::rect(double x1, double y1, double x2, double y2, color c, double alpha) {
    drew_ = true;
    std::uint64_t h = bits(x1);
    for (std::uint64_t v : {bits(y1), bits(x2), bits(y2), bits(c), bits(alpha)}) h = hash_mix(h, v);
    keep({rect_call{x1, y1, x2, y2, c, alpha}, blend_, around(x1, y1, x2, y2, shape_spare)}, h, true);
}

// The blend mode is set before every call because the replay skips calls, and with them any mode
// an earlier one would have left.
void frame_record::play(const call& c, canvas& out) const {
    out.set_blend(c.blend);
    std::visit(
        [&](const auto& k) {
            using K = std::decay_t<decltype(k)>;
            // The last else takes whatever kind remains as a rectangle, so a new kind needs its
            // own branch before it.
            if constexpr (std::is_same_v<K, clear_call>) out.clear(k.c);
            else if constexpr (std::is_same_v<K, sprite_call>)
                out.sprite(*k.s, k.frame, k.x, k.y, k.xscale, k.yscale, k.angle, k.alpha, k.tint);
            else if constexpr (std::is_same_v<K, text_call>)
                out.text(k.x, k.y, std::string_view(text_).substr(k.first, k.size), k.c, k.alpha, k.align);
            else if constexpr (std::is_same_v<K, strip_call>)
                out.triangle_strip(std::span(vertices_).subspan(k.first, k.size));
            else if constexpr (std::is_same_v<K, circle_call>)
                out.circle(k.x, k.y, k.radius, k.centre, k.rim, k.alpha);
            else out.rect(k.x1, k.y1, k.x2, k.y2, k.c, k.alpha);
        },
        c.what);
}

// Within each rectangle the calls run in recorded order, so later drawing still lands on top. A
// call reaching two rectangles is played once in each. With no rectangles nothing is painted.
const std::vector<pixel_rect>& frame_record::paint_changes(canvas& out, const clip_fn& clip,
                                                           const std::function<void()>& finish) {
    const auto& rects = damage_.end_frame();
    for (const auto& r : rects) {
        clip(&r);
        for (const auto& c : calls_)
            if (c.box.overlaps(r)) play(c, out);
        // This has to run before the next `clip`, or drawing still held back would come out under
        // the wrong rectangle.
        finish();
    }
    // Leaves the canvas unclipped and in normal blending for whoever draws next.
    clip(nullptr);
    out.set_blend(blend_mode::normal);
    return rects;
}

}  // namespace rt::sdl
