#pragma once
// The canvas painted by an SDL renderer, onto whatever target the renderer has at the time.
#include <optional>
#include <utility>
#include <vector>

#include <SDL.h>

#include "runtime/canvas.hpp"
#include "runtime/sdl/damage.hpp"
#include "runtime/sdl/assets.hpp"
#include "runtime/sdl/disc_cache.hpp"
#include "runtime/sdl/font.hpp"

namespace rt::sdl {

// Segments of the fan that makes a circle: enough that the rim never shows corners.
int circle_segments(double radius);

// Who does the drawing decides how some of it is done. A graphics card fills circles as fans of
// triangles and tints glyphs for free; SDL's software renderer fills triangles and tints pixels
// slowly, so for it circles are rows and prepared discs, and text comes from tinted copies of the
// font. Both ways give the same picture.
enum class drawn_by { graphics_card, processor };
drawn_by drawn_by_for(SDL_Renderer* r);

class sdl_canvas final : public canvas {
public:
    sdl_canvas(SDL_Renderer* r, asset_store& assets, const font_data& font, drawn_by by);

    void clear(color c) override;
    void sprite(const sprite_info& s, int frame, double x, double y, double xscale, double yscale, double angle,
                double alpha, color tint) override;
    void text(double x, double y, std::string_view text, color c, double alpha, halign align) override;
    void set_blend(blend_mode mode) override { blend_ = mode; }
    void triangle_strip(std::span<const vertex> vertices) override;
    void circle(double x, double y, double radius, color centre, color rim, double alpha) override;
    void rect(double x1, double y1, double x2, double y2, color c, double alpha) override;
    // Does what the frame still owes before it is read or shown.
    void finish() { flush_clear(); }
    // Drawing, clears included, stays inside this rectangle; nullptr lifts the limit.
    void clip(const pixel_rect* r);
    // The picture the renderer draws into, when it is one in memory that may be copied into
    // directly (a software-drawn window of the frame's size, or headless); else nullptr.
    void draw_into(SDL_Surface* s) { surface_ = s; }
    void forget_textures() { discs_.clear(); }
    // Whether anything but a clear was drawn since the last call.
    bool drew_since_asked() { return std::exchange(drew_, false); }

private:
    void use_draw_blend(bool opaque);
    void flush_clear();
    void start_drawing();  // every drawing call but clear begins with this
    void copy_8bit(SDL_Surface* pixels, const SDL_Rect& src, int x, int y);

    SDL_Renderer* r_;
    asset_store& assets_;
    const font_data& font_;
    disc_cache discs_;
    drawn_by by_;
    blend_mode blend_ = blend_mode::normal;
    // A clear waits for the next drawing: a full-screen opaque background that follows makes it
    // unnecessary, and with the processor drawing, a whole-picture fill is not free.
    std::optional<color> pending_clear_;
    SDL_Surface* surface_ = nullptr;
    std::optional<SDL_Rect> clip_;
    bool drew_ = false;
    // Kept between calls, so that a frame's drawing allocates nothing once it has warmed up.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> spans_;
    std::vector<placed_glyph> glyphs_;
};

}  // namespace rt::sdl
