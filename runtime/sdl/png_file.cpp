/*
 * Turns PNG files into SDL surfaces and pixel buffers into PNG files. load_png and write_png open
 * the file, create the libpng structs and release everything at the end; between those steps
 * decode and encode make the calls that may jump out. A failure inside libpng passes through
 * on_error, which leaves its text in the shared struct and jumps back, so that decode or encode
 * returns false. The outer function then cleans up and reports the text, load_png in its error
 * string and write_png as an exception.
 */
#include "runtime/sdl/png_file.hpp"

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <png.h>

namespace rt::sdl {

namespace {

// libpng reports errors by longjmp out of its own calls. Everything that lives across one is in
// these plain structs, owned by the caller and freed by hand afterwards: a longjmp skips
// destructors, and locals changed after setjmp would come back undefined.
struct decoding {
    // Borrowed from load_png, whose unique_ptr closes it.
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Handed to the caller's surface_ptr on success, freed by load_png on failure.
    SDL_Surface* surface = nullptr;
    png_bytep* rows = nullptr;
    // Still empty after a failure means that no reason was given; load_png then uses a general
    // one.
    char message[200] = "";
};

struct encoding {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Borrowed from the caller of write_png; row y starts y * pitch bytes in.
    const unsigned char* pixels = nullptr;
    int width = 0, height = 0, pitch = 0, colour_type = 0;
    char message[200] = "";
};

// State must be the type whose address was given when the png struct was created, since the
// pointer comes back untyped. libpng does not allow this handler to return. The text is copied
// before the jump because it may lie in a stack frame that the jump discards.
template <class State>
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* s = static_cast<State*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message);
    png_longjmp(png, 1);
}

// A file that still decodes is shown; what libpng thinks of its extra chunks is not our business.
void on_warning(png_structp, png_const_charp) {}

// libpng expects exactly n bytes, so a short read must end in png_error and never in a plain
// return.
void read_bytes(png_structp png, png_bytep out, std::size_t n) {
    auto* d = static_cast<decoding*>(png_get_io_ptr(png));
    if (std::fread(out, 1, n, d->file) != n)
        png_error(png, std::ferror(d->file) ? std::strerror(errno) : "the file ends too early");
}

void write_bytes(png_structp png, png_bytep data, std::size_t n) {
    auto* e = static_cast<encoding*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, n, e->file) != n) png_error(png, std::strerror(errno));
}

void flush_file(png_structp png) { std::fflush(static_cast<encoding*>(png_get_io_ptr(png))->file); }

// Returns false every time, so that a failing step can note its reason and leave decode in one
// statement.
bool fail(decoding* d, const char* message) {
    std::snprintf(d->message, sizeof d->message, "%s", message);
    return false;
}

// Nothing in a palette picture lets the background through: its tRNS, if any, is all 255.
bool palette_is_opaque(png_structp png, png_infop info) {
    png_bytep alpha = nullptr;
    int count = 0;
    if (!png_get_tRNS(png, info, &alpha, &count, nullptr) || !alpha) return true;
    // A tRNS chunk may be shorter than the palette, and the colours past its end are opaque by the
    // standard. With alphas {255, 128} the loop answers false at i = 1.
    for (int i = 0; i < count; ++i)
        if (alpha[i] != 255) return false;
    return true;
}

// Needs png and info created and the file standing just past its signature. Whatever it has
// allocated stays in d on success and failure alike, for load_png to deal with.
bool decode(decoding* d) {
    png_structp png = d->png;
    png_infop info = d->info;
    // A failing libpng call below comes back here with a non-zero value. That path reads none of
    // the locals set further down.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, d, read_bytes);
    // load_png has already read these eight bytes; without the call libpng would look for the
    // signature in what follows it.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. 8192 x 8192 is
    // exactly the limit and is let through.
    if (std::uint64_t(width) * height > std::uint64_t(most_png_pixels)) {
        std::snprintf(d->message, sizeof d->message, "too large a picture (%lu x %lu)",
                      static_cast<unsigned long>(width), static_cast<unsigned long>(height));
        return false;
    }
    bool indexed = type == PNG_COLOR_TYPE_PALETTE && palette_is_opaque(png, info);
    if (indexed) {
        // Below 8 bits several pixels share a byte; INDEX8 wants one index a byte, so a 4-bit row
        // 10 pixels wide grows from 5 bytes to 10.
        if (depth < 8) png_set_packing(png);
    } else {
        // A palette picture gets here only with a see-through entry, so trns is true for it and
        // its alpha comes from the chunk.
        bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (trns) png_set_tRNS_to_alpha(png);
        if (depth == 16) png_set_strip_16(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        // ARGB8888 is one 32-bit word a pixel: B, G, R, A in memory on a little-endian machine.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        png_set_bgr(png);
        // Without alpha of its own a pixel has three bytes; the filler adds an opaque fourth.
        if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
        if (type & PNG_COLOR_MASK_ALPHA || trns)
            png_set_swap_alpha(png);
        else
            png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    }
    png_set_interlace_handling(png);
    // Comes after all the conversions are chosen: it applies them to info, so the row size checked
    // next is that of the converted rows.
    png_read_update_info(png, info);
    // The surface is made for one or four bytes a pixel, so a row 10 wide must be 10 or 40 bytes;
    // a longer one would be written past its place.
    if (png_get_rowbytes(png, info) != std::size_t(width) * (indexed ? 1 : 4)) return fail(d, "unexpected row layout");

    d->surface = SDL_CreateRGBSurfaceWithFormat(0, int(width), int(height), indexed ? 8 : 32,
                                                indexed ? SDL_PIXELFORMAT_INDEX8 : SDL_PIXELFORMAT_ARGB8888);
    if (!d->surface) return fail(d, SDL_GetError());
    if (indexed) {
        png_colorp plte = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &plte, &count) || count <= 0) return fail(d, "no palette");
        SDL_Color colours[256];
        // Keeps the loop within colours, and an 8-bit index can reach no further entry.
        if (count > 256) count = 256;
        // Alpha can be 255 throughout, because only pictures that palette_is_opaque accepts are
        // indexed.
        for (int i = 0; i < count; ++i) colours[i] = {plte[i].red, plte[i].green, plte[i].blue, 255};
        if (SDL_SetPaletteColors(d->surface->format->palette, colours, 0, count) != 0) return fail(d, SDL_GetError());
    }
    d->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!d->rows) return fail(d, "out of memory");
    // Rows are spaced by the surface's pitch, which may exceed the width: at width 5 and pitch 8,
    // row 2 starts at byte 16.
    for (png_uint_32 y = 0; y < height; ++y)
        d->rows[y] = static_cast<png_bytep>(d->surface->pixels) + std::size_t(y) * d->surface->pitch;
    // Every pass of an interlaced picture lands in these rows.
    png_read_image(png, d->rows);
    return true;
}

