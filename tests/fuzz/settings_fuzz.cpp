// The build settings on any bytes: read, or refused with a message naming the file; a digest
// offset that is read can always make a digest.
#include <stdexcept>

#include "game/flow/progress.hpp"
#include "game/settings.hpp"
#include "tests/fuzz/fuzz_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = fuzz::as_file(data, size, "settings.json");
    try {
        zv::settings s = zv::settings::load(file);
        (void)zv::score_digest(9'000'000'000'000'000, s.digest_offset);
        (void)zv::score_digest(0, s.digest_offset);
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(file.string()) == std::string::npos) __builtin_trap();
    }
    return 0;
}
