/*
 * Saves are replaced whole, never edited in place: the text goes to a temporary file beside the
 * real target, is flushed, and is renamed over it. Links are resolved first, so the temporary
 * name, the rename and the folder flush all concern the folder where the file really lives.
 * Reading reports failure through a status, while writing, locking and keeping a damaged copy
 * throw. folder_lock is what makes clearing old temporaries possible, so a caller takes it first,
 * then clears, then writes.
 */
#include "runtime/save_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr auto lock_patience = std::chrono::seconds(5);
constexpr auto lock_poll = std::chrono::milliseconds(5);
constexpr int link_hops = 40;  // as the kernel's own limit for a path

std::string why(int err) { return std::strerror(err); }

[[noreturn]] void fail(const char* what, const fs::path& file, int err) {
    throw std::runtime_error(std::string("could not ") + what + " " + file.string() + ": " + why(err));
}

// Temporary names are unique to the process and the write, so that two copies of the game (or
// two saves of one) never write into the same temporary file.
fs::path temporary_for(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = target;
    tmp += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    return tmp;
}

void fsync_folder(const fs::path& folder) {
    // The parent of a bare file name is an empty path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("open the folder of", folder, errno);
    int rc = ::fsync(fd);
    // Taken before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename is then as durable as they make it.
    if (rc != 0 && err != EINVAL && err != EROFS) fail("flush the folder", folder, err);
}

}  // namespace

read_result read_save_file(const fs::path& file, std::size_t limit) {
    read_result r;
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here; with it the
    // open returns and the check for a plain file refuses the pipe.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Nothing is there (a dangling link included): a first launch, not a loss.
        if (errno == ENOENT || errno == ENOTDIR) return r;
        r.state = read_result::status::unreadable;
        r.error = why(errno);
        return r;
    }
    auto give_up = [&](read_result::status s, std::string error) {
        ::close(fd);
        r.state = s;
        r.error = std::move(error);
        r.bytes.clear();
        return r;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return give_up(read_result::status::unreadable, why(errno));
    if (S_ISDIR(st.st_mode)) return give_up(read_result::status::unreadable, why(EISDIR));
    if (!S_ISREG(st.st_mode)) return give_up(read_result::status::unreadable, "not a plain file");
    // Checked before reading, so an oversized file is never loaded. A file of exactly limit bytes
    // is accepted.
    if (static_cast<std::size_t>(st.st_size) > limit)
        return give_up(read_result::status::too_big,
                       std::to_string(st.st_size) + " bytes, more than a save can hold (" + std::to_string(limit) + ")");
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return give_up(read_result::status::unreadable, why(errno));
        }
        if (n == 0) break;
        r.bytes.append(buf, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (r.bytes.size() > limit)
            return give_up(read_result::status::too_big, "more than a save can hold (" + std::to_string(limit) + " bytes)");
    }
    ::close(fd);
    r.state = read_result::status::ok;
    return r;
}

fs::path write_target(const fs::path& file) {
    fs::path p = file;
    for (int hop = 0; hop < link_hops; ++hop) {
        std::error_code ec;
        // An error here, such as a file that does not exist yet, yields a status that is no
        // symlink, so the path itself is the target.
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        // A relative link counts from the folder of the link, not the current one: /a/save
        // pointing to ../b/save becomes /a/../b/save.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

void write_file_atomically(const fs::path& path, std::string_view text) {
    const fs::path target = write_target(path);
    // Built from the target rather than from path, because rename cannot cross file systems.
    const fs::path tmp = temporary_for(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fail("write", path, errno);
    // Never returns, since fail throws. The error number arrives as an argument, read before close
    // and unlink can change errno.
    auto abandon = [&](const char* what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        fail(what, path, err);
    };
    // The new file keeps the old one's permissions.
    struct stat st {};
    // The mode given to open is narrowed by the umask, and fchmod is not, so the old mode is
    // carried over exactly.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd, st.st_mode & 07777);
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("write", errno);
        }
        // A write may take only part of the text: if 4096 of 10000 bytes go out, the next round
        // starts at byte 4096 with 5904 left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a power cut could leave the real name on a file whose
    // contents never reached the disk.
    if (::fsync(fd) != 0) abandon("flush", errno);
    int rc = ::close(fd);
    // Keeps abandon from closing the descriptor a second time.
    fd = -1;
    if (rc != 0) abandon("close", errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) abandon("replace", errno);
    fsync_folder(target.parent_path());
}

fs::path keep_damaged_copy(const fs::path& file) {
    const fs::path target = write_target(file);
    fs::path kept = target;
    kept += ".damaged";
    // A second name for the old file costs nothing and survives its replacement; where the file
    // system has no links, a copy.
    fs::path staging = temporary_for(kept);
    // link refuses a name that exists, so the copy is made under a temporary name and the rename
    // below puts it in place of an earlier .damaged file.
    if (::link(target.c_str(), staging.c_str()) != 0) {
        std::error_code ec;
        fs::copy_file(target, staging, fs::copy_options::overwrite_existing, ec);
        if (ec) throw std::runtime_error("could not keep a copy of " + file.string() + ": " + ec.message());
    }
    if (::rename(staging.c_str(), kept.c_str()) != 0) {
        int err = errno;
        ::unlink(staging.c_str());
        fail("keep a copy of", file, err);
    }
    return kept;
}

folder_lock::folder_lock(const fs::path& folder, const std::function<void(const std::string&)>& say) {
    const fs::path f = folder.empty() ? fs::path(".") : folder;
    fd_ = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) fail("open the save folder", f, errno);
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK) {
        // The destructor does not run for an object whose constructor throws, so each failing path
        // closes the descriptor itself.
        int err = errno;
        ::close(fd_);
        fd_ = -1;
        fail("lock the save folder", f, err);
    }
    if (say) say("another copy of the game is saving in " + f.string() + "; waiting for it, so that neither loses the other's progress");
    // A steady clock keeps the five seconds true even if the system time is changed meanwhile.
    auto until = std::chrono::steady_clock::now() + lock_patience;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd_);
            fd_ = -1;
            throw std::runtime_error("another copy of the game keeps the save folder " + f.string() + " locked");
        }
        std::this_thread::sleep_for(lock_poll);
    }
}

folder_lock::~folder_lock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

void remove_stale_temporaries(const fs::path& file) {
    const fs::path target = write_target(file);
    const std::string stem = target.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        // For save.ini this matches save.ini.812-0.tmp but not save.ini or save.ini.damaged; at
        // least one character must stand between the stem and .tmp.
        bool ours = name.size() > stem.size() + 4 && name.compare(0, stem.size(), stem) == 0 &&
                    name.compare(name.size() - 4, 4, ".tmp") == 0;
        std::error_code e2;
        // Errors are dropped: a leftover that cannot be removed does not stop the save.
        if (ours && entry.is_regular_file(e2)) fs::remove(entry.path(), e2);
    }
}

}  // namespace rt
