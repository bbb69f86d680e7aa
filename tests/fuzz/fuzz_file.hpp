#pragma once
// What the file-reading fuzzers share: each input is written to a file of the loader's kind, in
// a folder of the process's own (in memory where the system has one, as the inputs are many).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto d = base / ("zarvio-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return d;
    }();
    return dir;
}

// The input as the file `name` in the fuzzer's folder.
inline std::filesystem::path as_file(const std::uint8_t* data, std::size_t size, const std::string& name) {
    auto p = folder() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return p;
}

inline const std::filesystem::path& data_dir() {
    static const std::filesystem::path d = std::filesystem::path(ZARVIO_SOURCE_DIR) / "data";
    return d;
}

}  // namespace fuzz
