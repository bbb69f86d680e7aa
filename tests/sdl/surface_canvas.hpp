#pragma once
// A software renderer on a picture of the screen's size with a canvas over it, as the game's
// window has when it is drawn by the processor, and its pixels to read back.
#include <filesystem>
#include <string>

#include <SDL.h>

#include "runtime/sdl/assets.hpp"
#include "runtime/sdl/font.hpp"
#include "runtime/sdl/sdl_canvas.hpp"
#include "runtime/sdl/sdl_ptr.hpp"

namespace sdl_test {

class surface_canvas final {
public:
    explicit surface_canvas(const std::filesystem::path& data_dir,
                            rt::sdl::drawn_by by = rt::sdl::drawn_by::processor)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, rt::sdl::screen_width, rt::sdl::screen_height, 32,
                                                  SDL_PIXELFORMAT_RGB888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_.get())),
          font_(rt::sdl::font_data::load(rt::sdl::font_path(data_dir))),
          assets_(renderer_.get(), SDL_PIXELFORMAT_RGB888, data_dir),
          canvas_(renderer_.get(), assets_, font_, by) {
        canvas_.draw_into(surface_.get());
    }
    rt::sdl::sdl_canvas& canvas() { return canvas_; }
    const rt::sdl::font_data& font() const { return font_; }

    // Draws whatever the canvas and the renderer still hold.
    void flush() {
        canvas_.finish();
        SDL_RenderFlush(renderer_.get());
    }
    rt::color at(int x, int y) {
        flush();
        Uint32 p = row(y)[x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p)};
    }
    // The first pixel that differs from `o`'s, as "x,y", or "" when none does.
    std::string first_difference(const surface_canvas& o) const {
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x)
                if ((row(y)[x] & 0xffffff) != (o.row(y)[x] & 0xffffff))
                    return std::to_string(x) + "," + std::to_string(y);
        return "";
    }

private:
    const Uint32* row(int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    }
    rt::sdl::surface_ptr surface_;
    rt::sdl::renderer_ptr renderer_;
    rt::sdl::font_data font_;
    rt::sdl::asset_store assets_;
    rt::sdl::sdl_canvas canvas_;
};

}  // namespace sdl_test
