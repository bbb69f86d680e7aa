#include "runtime/sdl/png_size.hpp"

#include <array>
#include <cstring>
#include <fstream>

namespace rt::sdl {

std::optional<std::pair<int, int>> png_size(const std::filesystem::path& file) {
    // The signature, then the first chunk, which must be IHDR: length, name, width, height.
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head.data(), signature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be32 = [&](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) | (std::uint32_t(head[at + 2]) << 8) |
               std::uint32_t(head[at + 3]);
    };
    std::uint32_t w = be32(16), h = be32(20);
    // PNG itself allows no more than 2^31 - 1.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
    return std::pair<int, int>{int(w), int(h)};
}

}  // namespace rt::sdl
