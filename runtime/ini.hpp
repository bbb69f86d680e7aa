#pragma once
// INI files as the game uses them: open, read a number or a text with a default, write, close.
// Closing after a write replaces the file atomically (a temporary file in the same folder,
// flushed, then renamed), so a crash or a full disk never leaves it half-written.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class ini_file {
public:
    explicit ini_file(std::filesystem::path path);  // opens and reads; a missing file is empty
    ~ini_file();                                    // closes (and saves, if written)
    ini_file(const ini_file&) = delete;
    ini_file& operator=(const ini_file&) = delete;

    // A missing key, or a value that is not a number, reads as the default.
    double read_real(std::string_view section, std::string_view key, double fallback) const;
    std::string read_string(std::string_view section, std::string_view key, std::string_view fallback) const;
    void write_real(std::string_view section, std::string_view key, double value);
    void write_string(std::string_view section, std::string_view key, std::string_view value);

    // Saves if anything was written. False when the file could not be replaced; the old file
    // is then left whole and one warning is printed on standard error.
    bool close();
    // The keys and values of a section, in file order, for the trace.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    const std::filesystem::path& path() const { return path_; }
    bool written() const { return dirty_; }

private:
    struct impl;
    std::unique_ptr<impl> p_;
    std::filesystem::path path_;
    bool dirty_ = false, closed_ = false;
};

// Writes `text` to `path` atomically. Throws std::runtime_error on failure, leaving any old file.
void write_file_atomically(const std::filesystem::path& path, std::string_view text);

}  // namespace rt
