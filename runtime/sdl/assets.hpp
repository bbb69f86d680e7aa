#pragma once
// The pictures, loaded the first time they are drawn: start-up only checks that the files are
// there, so the first frame costs only what it shows.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "runtime/sdl/font.hpp"
#include "runtime/sdl/sdl_ptr.hpp"
#include "runtime/sprite.hpp"

namespace rt::sdl {

std::filesystem::path sprite_sheet_path(const std::filesystem::path& data_dir, const sprite_info& s);
std::filesystem::path font_path(const std::filesystem::path& data_dir);

// Checks that every sprite's sheet and the font's files exist, and from the pictures' headers
// that every frame and glyph lies inside its picture, without decoding anything, and reads the
// font's glyph table. Throws std::runtime_error naming the first missing or misfitting file.
font_data check_assets(const std::filesystem::path& data_dir, const sprite_bank& sprites);

struct picture {
    SDL_Texture* texture = nullptr;  // made when first needed for an 8-bit picture
    bool opaque = false;             // no pixel lets the background through
    // An opaque picture of few colours, drawn by the processor, stays in its 8 bits a pixel (a
    // quarter of the memory) and is copied straight into the frame when drawn plainly.
    SDL_Surface* pixels8 = nullptr;
    bool drawable() const { return texture || pixels8; }
};

class asset_store final {
public:
    // Opaque pictures are kept in `opaque_format`, the frame's own, so that drawing them copies.
    asset_store(SDL_Renderer* r, Uint32 opaque_format, std::filesystem::path data_dir)
        : renderer_(r), opaque_format_(opaque_format), data_dir_(std::move(data_dir)) {}

    // Null when the sheet cannot be read; that is reported once, naming the file.
    const picture* sheet(const sprite_info& s);
    const picture* font_picture(const font_data& f);
    // The font picture already in colour `c`: the software renderer tints on the fly at several
    // times the cost of a plain copy, and a game writes in a handful of colours. Null for a
    // colour not asked for often yet (a fading colour would make a copy a frame).
    const picture* tinted_font_picture(const font_data& f, color c);
    // The texture of a picture, made from its 8 bits the first time it is drawn through the
    // renderer (scaled, turned, faded, tinted, or into a window of another size).
    SDL_Texture* texture(const picture& p);
    // After the renderer lost its textures: every picture is loaded again when next drawn.
    void forget_textures();

    // Pictures not drawn for a while are let go, and loaded again if they come back: each scene
    // holds only what it shows. `keep` counts as drawing; `sweep` is called once a frame.
    void keep(const sprite_info& s);
    void sweep();
    bool sweep_due() const { return (frame_ + 1) % sweep_every == 0; }
    static constexpr std::uint64_t frames_kept_unused = 120;  // two seconds
    static constexpr std::uint64_t sweep_every = 60;          // frames

private:
    const picture* load(const std::filesystem::path& file, std::string_view what);

    struct entry {
        texture_ptr texture;
        surface_ptr pixels8;
        picture pic;
        std::uint64_t used = 0;  // frame it was last drawn or kept
    };
    SDL_Renderer* renderer_;
    Uint32 opaque_format_;
    std::filesystem::path data_dir_;
    std::unordered_map<std::string, entry> by_file_;  // a broken file is kept with no texture
    std::unordered_map<std::string, entry*> by_sprite_;  // null: the sheet cannot be read
    std::uint64_t frame_ = 0;
    const picture* font_ = nullptr;
    bool font_tried_ = false;
    struct tinted {
        color c;
        texture_ptr texture;
        picture pic;
        std::uint64_t used;
    };
    static constexpr std::size_t most_tints = 8;
    static constexpr int uses_before_copy = 16;
    std::unordered_map<std::uint32_t, int> tint_uses_;
    surface_ptr font_pixels_;  // the font in 32-bit ARGB, kept to make tinted copies from
    std::vector<tinted> tints_;
    std::uint64_t tint_clock_ = 0;
};

}  // namespace rt::sdl
