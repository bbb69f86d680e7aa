/*
 * One worker thread does the disk writes, so callers only queue a job and go on. A job moves from
 * queue_ to writing_ and, once written, leaves its callbacks and result in finished_, where they
 * stay until collect runs them on the thread that calls it. The mutex m_ guards all of these but
 * is released during disk work and callbacks. Jobs are written in the order queued, with
 * neighbouring jobs for the same file merged.
 */
#include "runtime/save_queue.hpp"

#include <iostream>

#include "runtime/save_file.hpp"

namespace rt {

save_queue::save_queue(say_fn say) : say_(std::move(say)), thread_([this] { work(); }) {}

save_queue::~save_queue() {
    {
        std::lock_guard lock(m_);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    // The worker leaves only when the queue is empty, so this waits for the remaining writes.
    thread_.join();
}

void save_queue::say(const std::string& text) const {
    if (say_) say_(text);
    else std::cerr << "zarvio: " << text << '\n';
}

void save_queue::say_once(const std::string& text) {
    {
        std::lock_guard lock(m_);
        if (!said_.insert(text).second) return;
    }
    // Said after the lock is released, so a slow handler does not hold up the queue.
    say(text);
}

void save_queue::update_ini(const std::filesystem::path& file, std::vector<ini_write> writes, save_done done) {
    {
        std::lock_guard lock(m_);
        // Only the last waiting write can take this one in: merged further back, a write of
        // another file in between would reach the disk out of order.
        if (!queue_.empty() && !queue_.back().whole && queue_.back().file == file) {
            job& last = queue_.back();
            // Appended, so writes keep their order; all callbacks of the merged job receive its
            // single result.
            last.writes.insert(last.writes.end(), std::make_move_iterator(writes.begin()),
                               std::make_move_iterator(writes.end()));
            last.done.push_back(std::move(done));
            return;
        }
        queue_.push_back(job{file, false, std::move(writes), {}, {}});
        queue_.back().done.push_back(std::move(done));
    }
    wake_.notify_one();
}

void save_queue::replace(const std::filesystem::path& file, std::string text, save_done done) {
    {
        std::lock_guard lock(m_);
        if (!queue_.empty() && queue_.back().whole && queue_.back().file == file) {
            // The older text is never written, and its callback receives the result of the newer
            // one.
            queue_.back().text = std::move(text);
            queue_.back().done.push_back(std::move(done));
            return;
        }
        queue_.push_back(job{file, true, {}, std::move(text), {}});
        queue_.back().done.push_back(std::move(done));
    }
    wake_.notify_one();
}

std::vector<ini_write> save_queue::pending_ini(const std::filesystem::path& file) const {
    std::lock_guard lock(m_);
    std::vector<ini_write> out;
    auto take = [&](const job& j) {
        if (!j.whole && j.file == file) out.insert(out.end(), j.writes.begin(), j.writes.end());
    };
    // The job being written is older than the queued ones, so it goes first and the list runs from
    // oldest to newest.
    if (writing_) take(*writing_);
    for (const job& j : queue_) take(j);
    return out;
}

void save_queue::wait() const {
    std::unique_lock lock(m_);
    // A job being written is no longer in queue_, so an empty queue alone does not mean the disk
    // work is done.
    idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
}

void save_queue::collect(bool wait_first) {
    if (wait_first) wait();
    std::vector<std::pair<std::vector<save_done>, save_result>> ready;
    {
        std::lock_guard lock(m_);
        // Swapped out so that callbacks run without the lock and may queue another save or call
        // collect again.
        ready.swap(finished_);
    }
    for (auto& [done, result] : ready)
        for (auto& d : done)
            if (d) d(result);
}

void save_queue::work() {
    auto tell = [this](const std::string& text) { say(text); };
    for (;;) {
        {
            std::unique_lock lock(m_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, with everything written
            writing_ = std::make_unique<job>(std::move(queue_.front()));
            queue_.pop_front();
        }
        // Read without the lock: only this thread changes writing_, and the others just look at
        // it.
        const job& j = *writing_;
        save_result r;
        if (j.whole) {
            r.file = j.file;
            r.text = j.text;
            try {
                folder_lock hold(j.file.parent_path(), tell);
                remove_stale_temporaries(j.file);
                write_file_atomically(j.file, j.text);
            } catch (const std::exception& e) {
                r.ok = false;
                r.error = e.what();
                if (r.error.find(j.file.string()) == std::string::npos)
                    r.error = "could not save " + j.file.string() + ": " + r.error;
            }
        } else {
            r = update_ini_file(j.file, j.writes, tell);
        }
        // Comes before the job is marked finished, so wait returns only after the warning;
        // say_once takes m_ itself and so cannot be called under the lock below.
        if (!r.ok) say_once("warning: " + r.error + "; the file is left as it was, and the game plays on with what it holds");
        {
            std::lock_guard lock(m_);
            // Storing the result and clearing writing_ under one lock means that whoever sees the
            // queue idle also finds the result in finished_.
            finished_.emplace_back(std::move(writing_->done), std::move(r));
            writing_.reset();
        }
        idle_.notify_all();
    }
}

}  // namespace rt
