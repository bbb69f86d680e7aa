/*
 * Checks sprite sheets and the font up front, then loads each picture on first use and keeps it as
 * a texture or as 8-bit pixels. A request goes from sprite name to file entry, and load() decodes
 * only a file with no entry yet, finds out whether it is opaque and picks its storage. The sprite
 * map and the font pointer point into the file map's entries, so an entry may go only when no
 * pointer to it is left. Ages are counted in sweeps: sheet() and keep() stamp an entry with the
 * current frame, and sweep() advances that frame.
 */
#include "runtime/sdl/assets.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "runtime/sdl/png_file.hpp"
#include "runtime/sdl/png_size.hpp"

namespace rt::sdl {

namespace fs = std::filesystem;

fs::path sprite_sheet_path(const fs::path& data_dir, const sprite_info& s) { return data_dir / "sprites" / s.image; }
fs::path font_path(const fs::path& data_dir) { return data_dir / "fonts" / "font1.json"; }

namespace {
// Every frame of a sprite must lie inside its sheet. A sheet that is no PNG is said when it is
// loaded to be drawn.
void check_sheets(const fs::path& data_dir, const sprite_bank& sprites) {
    std::vector<std::string> problems;
    sprites.each([&](const sprite_info& s) {
        auto size = png_size(sprite_sheet_path(data_dir, s));
        if (!size) return;
        // With no column count, all frames stand in one row. Ten frames in 4 columns need (10 + 3)
        // / 4 = 3 rows, while 3 frames in 8 columns need only 3 across. The wide type keeps the
        // products below from overflowing an int.
        long long across = s.columns > 0 ? std::min(s.columns, s.frames) : s.frames;
        long long down = (s.frames + across - 1) / across;
        if (across * s.frame_width > size->first || down * s.frame_height > size->second)
            problems.push_back("sprite sheet " + sprite_sheet_path(data_dir, s).string() + " (sprite " + s.name + ") is " +
                               std::to_string(size->first) + " by " + std::to_string(size->second) + ", too small for " +
                               std::to_string(s.frames) + " frames of " + std::to_string(s.frame_width) + " by " +
                               std::to_string(s.frame_height) + " in rows of " + std::to_string(across));
    });
    if (problems.empty()) return;
    // Sorted for a repeatable message, since only the first problem is spelled out and the others
    // are just counted.
    std::sort(problems.begin(), problems.end());
    throw std::runtime_error(problems.front() +
                             (problems.size() > 1 ? ", and " + std::to_string(problems.size() - 1) + " more" : ""));
}
}  // namespace

font_data check_assets(const fs::path& data_dir, const sprite_bank& sprites) {
    std::error_code ec;
    // Sorted, so that the same broken data always gives the same message.
    std::vector<const sprite_info*> missing;
    sprites.each([&](const sprite_info& s) {
        // With `ec` a failed lookup does not throw; it gives false, so the sheet counts as
        // missing.
        if (!fs::is_regular_file(sprite_sheet_path(data_dir, s), ec)) missing.push_back(&s);
    });
    if (!missing.empty()) {
        std::sort(missing.begin(), missing.end(), [](auto* a, auto* b) { return a->name < b->name; });
        auto* s = missing.front();
        std::string more = missing.size() > 1 ? ", and " + std::to_string(missing.size() - 1) + " more" : "";
        throw std::runtime_error("missing sprite sheet " + sprite_sheet_path(data_dir, *s).string() + " (sprite " +
                                 s->name + ")" + more);
    }
    // Comes after the search for missing files because it passes over any sheet whose size cannot
    // be read.
    check_sheets(data_dir, sprites);
    auto json = font_path(data_dir);
    if (!fs::is_regular_file(json, ec)) throw std::runtime_error("missing font " + json.string());
    auto font = font_data::load(json);
    auto png = json.parent_path() / font.image();
    if (!fs::is_regular_file(png, ec)) throw std::runtime_error("missing font picture " + png.string() + " (font font1)");
    // A glyph cut from outside its picture would have the renderer fill whatever size it says.
    if (auto size = png_size(png))
        if (auto why = font.misfit(size->first, size->second); !why.empty())
            throw std::runtime_error("font " + json.string() + ": " + why + " (" + png.string() + ")");
    return font;
}

namespace {
// True when no pixel of a 32-bit picture with an alpha channel lets anything through.
bool every_pixel_opaque(const SDL_Surface* s) {
    // The caller must have locked the surface and made sure of 4 bytes a pixel, as rows are read
    // as Uint32. Rows are stepped by pitch, which may be more than the width times 4.
    Uint32 a = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & a) != a) return false;
    }
    return true;
}

