#include "runtime/ini.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <vector>

// The file is plain ASCII and no wide-character API is used. Debian's header keeps its template
// bodies behind SI_IMPLEMENTATION; taking them here avoids its library, built for ICU.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace rt {

struct ini_file::impl {
    CSimpleIniA ini{true, false, false};  // UTF-8, single keys, no multi-line values
};

ini_file::ini_file(std::filesystem::path path) : p_(std::make_unique<impl>()), path_(std::move(path)) {
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) {
        // Only a plain file is read: SimpleIni sizes a folder as an endless file.
        SI_Error rc = std::filesystem::is_regular_file(path_, ec) ? p_->ini.LoadFile(path_.c_str()) : SI_FILE;
        if (rc < 0) std::cerr << "zarvio: cannot read " << path_.string() << "; using the defaults\n";
    }
}

ini_file::~ini_file() { close(); }

double ini_file::read_real(std::string_view section, std::string_view key, double fallback) const {
    const char* v = p_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!v) return fallback;
    std::string_view text(v);
    while (!text.empty() && (text.front() == ' ' || text.front() == '"')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.remove_suffix(1);
    double out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(out)) return fallback;
    return out;
}

std::string ini_file::read_string(std::string_view section, std::string_view key, std::string_view fallback) const {
    const char* v = p_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    return v ? std::string(v) : std::string(fallback);
}

void ini_file::write_real(std::string_view section, std::string_view key, double value) {
    // Whole numbers are written without a fraction; others keep every digit needed to read back.
    char buf[64];
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.17g", value);
    write_string(section, key, buf);
}

void ini_file::write_string(std::string_view section, std::string_view key, std::string_view value) {
    p_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), std::string(value).c_str());
    dirty_ = true;
}

std::vector<std::pair<std::string, std::string>> ini_file::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    CSimpleIniA::TNamesDepend keys;
    p_->ini.GetAllKeys(std::string(section).c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& k : keys) {
        const char* v = p_->ini.GetValue(std::string(section).c_str(), k.pItem, "");
        out.emplace_back(k.pItem, v);
    }
    return out;
}

bool ini_file::close() {
    if (closed_) return true;
    closed_ = true;
    if (!dirty_) return true;
    std::string text;
    if (p_->ini.Save(text) < 0) {
        std::cerr << "zarvio: warning: could not write " << path_.string() << "\n";
        return false;
    }
    try {
        write_file_atomically(path_, text);
    } catch (const std::exception& e) {
        std::cerr << "zarvio: warning: " << e.what() << "; the old file is kept\n";
        return false;
    }
    return true;
}

void write_file_atomically(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("could not write " + path.string() + ": " + std::strerror(errno));
    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        throw std::runtime_error(std::string("could not ") + what + " " + path.string() + ": " + std::strerror(err));
    };
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) fail("flush");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("could not close " + path.string() + ": " + std::strerror(err));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("could not replace " + path.string() + ": " + std::strerror(err));
    }
}

}  // namespace rt