bool encode(encoding* e) {
    png_structp png = e->png;
    png_infop info = e->info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, e, write_bytes, flush_file);
    png_set_IHDR(png, info, png_uint_32(e->width), png_uint_32(e->height), 8, e->colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < e->height; ++y) png_write_row(png, e->pixels + std::size_t(y) * e->pitch);
    png_write_end(png, nullptr);
    return true;
}

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// `what` goes into the error text straight before the file name, so it brings its own trailing
// space or is empty.
void write_png(const std::filesystem::path& file, const void* pixels, int width, int height, int pitch,
               int colour_type, const char* what) {
    int bytes_per_pixel = colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    auto failed = [&](const std::string& reason) {
        return std::runtime_error("cannot write " + std::string(what) + file.string() + ": " + reason);
    };
    // Tested before the file is opened, so a refused call leaves an existing file untouched. An
    // RGB picture 910 wide needs a pitch of at least 2730.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * bytes_per_pixel) throw failed("no picture to write");
    encoding e;
    e.file = std::fopen(file.c_str(), "wb");
    if (!e.file) throw failed(std::strerror(errno));
    e.pixels = static_cast<const unsigned char*>(pixels);
    e.width = width;
    e.height = height;
    e.pitch = pitch;
    e.colour_type = colour_type;
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, on_error<encoding>, on_warning);
    if (e.png) e.info = png_create_info_struct(e.png);
    bool done = e.png && e.info ? encode(&e) : (std::snprintf(e.message, sizeof e.message, "out of memory"), false);
    png_destroy_write_struct(&e.png, &e.info);
    // A full disc may only show when the last buffer goes out.
    if (std::fclose(e.file) != 0 && done) {
        // The close stands first in the condition, so it happens after a failed encode too;
        // testing done second keeps the earlier reason from being overwritten.
        done = false;
        std::snprintf(e.message, sizeof e.message, "%s", std::strerror(errno));
    }
    if (!done) {
        // A half-written picture must not stay behind under the real name.
        std::remove(file.c_str());
        throw failed(e.message[0] ? e.message : "unknown error");
    }
}

}  // namespace

surface_ptr load_png(const std::filesystem::path& file, std::string& error) {
    error.clear();
    std::unique_ptr<std::FILE, file_closer> f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        error = std::strerror(errno);
        return nullptr;
    }
    unsigned char signature[8];
    // A file shorter than eight bytes counts as not a PNG; only a real read error gives the
    // system's reason.
    if (std::fread(signature, 1, sizeof signature, f.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        error = std::ferror(f.get()) ? std::strerror(errno) : "not a PNG file";
        return nullptr;
    }
    decoding d;
    d.file = f.get();
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, on_error<decoding>, on_warning);
    if (d.png) d.info = png_create_info_struct(d.png);
    bool done = d.png && d.info ? decode(&d) : fail(&d, "out of memory");
    // Reached on success and failure alike. The rows array may still be null, which free accepts,
    // as SDL_FreeSurface does for the surface below.
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    std::free(d.rows);
    if (!done) {
        SDL_FreeSurface(d.surface);
        error = d.message[0] ? d.message : "cannot decode";
        return nullptr;
    }
    return surface_ptr(d.surface);
}

void save_png(const std::filesystem::path& file, const void* rgb24, int width, int height, int pitch) {
    write_png(file, rgb24, width, height, pitch, PNG_COLOR_TYPE_RGB, "screenshot ");
}

// Rows take four bytes a pixel here, so a picture 64 wide needs a pitch of at least 256.
void save_png_rgba(const std::filesystem::path& file, const void* rgba32, int width, int height, int pitch) {
    write_png(file, rgba32, width, height, pitch, PNG_COLOR_TYPE_RGB_ALPHA, "");
}

}  // namespace rt::sdl
