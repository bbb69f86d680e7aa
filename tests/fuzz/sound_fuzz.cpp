// The WAV and Ogg Vorbis readers on any bytes, whole and streamed: a sound, or a reason.
#include "runtime/sdl/sound_files.hpp"
#include "tests/fuzz/fuzz_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = fuzz::as_file(data, size, "sound");
    std::string why;
    auto clip = rt::sdl::load_clip(file, why);
    if (!clip && why.empty()) __builtin_trap();
    why.clear();
    if (auto stream = rt::sdl::open_stream(file, why)) {
        std::vector<Sint16> out(4096);
        // A few rounds of the loop, past the file's end and back to its start.
        for (int i = 0; i < 8; ++i)
            if (stream->read(out.data(), out.size()) < out.size()) break;
    } else if (why.empty()) {
        __builtin_trap();
    }
    return 0;
}
