/*
 * Draws sprites, text, triangle strips, circles and boxes through an SDL renderer, taking cheaper
 * routes when the processor does the drawing. A clear is only noted; the next drawing call carries
 * it out through start_drawing, unless a sprite that hides the whole screen makes it needless.
 * Pictures come from the asset store, while shapes and glyph positions are built in member buffers
 * that are emptied and reused from call to call. The clip is set on the renderer and also
 * remembered, because 8-bit sprites can be copied to the surface behind the renderer's back.
 */
#include "runtime/sdl/sdl_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::sdl {

namespace {
// Clamped before the conversion, so that 1.5 gives 255 and does not wrap; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 alpha_byte(double alpha) { return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

SDL_Color sdl_color(color c, double alpha) { return {c.r, c.g, c.b, alpha_byte(alpha)}; }
}  // namespace

// When the renderer gives no information, the answer is graphics_card.
drawn_by drawn_by_for(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return software ? drawn_by::processor : drawn_by::graphics_card;
}

sdl_canvas::sdl_canvas(SDL_Renderer* r, asset_store& assets, const font_data& font, drawn_by by)
    : r_(r), assets_(assets), font_(font), discs_(r), by_(by) {}

// About one segment for each pixel of radius, within limits: 3 gives 12, 40.2 gives 41 and 1000
// gives 256.
int circle_segments(double radius) { return std::clamp(static_cast<int>(std::ceil(radius)), 12, 256); }

// With additive blending `opaque` makes no difference: even a solid colour must be added to what
// is there.
void sdl_canvas::use_draw_blend(bool opaque) {
    // Fully opaque normal drawing needs no blending at all; the software renderer then copies
    // pixels instead of mixing them.
    SDL_BlendMode m = blend_ == blend_mode::add ? SDL_BLENDMODE_ADD : opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(r_, m);
}

// A second clear before any drawing simply replaces the first.
void sdl_canvas::clear(color c) { pending_clear_ = c; }

// Has to run before a method touches the renderer: a clear still pending would otherwise be
// painted later, over the new drawing.
void sdl_canvas::start_drawing() {
    drew_ = true;
    flush_clear();
}

void sdl_canvas::flush_clear() {
    if (!pending_clear_) return;
    // A fill rather than SDL_RenderClear, which would ignore the clip.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, pending_clear_->r, pending_clear_->g, pending_clear_->b, 255);
    SDL_RenderFillRect(r_, nullptr);
    pending_clear_.reset();
}

