#pragma once
// A frame's drawing, kept so that only what changed since the last frame is painted. Each call is
// recorded with the box it can touch and a hash of everything that decides its pixels; the
// damage map turns those into rectangles, and the calls that reach each rectangle are played
// again onto the real canvas, clipped to it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/canvas.hpp"
#include "runtime/sdl/damage.hpp"
#include "runtime/sdl/font.hpp"

namespace rt::sdl {

// Where a replay may draw: the rectangle, or everywhere for nullptr.
using clip_fn = std::function<void(const pixel_rect*)>;

class frame_record final : public canvas {
public:
    frame_record(const font_data& font, int width, int height);

    void begin_frame();
    // Paints onto `out` what changed since the last frame and gives the rectangles that did.
    // `clip` limits the drawing to one rectangle at a time; `finish` is called after each
    // rectangle, so that nothing the canvas holds back leaks past its clip.
    const std::vector<pixel_rect>& paint_changes(canvas& out, const clip_fn& clip, const std::function<void()>& finish);
    // The next frame is painted whole.
    void invalidate() { damage_.invalidate(); }
    // Every sprite this frame asked for, once per call.
    template <class F> void each_sprite(F&& f) const {
        for (const auto& c : calls_)
            if (auto* s = std::get_if<sprite_call>(&c.what)) f(*s->s);
    }
    // Whether anything but a clear was asked since the last call.
    bool drew_since_asked() { return std::exchange(drew_, false); }

    void clear(color c) override;
    void sprite(const sprite_info& s, int frame, double x, double y, double xscale, double yscale, double angle,
                double alpha, color tint) override;
    void text(double x, double y, std::string_view text, color c, double alpha, halign align) override;
    void set_blend(blend_mode mode) override { blend_ = mode; }
    void triangle_strip(std::span<const vertex> vertices) override;
    void circle(double x, double y, double radius, color centre, color rim, double alpha) override;
    void rect(double x1, double y1, double x2, double y2, color c, double alpha) override;

    // The box a sprite can touch on screen, with a pixel to spare on each side.
    static pixel_rect sprite_box(const sprite_info& s, double x, double y, double xscale, double yscale, double angle);

private:
    struct clear_call { color c; };
    struct sprite_call { const sprite_info* s; int frame; double x, y, xscale, yscale, angle, alpha; color tint; };
    struct text_call { double x, y; std::size_t first, size; color c; double alpha; halign align; };
    struct strip_call { std::size_t first, size; };
    struct circle_call { double x, y, radius; color centre, rim; double alpha; };
    struct rect_call { double x1, y1, x2, y2; color c; double alpha; };
    struct call {
        std::variant<clear_call, sprite_call, text_call, strip_call, circle_call, rect_call> what;
        blend_mode blend;
        pixel_rect box;
    };
    void keep(call c, std::uint64_t hash, bool exact);
    void play(const call& c, canvas& out) const;

    const font_data& font_;
    damage_map damage_;
    std::vector<call> calls_;
    std::string text_;             // every text of the frame, end to end
    std::vector<vertex> vertices_; // every strip of the frame, end to end
    std::vector<placed_glyph> glyphs_;
    blend_mode blend_ = blend_mode::normal;
    bool drew_ = false;
};

}  // namespace rt::sdl