// The order of the tests matters: a palette format has no alpha mask either, so it must be dealt
// with before a missing mask is taken to mean opaque. When in doubt the answer is false, as for a
// surface that cannot be locked or has alpha in other than 4 bytes a pixel; that costs speed but
// not correctness.
bool is_opaque(SDL_Surface* s) {
    const auto* f = s->format;
    if (SDL_HasColorKey(s)) return false;
    // load_png keeps a palette only for pictures with nothing see-through in them; the colours
    // are checked all the same, as a palette may hold transparent ones.
    if (f->palette)
        return std::all_of(f->palette->colors, f->palette->colors + f->palette->ncolors,
                           [](const SDL_Color& c) { return c.a == SDL_ALPHA_OPAQUE; });
    if (!f->Amask) return true;
    return f->BytesPerPixel == 4 && SDL_LockSurface(s) == 0 && [&] {
        bool opaque = every_pixel_opaque(s);
        SDL_UnlockSurface(s);
        return opaque;
    }();
}

bool software(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The software renderer's texture is a picture in memory that it lends out when locked: the
// decoded file goes straight into it, with no copy in between.
texture_ptr texture_in_place(SDL_Renderer* r, SDL_Surface* s, Uint32 format) {
    // A null result is no error for the caller: texture_of() then goes on to the ordinary copy.
    texture_ptr t(SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h));
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    // Stays -1 unless a conversion succeeds, so a texture with unwritten pixels is never returned.
    int done = -1;
    if (s->format->palette) {
        // SDL_ConvertPixels takes no palette. A plain blit into a surface over the texture's
        // memory looks the colours up as SDL_ConvertSurfaceFormat would, without its 32-bit copy
        // of the whole picture on the side.
        surface_ptr over(
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, s->w, s->h, SDL_BITSPERPIXEL(format), pitch, format));
        // Without blending, each pixel replaces what is in the locked memory, which holds nothing
        // meaningful yet.
        if (over && SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE) == 0)
            done = SDL_BlitSurface(s, nullptr, over.get(), nullptr);
    } else {
        done = SDL_LockSurface(s) == 0 ? SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, format,
                                                           pixels, pitch)
                                       : -1;
        SDL_UnlockSurface(s);
    }
    SDL_UnlockTexture(t.get());
    return done == 0 ? std::move(t) : nullptr;
}

// Tries the cheapest way first: straight into the texture's memory, then an upload in the wanted
// format, then whatever texture SDL itself makes of the surface. A colour key rules out the first
// way, as SDL_ConvertPixels is given only pixels and would lose it.
texture_ptr texture_of(SDL_Renderer* r, SDL_Surface* s, Uint32 format) {
    if (software(r) && !SDL_HasColorKey(s))
        if (auto t = texture_in_place(r, s, format)) return t;
    surface_ptr converted(s->format->format == format ? nullptr : SDL_ConvertSurfaceFormat(s, format, 0));
    auto* source = converted ? converted.get() : s;
    texture_ptr t(SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, source->w, source->h));
    if (t && SDL_UpdateTexture(t.get(), nullptr, source->pixels, source->pitch) == 0) return t;
    return texture_ptr(SDL_CreateTextureFromSurface(r, source));  // a renderer without that format
}
}  // namespace

const picture* asset_store::load(const fs::path& file, std::string_view what) {
    auto key = file.string();
    // A file that failed before has an entry with nothing drawable, so it gives null here without
    // a second attempt or message.
    if (auto it = by_file_.find(key); it != by_file_.end()) return it->second.pic.drawable() ? &it->second.pic : nullptr;
    // The entry is made before the file is read, so that every failure below leaves it behind as
    // the record of that failure.
    auto& e = by_file_[key];
    e.used = frame_;
    std::string error;
    surface_ptr loaded(load_png(file, error));
    if (!loaded) {
        std::fprintf(stderr, "cannot read %s (%.*s): %s; it is not drawn\n", key.c_str(), int(what.size()),
                     what.data(), error.c_str());
        return nullptr;
    }
    e.pic.opaque = is_opaque(loaded.get());
    // Only the software renderer keeps the 8-bit form. The entry owns the surface and `pic` merely
    // points to it; texture() makes a texture later if one is needed.
    if (e.pic.opaque && loaded->format->format == SDL_PIXELFORMAT_INDEX8 && software(renderer_) &&
        SDL_SetSurfaceBlendMode(loaded.get(), SDL_BLENDMODE_NONE) == 0) {
        e.pixels8 = std::move(loaded);
        e.pic.pixels8 = e.pixels8.get();
        return &e.pic;
    }
    // Anything see-through needs a format with alpha, so the frame's own format is used for opaque
    // pictures only.
    e.texture = texture_of(renderer_, loaded.get(), e.pic.opaque ? opaque_format_ : Uint32{SDL_PIXELFORMAT_ARGB8888});
    if (!e.texture) {
        std::fprintf(stderr, "cannot make a texture of %s (%.*s): %s; it is not drawn\n", key.c_str(),
                     int(what.size()), what.data(), SDL_GetError());
        return nullptr;
    }
    // Pixel art: every screen pixel is one picture pixel, never a blend of neighbours.
    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.pic.texture = e.texture.get();
    return &e.pic;
}

