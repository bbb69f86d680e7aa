#pragma once
// Files the game keeps between launches (the progress file, the achievements), read and written
// so that nothing a player has earned is lost: not to a crash or a power cut in the middle of a
// save, not to a second copy of the game saving into the same folder, not to a file that
// cannot be read just now, and not to one that was damaged outside the game.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// What is read past this size is no save of ours: it is refused, not read.
inline constexpr std::size_t save_file_limit = 1 << 20;

struct read_result {
    enum class status { ok, missing, unreadable, too_big };
    status state = status::missing;
    std::string bytes;
    std::string error;  // why it could not be read, for unreadable and too_big
};

// Reads a whole file. Only a file that does not exist is "missing"; one that exists and cannot
// be read (permissions, an I/O error, a folder) is "unreadable".
read_result read_save_file(const std::filesystem::path& file, std::size_t limit = save_file_limit);

// Where a write of `file` goes: the file itself, or the target of the symbolic link it is.
std::filesystem::path write_target(const std::filesystem::path& file);

// Writes `text` to `path` atomically and durably: a temporary file of its own in the same
// folder, flushed, renamed over the file, and the folder flushed so that the new name survives a
// power cut. A symbolic link is written through, to its target. Throws std::runtime_error naming
// the file, leaving any old file whole.
void write_file_atomically(const std::filesystem::path& path, std::string_view text);

// Keeps `file` beside itself as FILE.damaged before it is written over. Throws
// std::runtime_error when no copy can be made.
std::filesystem::path keep_damaged_copy(const std::filesystem::path& file);

// The exclusive advisory lock on a save folder, held for one read-modify-write. When another
// copy of the game holds it, `say` is told once and the lock is waited for, a few seconds at
// most; then std::runtime_error.
class folder_lock {
public:
    explicit folder_lock(const std::filesystem::path& folder, const std::function<void(const std::string&)>& say);
    ~folder_lock();
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;

private:
    int fd_ = -1;
};

// Clears away the temporary files that a killed save left beside `file`. Only safe under the
// folder lock, where no other save can be writing one.
void remove_stale_temporaries(const std::filesystem::path& file);

}  // namespace rt