void sdl_canvas::clip(const pixel_rect* r) {
    if (!r) {
        clip_.reset();
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    // x2 and y2 lie just outside, so x1 = 10 and x2 = 30 give 20 columns, 10 to 29.
    clip_ = SDL_Rect{r->x1, r->y1, r->x2 - r->x1, r->y2 - r->y1};
    SDL_RenderSetClipRect(r_, &*clip_);
}

// Needs surface_ to be set, which sprite tests before calling.
void sdl_canvas::copy_8bit(SDL_Surface* pixels, const SDL_Rect& src, int x, int y) {
    // What the renderer still holds is drawn first, so that the order of the calls stands.
    SDL_RenderFlush(r_);
    // The blit goes past the renderer, whose clip does not apply to it, so the same clip is set on
    // the surface.
    SDL_SetClipRect(surface_, clip_ ? &*clip_ : nullptr);
    SDL_Rect from = src, to{x, y, src.w, src.h};
    SDL_BlitSurface(pixels, &from, surface_, &to);
}

void sdl_canvas::sprite(const sprite_info& s, int frame, double x, double y, double xscale, double yscale,
                        double angle, double alpha, color tint) {
    Uint8 a = alpha_byte(alpha);
    // Leaves before start_drawing, so a sprite that shows nothing keeps the clear pending and does
    // not count as drawing.
    if (a == 0 || xscale == 0 || yscale == 0 || s.frame_width <= 0 || s.frame_height <= 0) return;
    auto* pic = assets_.sheet(s);
    if (!pic) return;
    int frames = std::max(s.frames, 1);
    // The remainder is taken twice because % keeps the sign in C++: of 8 frames, -1 becomes 7 and
    // 10 becomes 2.
    int f = ((frame % frames) + frames) % frames;
    int columns = s.columns > 0 ? s.columns : frames;
    // Frames run left to right, then down: frame 5 of a sheet with 4 columns of 32 x 32 is cut at
    // (32, 32).
    SDL_Rect src{(f % columns) * s.frame_width, (f / columns) * s.frame_height, s.frame_width, s.frame_height};

    double sx = std::abs(xscale), sy = std::abs(yscale);
    // A mirrored picture keeps its origin on the same screen point, so the origin is mirrored too.
    double ox = xscale < 0 ? s.frame_width - s.origin_x : s.origin_x;
    double oy = yscale < 0 ? s.frame_height - s.origin_y : s.origin_y;
    // With x = 100, a frame 32 wide, origin 8 and xscale -2, ox is 24 and the picture spans 52 to
    // 116; its mirrored origin, 48 in from the left, falls on 100 again.
    SDL_FRect dst{float(x - ox * sx), float(y - oy * sy), float(s.frame_width * sx), float(s.frame_height * sy)};
    int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    // Whole turns come out as 0, so an angle of 720 still takes the unrotated routes.
    double turn = std::fmod(angle, 360.0);
    bool covers_all = pic->opaque && a == 255 && turn == 0 && dst.x <= 0 && dst.y <= 0 &&
                      dst.x + dst.w >= screen_width && dst.y + dst.h >= screen_height;
    // Must come before start_drawing, which would paint the clear only for this sprite to cover
    // every pixel of it.
    if (covers_all) pending_clear_.reset();
    start_drawing();

    // A straight copy cannot turn, mirror, fade, tint or scale, so each of these must be at rest;
    // equal sizes mean a scale of 1.
    if (pic->pixels8 && surface_ && turn == 0 && flip == 0 && a == 255 && tint == white && dst.w == src.w &&
        dst.h == src.h) {
        // Placed as the renderer places a copy: its corner cut towards zero.
        copy_8bit(pic->pixels8, src, int(dst.x), int(dst.y));
        return;
    }
    SDL_Texture* texture = assets_.texture(*pic);
    if (!texture) return;
    // The texture is shared by later draws and keeps its settings, so blend, alpha and tint are
    // set every time.
    SDL_SetTextureBlendMode(texture, pic->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    if (turn == 0 && flip == 0) {
        // The plain copy is far cheaper in the software renderer than the rotating one.
        SDL_RenderCopyF(r_, texture, &src, &dst);
        return;
    }
    // SDL turns clockwise about a point given relative to the destination's corner.
    SDL_FPoint centre{float(ox * sx), float(oy * sy)};
    // The angle is negated because the game's angles run anticlockwise. The centre is the scaled
    // origin, which lies on (x, y), so the sprite turns about that point.
    SDL_RenderCopyExF(r_, texture, &src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

void sdl_canvas::text(double x, double y, std::string_view text, color c, double alpha, halign align) {
    // Comes before the test for empty text, so a pending clear is painted even when no glyph
    // follows.
    start_drawing();
    Uint8 a = alpha_byte(alpha);
    if (a == 0 || text.empty()) return;
    // Drawn by the processor, glyphs come from a copy of the font already in their colour.
    const picture* pic = by_ == drawn_by::processor ? assets_.tinted_font_picture(font_, c) : nullptr;
    bool tinted = pic != nullptr;
    if (!pic) pic = assets_.font_picture(font_);
    if (!pic) return;
    glyphs_.clear();
    font_.layout(x, y, text, align, glyphs_);
    SDL_SetTextureBlendMode(pic->texture, SDL_BLENDMODE_BLEND);
    // The tinted copy already holds the colour; multiplying by c again would darken it.
    if (tinted) SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
    else SDL_SetTextureColorMod(pic->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(pic->texture, a);
    for (const auto& p : glyphs_) {
        SDL_Rect src{p.g.x, p.g.y, p.g.w, p.g.h};
        SDL_Rect dst{p.x, p.y, p.g.w, p.g.h};
        SDL_RenderCopy(r_, pic->texture, &src, &dst);
    }
}

void sdl_canvas::triangle_strip(std::span<const vertex> v) {
    start_drawing();
    if (v.size() < 3) return;
    vertices_.clear();
    indices_.clear();
    for (const auto& p : v) vertices_.push_back({{float(p.x), float(p.y)}, sdl_color(p.c, p.alpha), {0, 0}});
    // Each vertex after the second adds a triangle with the two before it: five vertices give
    // 0-1-2, 1-2-3 and 2-3-4.
    for (int i = 0; i + 2 < static_cast<int>(v.size()); ++i) indices_.insert(indices_.end(), {i, i + 1, i + 2});
    // Each vertex brings its own alpha, so the strip is not assumed to be opaque.
    use_draw_blend(false);
    SDL_RenderGeometry(r_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void sdl_canvas::circle(double x, double y, double radius, color centre, color rim, double alpha) {
    start_drawing();
    Uint8 a = alpha_byte(alpha);
    if (radius <= 0 || a == 0) return;
    if (by_ == drawn_by::processor && centre == rim) {
        // A plain disc is a stack of one-pixel rows, which the software renderer fills fastest.
        spans_.clear();
        // A row belongs to the disc when its middle lies inside. For x = y = 10 and radius 2 the
        // rows are 8 to 11; row 8 has dy = -1.5 and half = 1.32, which fills columns 9 and 10, and
        // row 9 fills 8 to 11.
        for (int row = int(std::ceil(y - radius - 0.5)); row + 0.5 < y + radius; ++row) {
            double dy = row + 0.5 - y, half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
            int left = int(std::lround(x - half)), right = int(std::lround(x + half));
            if (right > left) spans_.push_back({left, row, right - left, 1});
        }
        use_draw_blend(a == 255);
        SDL_SetRenderDrawColor(r_, centre.r, centre.g, centre.b, a);
        SDL_RenderFillRects(r_, spans_.data(), static_cast<int>(spans_.size()));
        return;
    }
    if (by_ == drawn_by::processor) {
        discs_.draw(x, y, radius, centre, rim, a, blend_ == blend_mode::add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        return;
    }
    int n = circle_segments(radius);
    vertices_.clear();
    indices_.clear();
    vertices_.push_back({{float(x), float(y)}, sdl_color(centre, alpha), {0, 0}});
    // Vertex 0 is the centre and 1 to n the rim. The modulo closes the fan: with n = 12 the last
    // triangle is 0, 12, 1.
    for (int i = 0; i < n; ++i) {
        double t = 2 * std::numbers::pi * i / n;
        vertices_.push_back(
            {{float(x + radius * std::cos(t)), float(y + radius * std::sin(t))}, sdl_color(rim, alpha), {0, 0}});
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    use_draw_blend(false);
    SDL_RenderGeometry(r_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// The corners are the box's edges: (x1, y1) is inside, (x2, y2) just outside, as with rt::box.
void sdl_canvas::rect(double x1, double y1, double x2, double y2, color c, double alpha) {
    start_drawing();
    Uint8 a = alpha_byte(alpha);
    if (a == 0) return;
    // The corners may come in any order: (30, 5) and (10, 25) give a box at (10, 5), 20 by 20.
    SDL_FRect r{float(std::min(x1, x2)), float(std::min(y1, y2)), float(std::abs(x2 - x1)), float(std::abs(y2 - y1))};
    use_draw_blend(a == 255);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, a);
    SDL_RenderFillRectF(r_, &r);
}

}  // namespace rt::sdl
