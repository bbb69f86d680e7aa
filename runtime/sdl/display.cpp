#include "runtime/sdl/display.hpp"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "runtime/sdl/png_file.hpp"
#include "runtime/sdl/sdl_input.hpp"

namespace rt::sdl {

namespace fs = std::filesystem;

renderer_pick renderer_pick_from(const char* value) {
    if (!value) return renderer_pick::automatic;
    if (std::strcmp(value, "software") == 0) return renderer_pick::software;
    if (std::strcmp(value, "accelerated") == 0) return renderer_pick::accelerated;
    return renderer_pick::automatic;
}

bool is_software_gl(std::string_view s) {
    for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"})
        if (s.find(name) != std::string_view::npos) return true;
    return false;
}

namespace {
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// Whether the machine may have a graphics processor at all. On Linux, none without a render
// node; elsewhere the system's own renderer is always worth a try.
bool may_have_gpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

// What the OpenGL driver behind the renderer calls itself, or "" when it is not OpenGL.
std::string gl_renderer_string(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using get_string_fn = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int gl_renderer = 0x1F01;
    auto* s = get_string ? get_string(gl_renderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

display::display(const std::string& title, bool headless, renderer_pick pick) {
    if (headless) {
        // The same pixel format as a window's, so that both give the very same pixels.
        format_ = SDL_PIXELFORMAT_RGB888;
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, format_));
        if (!surface_) fail("cannot make the off-screen picture");
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) fail("cannot draw off screen");
        return;
    }
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_width,
                                   screen_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window_) fail("cannot open a window");
    SDL_SetWindowMinimumSize(window_.get(), screen_width / 4, screen_height / 4);
    create_renderer(pick);
    // Drawn by the processor, the picture takes the window's own format, so showing it is a
    // plain copy; a graphics card does not care.
    Uint32 window_format = SDL_GetWindowPixelFormat(window_.get());
    if (!accelerated_ && SDL_BYTESPERPIXEL(window_format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(window_format))
        format_ = window_format;
}

void display::create_renderer(renderer_pick pick) {
    switch (pick) {
    case renderer_pick::software: use_software(); return;
    case renderer_pick::accelerated:
        if (!try_accelerated(false)) use_software();
        return;
    case renderer_pick::automatic:
        // An OpenGL that draws with the processor (Mesa's llvmpipe) costs several times the
        // processor time and memory of SDL's own software renderer for the same picture.
        if (!may_have_gpu() || !try_accelerated(true)) use_software();
        return;
    }
}

bool display::try_accelerated(bool refuse_software_gl) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) return false;
    // SDL_RENDER_DRIVER may have handed us the software renderer anyway; it wants its hint set.
    if (renderer_name() == "software") {
        renderer_.reset();
        return false;
    }
    if (refuse_software_gl && is_software_gl(gl_renderer_string(renderer_.get()))) {
        renderer_.reset();
        return false;
    }
    accelerated_ = true;
    return true;
}

void display::use_software() {
    // Without this hint SDL backs the window with OpenGL even for its software renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    accelerated_ = false;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) fail("cannot draw in the window");
}

std::string_view display::renderer_name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name) return "?";
    return info.name;
}

void display::begin() {
    if (!window_) return;
    auto* r = renderer_.get();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    // A software-drawn window of exactly the picture's size is the picture: drawing into it
    // directly saves a copy a frame and the memory of a second picture.
    direct_ = !accelerated_ && w == screen_width && h == screen_height;
    if (direct_) {
        target_.reset();
        SDL_SetRenderTarget(r, nullptr);
        return;
    }
    if (!target_) {
        target_.reset(SDL_CreateTexture(r, format_, SDL_TEXTUREACCESS_TARGET, screen_width, screen_height));
        if (!target_) fail("cannot make the frame picture");
        SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
    }
    SDL_SetRenderTarget(r, target_.get());
}

SDL_Surface* display::picture_surface() {
    if (!window_) return surface_.get();
    // The software renderer draws into the window's own surface; asking for it again hands back
    // the same one.
    return direct_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
}

void display::save(const fs::path& png) {
    // Read from the frame's own picture (or a window that is exactly that), never from a scaled,
    // barred window.
    std::vector<unsigned char> pixels(std::size_t(screen_width) * screen_height * 3);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), screen_width * 3) != 0)
        fail("cannot read the frame for " + png.string());
    save_png(png, pixels.data(), screen_width, screen_height, screen_width * 3);
}

void display::present(bool reveal, const std::vector<pixel_rect>* changed) {
    if (changed && window_ && direct_ && shown_) {
        SDL_RenderFlush(renderer_.get());
        rects_.clear();
        for (const auto& r : *changed) rects_.push_back({r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1});
        // Every frame is still presented, so that the display (a compositor, a frame counter)
        // sees one each step; a frame that changed nothing sends the smallest piece there is.
        if (rects_.empty()) rects_.push_back({0, 0, damage_map::cell, damage_map::cell});
        SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(), int(rects_.size()));
        return;
    }
    show_picture();
    if (window_ && !shown_ && reveal) {
        // The window comes up with its first picture already in it, rather than as an empty
        // rectangle that fills a frame later. Drawn into while hidden, it is shown once more.
        shown_ = true;
        SDL_ShowWindow(window_.get());
        show_picture();
    }
}

void display::show_picture() {
    auto* r = renderer_.get();
    if (!window_ || direct_ || !target_) {
        SDL_RenderPresent(r);  // off screen, this runs what is still queued
        return;
    }
    SDL_SetRenderTarget(r, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Rect dst = letterbox_pixels(w, h);
    if (dst.w != w || dst.h != h) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    SDL_RenderCopy(r, target_.get(), nullptr, &dst);
    SDL_RenderPresent(r);
}

void display::toggle_fullscreen() {
    if (!window_) return;
    bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void display::window_size(double& w, double& h) const {
    int iw = screen_width, ih = screen_height;
    if (window_) SDL_GetWindowSize(window_.get(), &iw, &ih);
    w = iw;
    h = ih;
}

}  // namespace rt::sdl
