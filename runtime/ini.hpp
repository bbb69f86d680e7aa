#pragma once
// INI files as the game uses them: open, read a number or a text with a default, write, close.
// Closing after a write replaces the file atomically under a lock on its folder (runtime/
// save_file.hpp), applying only the keys this access wrote to the file as it then stands, so a
// crash, a full disk or a second copy of the game never costs a key. Handed a save queue, the
// write happens off the caller's thread; reads see what is still waiting to be written.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class save_queue;

struct ini_write {
    std::string section, key, value;
};

// How a write went: the file's whole new text, or why it was not written.
struct save_result {
    std::filesystem::path file;
    bool ok = true;
    std::string error;
    std::string text;
};
using save_done = std::function<void(const save_result&)>;
using say_fn = std::function<void(const std::string&)>;

// The text of an INI file as read: a UTF-8 byte-order mark dropped, UTF-16 (with its mark)
// decoded, NUL bytes dropped. `damage` says what in it could not be read as INI, or is empty.
struct ini_text {
    std::string text;
    std::string damage;
};
ini_text decode_ini(std::string_view bytes);

// The keys and values of one section of an INI text, in file order.
std::vector<std::pair<std::string, std::string>> ini_entries(std::string_view text, std::string_view section);

// One read-modify-write under the folder lock: the file as it stands, `writes` applied in order.
// A file that cannot be read is never written over; a damaged one is kept beside itself
// (FILE.damaged) first. `say` hears what a player should know (a damaged file kept, a second
// copy waited for); failures come back in the result.
save_result update_ini_file(const std::filesystem::path& file, const std::vector<ini_write>& writes, const say_fn& say);

class ini_file {
public:
    // Opens and reads; a missing file is empty. A file that exists and cannot be read gives one
    // message, reads as empty, and will not be written over.
    explicit ini_file(std::filesystem::path path, save_queue* queue = nullptr);
    ~ini_file();  // closes (and saves, if written)
    ini_file(const ini_file&) = delete;
    ini_file& operator=(const ini_file&) = delete;

    // A missing key, or a value that is not a number, reads as the default. A number may be
    // followed by a comment (" ; note").
    double read_real(std::string_view section, std::string_view key, double fallback) const;
    std::string read_string(std::string_view section, std::string_view key, std::string_view fallback) const;
    void write_real(std::string_view section, std::string_view key, double value);
    void write_string(std::string_view section, std::string_view key, std::string_view value);

    // Saves if anything was written, and tells `done` how it went. Without a queue it saves at
    // once and returns whether it did (a failure is one warning on standard error, the old file
    // left whole); with one it hands the writes over and returns true, `done` being called on
    // the thread that collects the queue's results.
    bool close(save_done done = {});
    // The keys and values of a section, in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    const std::filesystem::path& path() const { return path_; }
    bool written() const { return !writes_.empty(); }
    bool readable() const { return readable_; }

private:
    struct impl;
    std::unique_ptr<impl> p_;
    std::filesystem::path path_;
    save_queue* queue_;
    std::vector<ini_write> writes_;
    bool closed_ = false, readable_ = true;
};

}  // namespace rt
