#pragma once
// Saving without a hitch: the game hands its writes to one thread of their own, which makes
// each of them atomic and durable (runtime/save_file.hpp), one after the other in the order the
// game made them. A write that is still waiting takes in a later one of the same file, so a
// burst of saves costs one. Until a write is on disk, reads of that file see it (ini_file does
// so), so the game's view of its progress is always the values it wrote. How each write went
// comes back to the game's thread, when it collects the results, never by itself.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ini.hpp"

namespace rt {

class save_queue {
public:
    // `say` hears the messages meant for the player (it is called from the writing thread);
    // by default they go to standard error.
    explicit save_queue(say_fn say = {});
    ~save_queue();  // waits for every write still to be made
    save_queue(const save_queue&) = delete;
    save_queue& operator=(const save_queue&) = delete;

    // The key writes of one access to an INI file (applied to the file as it then stands).
    void update_ini(const std::filesystem::path& file, std::vector<ini_write> writes, save_done done = {});
    // A whole new text for a file.
    void replace(const std::filesystem::path& file, std::string text, save_done done = {});

    // The key writes to `file` not yet on disk, in order.
    std::vector<ini_write> pending_ini(const std::filesystem::path& file) const;
    // Calls the `done` of every finished write on this thread, in the order of the writes.
    // With `wait`, waits first until everything handed over is written.
    void collect(bool wait);
    // Waits until everything handed over is written (results are kept for collect()).
    void wait() const;

    // A message the player needs once per run, not at every access.
    void say_once(const std::string& text);

private:
    struct job {
        std::filesystem::path file;
        bool whole = false;
        std::vector<ini_write> writes;
        std::string text;
        std::vector<save_done> done;
    };
    void work();
    void say(const std::string& text) const;

    say_fn say_;
    mutable std::mutex m_;
    mutable std::condition_variable wake_, idle_;
    std::deque<job> queue_;
    std::unique_ptr<job> writing_;  // taken off the queue, being written
    std::vector<std::pair<std::vector<save_done>, save_result>> finished_;
    std::set<std::string> said_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace rt
