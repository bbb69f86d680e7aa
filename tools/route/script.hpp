#pragma once
// Routes as files: the input script the harness plays (one key event a line), with a header that
// says which seed it was found for and in which frame the level is left.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/route/session.hpp"

namespace route {

struct route_file {
    std::string scene;
    std::uint64_t seed = 7;
    std::int64_t end_frame = 0;  // the frame at whose end the level is left
    std::vector<pad> pads;       // from frame 1 on
};

// The script's text: the header, then the key events of the pads, from frame 1 on.
std::string write_route(const route_file& r);
// Reads a route back. Throws std::runtime_error naming the file for a broken one.
route_file read_route(const std::filesystem::path& file);

}  // namespace route
