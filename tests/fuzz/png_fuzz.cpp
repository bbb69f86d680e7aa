// The PNG reader on any bytes: a picture, or null with a reason; never a crash or a huge
// allocation.
#include "runtime/sdl/png_file.hpp"
#include "runtime/sdl/png_size.hpp"
#include "tests/fuzz/fuzz_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = fuzz::as_file(data, size, "picture.png");
    std::string error;
    rt::sdl::surface_ptr s = rt::sdl::load_png(file, error);
    if (!s && error.empty()) __builtin_trap();
    auto header = rt::sdl::png_size(file);
    // What is read is as big as its header says.
    if (s && (!header || header->first != s->w || header->second != s->h)) __builtin_trap();
    return 0;
}
