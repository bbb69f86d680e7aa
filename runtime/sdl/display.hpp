#pragma once
// Where frames go: a window (or, headless, a picture in memory), the renderer that paints it,
// and the 910 x 512 picture that every frame is drawn into before it is scaled to the window.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "runtime/sdl/damage.hpp"
#include "runtime/sdl/sdl_ptr.hpp"

namespace rt::sdl {

enum class renderer_pick { automatic, software, accelerated };
// ZARVIO_RENDERER's value; anything but "software" or "accelerated" leaves the choice to us.
renderer_pick renderer_pick_from(const char* value);
// True for the OpenGL renderer strings of drivers that draw with the processor.
bool is_software_gl(std::string_view gl_renderer);

class display final {
public:
    // Throws std::runtime_error when there is no display or no renderer.
    display(const std::string& title, bool headless, renderer_pick pick);
    ~display() = default;
    display(const display&) = delete;
    display& operator=(const display&) = delete;

    SDL_Renderer* renderer() const { return renderer_.get(); }
    SDL_Window* window() const { return window_.get(); }
    bool accelerated() const { return accelerated_; }
    std::string_view renderer_name() const;
    // The pixel format of the frame's picture: opaque pictures kept in it are copied, not converted.
    Uint32 picture_format() const { return format_; }

    // Points the renderer at the frame's picture.
    void begin();
    // Writes the picture as drawn so far to a PNG; throws std::runtime_error on failure.
    void save(const std::filesystem::path& png);
    // Shows the picture in the window, letterboxed. The window itself stays hidden until a
    // frame is presented with `reveal`. With `changed`, a window drawn into directly is sent only
    // those parts of its picture.
    void present(bool reveal, const std::vector<pixel_rect>* changed = nullptr);
    // The picture in memory this frame is drawn into, when there is one to copy into directly
    // (a software-drawn window of the frame's size, or headless); else nullptr.
    SDL_Surface* picture_surface();
    // This frame is drawn straight into the window, which keeps its picture from frame to frame.
    bool direct() const { return direct_; }
    bool shown() const { return shown_ || !window_; }
    void toggle_fullscreen();
    void forget_textures() { target_.reset(); }
    // Window size in the units of mouse positions.
    void window_size(double& w, double& h) const;

private:
    void create_renderer(renderer_pick pick);
    bool try_accelerated(bool refuse_software_gl);
    void use_software();
    void show_picture();

    window_ptr window_;
    surface_ptr surface_;    // headless: the picture itself
    renderer_ptr renderer_;
    texture_ptr target_;     // the picture, when it has to be scaled to the window
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;
    bool accelerated_ = false;
    bool direct_ = false;    // this frame is drawn straight into a window of the picture's size
    bool shown_ = false;     // the window stays hidden until it has a picture to show
    std::vector<SDL_Rect> rects_;
};

}  // namespace rt::sdl
