/*
 * Pairs each kind of SDL pointer with the call that frees it, and fixes the size of the picture
 * that the letterbox arithmetic scales.
 */
#pragma once
// Owning handles for SDL's objects, so that every early return and exception frees them.
#include <memory>

#include <SDL.h>

namespace rt::sdl {

// One deleter serves every handle: the pointer's type selects the overload. A unique_ptr calls it
// only when it holds something, so empty handles need no test here.
struct sdl_deleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_GameController* p) const { SDL_GameControllerClose(p); }
};

using window_ptr = std::unique_ptr<SDL_Window, sdl_deleter>;
using renderer_ptr = std::unique_ptr<SDL_Renderer, sdl_deleter>;
using texture_ptr = std::unique_ptr<SDL_Texture, sdl_deleter>;
using surface_ptr = std::unique_ptr<SDL_Surface, sdl_deleter>;
using controller_ptr = std::unique_ptr<SDL_GameController, sdl_deleter>;

inline constexpr int screen_width = 910;
inline constexpr int screen_height = 512;

}  // namespace rt::sdl
