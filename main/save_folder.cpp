/*
 * Picks the per-user folder for the progress file and creates it. The choice looks only at the two
 * strings passed in and never at the disc. Creation climbs to the nearest folder that exists, then
 * makes the missing ones on the way back down.
 */
#include "main/save_folder.hpp"

#include <sys/stat.h>

#include <cerrno>

#include <stdexcept>
#include <string>

namespace zv {

namespace {

// Why a variable cannot serve as a folder, or empty when it can.
std::string unusable(const char* name, const char* value) {
    if (!value) return std::string(name) + " is not set";
    if (!*value) return std::string(name) + " is empty";
    if (!std::filesystem::path(value).is_absolute())
        return std::string(name) + " (\"" + value + "\") is not an absolute path";
    return {};
}

}  // namespace

std::filesystem::path user_save_folder(const char* xdg_data_home, const char* home) {
    std::string xdg_why = unusable("XDG_DATA_HOME", xdg_data_home);
    if (xdg_why.empty()) return std::filesystem::path(xdg_data_home) / "zarvio" / "zarvio";
    std::string home_why = unusable("HOME", home);
    if (home_why.empty()) return std::filesystem::path(home) / ".local" / "share" / "zarvio" / "zarvio";
    throw std::runtime_error("no per-user data folder to save in (" + xdg_why + ", and " + home_why +
                             "); use --save-dir DIR");
}

void make_save_folder(const std::filesystem::path& folder, std::error_code& ec) {
    ec.clear();
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return;
    // Looking up a missing folder may leave its own error here, which the caller would take for a
    // failed creation.
    ec.clear();
    // The climb ends at a bare relative name, which has no parent, or at the root, which is its
    // own.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        make_save_folder(folder.parent_path(), ec);
        if (ec) return;
    }
    // EEXIST is no failure: another process may have made the folder since the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) ec = std::error_code(errno, std::generic_category());
}

}  // namespace zv
