#include "runtime/sdl/assets.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <SDL_image.h>

namespace rt::sdl {

namespace fs = std::filesystem;

fs::path sprite_sheet_path(const fs::path& data_dir, const sprite_info& s) { return data_dir / "sprites" / s.image; }
fs::path font_path(const fs::path& data_dir) { return data_dir / "fonts" / "font1.json"; }

font_data check_assets(const fs::path& data_dir, const sprite_bank& sprites) {
    std::error_code ec;
    // Sorted, so that the same broken data always gives the same message.
    std::vector<const sprite_info*> missing;
    sprites.each([&](const sprite_info& s) {
        if (!fs::is_regular_file(sprite_sheet_path(data_dir, s), ec)) missing.push_back(&s);
    });
    if (!missing.empty()) {
        std::sort(missing.begin(), missing.end(), [](auto* a, auto* b) { return a->name < b->name; });
        auto* s = missing.front();
        std::string more = missing.size() > 1 ? ", and " + std::to_string(missing.size() - 1) + " more" : "";
        throw std::runtime_error("missing sprite sheet " + sprite_sheet_path(data_dir, *s).string() + " (sprite " +
                                 s->name + ")" + more);
    }
    auto json = font_path(data_dir);
    if (!fs::is_regular_file(json, ec)) throw std::runtime_error("missing font " + json.string());
    auto font = font_data::load(json);
    auto png = json.parent_path() / font.image();
    if (!fs::is_regular_file(png, ec)) throw std::runtime_error("missing font picture " + png.string() + " (font font1)");
    return font;
}

namespace {
bool every_pixel_opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    surface_ptr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return false;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}
}  // namespace

const picture* asset_store::load(const fs::path& file, std::string_view what) {
    auto key = file.string();
    if (auto it = by_file_.find(key); it != by_file_.end()) return it->second.texture ? &it->second.pic : nullptr;
    auto& e = by_file_[key];
    surface_ptr s(IMG_Load(key.c_str()));
    if (!s) {
        std::fprintf(stderr, "cannot read %s (%.*s): %s; it is not drawn\n", key.c_str(), int(what.size()),
                     what.data(), IMG_GetError());
        return nullptr;
    }
    e.pic.opaque = every_pixel_opaque(s.get());
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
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

const picture* asset_store::sheet(const sprite_info& s) {
    if (auto it = by_sprite_.find(s.name); it != by_sprite_.end()) return it->second;
    auto* p = load(sprite_sheet_path(data_dir_, s), "sprite " + s.name);
    by_sprite_.emplace(s.name, p);
    return p;
}

const picture* asset_store::font_picture(const font_data& f) {
    if (!font_tried_) {
        font_tried_ = true;
        font_ = load(font_path(data_dir_).parent_path() / f.image(), "font font1");
    }
    return font_;
}

}  // namespace rt::sdl
