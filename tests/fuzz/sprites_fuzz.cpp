// The sprite manifest on any bytes: read, or refused with a message naming the file.
#include <stdexcept>

#include "runtime/sprite.hpp"
#include "tests/fuzz/fuzz_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = fuzz::as_file(data, size, "sprites.json");
    try {
        rt::sprite_bank bank = rt::sprite_bank::load(file);
        // What is read must be what the drawing side can divide by and index with.
        bank.each([](const rt::sprite_info& s) {
            if (s.frame_width <= 0 || s.frame_height <= 0 || s.frames <= 0 || s.columns < 0) __builtin_trap();
        });
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(file.string()) == std::string::npos) __builtin_trap();
    }
    return 0;
}
