#pragma once
// Input scripts: one event a line, "FRAME VERB ARGS", applied at the start of that frame. The
// harness replays them, and records a played session in the same form.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/input.hpp"

namespace rt {

struct script_event {
    std::int64_t frame = 0;
    std::optional<input_event> input;  // a device event
    std::string command;               // or a line for the outside services ("ads loaded", ...)
};

class script_error final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole script; a malformed line throws script_error naming the file and the line.
// `commands` lists the service lines the harness accepts besides device events.
std::vector<script_event> parse_input_script(const std::filesystem::path& file,
                                             const std::vector<std::string>& commands = {});
std::vector<script_event> parse_input_script_text(const std::string& text, const std::string& name,
                                                  const std::vector<std::string>& commands = {});

std::string format_input_event(const input_event& e);

class input_recorder {
public:
    explicit input_recorder(const std::filesystem::path& file);
    void record(std::int64_t frame, const input_event& e);
    void record(std::int64_t frame, const std::string& command);

private:
    std::ofstream out_;
};

}  // namespace rt