SDL_Texture* asset_store::texture(const picture& p) {
    if (p.texture || !p.pixels8) return p.texture;
    // The caller has only the picture, so its owning entry is found by address. The search is paid
    // for once per picture, as later calls find `texture` set and return at the top.
    for (auto& [file, e] : by_file_) {
        if (&e.pic != &p) continue;
        e.texture = texture_of(renderer_, e.pixels8.get(), opaque_format_);
        if (!e.texture) return nullptr;
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        e.pic.texture = e.texture.get();
        return e.pic.texture;
    }
    return nullptr;
}

// Refreshes a sheet that is already loaded and never loads one: an unknown or unreadable sprite is
// left alone.
void asset_store::keep(const sprite_info& s) {
    if (auto it = by_sprite_.find(s.name); it != by_sprite_.end() && it->second) it->second->used = frame_;
}

void asset_store::sweep() {
    if (++frame_ % sweep_every != 0) return;
    for (auto it = by_file_.begin(); it != by_file_.end();) {
        // A picture last used in frame 100 survives the sweep at 180, as 100 + 120 is above 180,
        // and goes at 240. The font is spared because `font_` points straight at its entry's
        // picture.
        auto& e = it->second;
        // A file that cannot be read stays known as such, so that it is reported only once.
        if (!e.pic.drawable() || &e.pic == font_ || e.used + frames_kept_unused > frame_) {
            ++it;
            continue;
        }
        // Several sprites may share one file. All their pointers must go before the entry does, or
        // sheet() would follow a dangling one.
        std::erase_if(by_sprite_, [&](const auto& s) { return s.second == &e; });
        it = by_file_.erase(it);
    }
}

// Drops the records of unreadable files too, so those are tried and reported again. `font_pixels_`
// stays: it is a surface in ordinary memory, not a texture of the renderer.
void asset_store::forget_textures() {
    by_sprite_.clear();
    by_file_.clear();
    font_ = nullptr;
    font_tried_ = false;
    tints_.clear();
    tint_uses_.clear();
}

const picture* asset_store::sheet(const sprite_info& s) {
    if (auto it = by_sprite_.find(s.name); it != by_sprite_.end()) {
        if (!it->second) return nullptr;
        it->second->used = frame_;
        return &it->second->pic;
    }
    auto file = sprite_sheet_path(data_dir_, s);
    auto* p = load(file, "sprite " + s.name);
    // A pointer into the map may be kept because unordered_map does not move its elements when it
    // grows. Null is stored as well, to answer later calls for a broken sheet at once.
    by_sprite_.emplace(s.name, p ? &by_file_.at(file.string()) : nullptr);
    return p;
}

const picture* asset_store::font_picture(const font_data& f) {
    if (!font_tried_) {
        font_tried_ = true;
        font_ = load(font_path(data_dir_).parent_path() / f.image(), "font font1");
    }
    return font_;
}

// The result points into `tints_`, so it holds only until a later call adds or replaces a copy.
const picture* asset_store::tinted_font_picture(const font_data& f, color c) {
    if (c == white) return font_picture(f);
    ++tint_clock_;
    for (auto& t : tints_)
        if (t.c == c) {
            t.used = tint_clock_;
            return &t.pic;
        }
    if (!font_picture(f)) return nullptr;
    // Keeps a long fade from filling the table; the price is that all colours start counting
    // again.
    if (tint_uses_.size() > 64) tint_uses_.clear();
    // The colour is packed into one number as its key. The first 15 requests give null and the
    // 16th goes on to make the copy.
    if (++tint_uses_[std::uint32_t(c.r) << 16 | c.g << 8 | c.b] < uses_before_copy) return nullptr;
    if (!font_pixels_) {
        std::string error;
        surface_ptr loaded(load_png(font_path(data_dir_).parent_path() / f.image(), error));
        if (loaded) font_pixels_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!font_pixels_) return nullptr;
    }
    // Converting to the format it already has gives a fresh copy, so `font_pixels_` stays untinted
    // for the next colour.
    surface_ptr copy(SDL_ConvertSurfaceFormat(font_pixels_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!copy) return nullptr;
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            Uint32 p = row[x];
            // Scales a channel by by/255, rounded to nearest: 200 tinted by 128 gives (25600 +
            // 127) / 255 = 100, and 255 leaves it as it was. Alpha is kept, so the glyph shapes do
            // not change.
            auto tint = [](Uint32 v, std::uint8_t by) { return (v * by + 127) / 255; };
            row[x] = (p & 0xff000000) | tint((p >> 16) & 0xff, c.r) << 16 | tint((p >> 8) & 0xff, c.g) << 8 |
                     tint(p & 0xff, c.b);
        }
    }
    texture_ptr texture(SDL_CreateTextureFromSurface(renderer_, copy.get()));
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Makes room by dropping the copy asked for longest ago, and only once the new texture exists,
    // so a failure costs no copy.
    if (tints_.size() >= most_tints)
        tints_.erase(std::min_element(tints_.begin(), tints_.end(),
                                      [](const tinted& a, const tinted& b) { return a.used < b.used; }));
    auto* raw = texture.get();
    tints_.push_back({c, std::move(texture), picture{raw, false}, tint_clock_});
    return &tints_.back().pic;
}

}  // namespace rt::sdl
