#include "runtime/ini.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "runtime/save_file.hpp"
#include "runtime/save_queue.hpp"

// The file is plain ASCII and no wide-character API is used. Debian's header keeps its template
// bodies behind SI_IMPLEMENTATION; taking them here avoids its library, built for ICU.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace rt {

namespace {

using ini_doc = CSimpleIniA;

void to_stderr(const std::string& text) { std::cerr << "zarvio: " << text << '\n'; }

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UTF-16 as an editor saves it; what is not UTF-16 becomes U+FFFD and is noted.
std::string from_utf16(std::string_view b, bool big_endian, std::string& damage) {
    std::string out;
    auto unit = [&](std::size_t i) -> char16_t {
        auto hi = static_cast<unsigned char>(b[i + (big_endian ? 0 : 1)]);
        auto lo = static_cast<unsigned char>(b[i + (big_endian ? 1 : 0)]);
        return static_cast<char16_t>(hi << 8 | lo);
    };
    std::size_t i = 0;
    for (; i + 1 < b.size(); i += 2) {
        char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
            i += 2;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            append_utf8(out, 0xFFFD);
            if (damage.empty()) damage = "a broken UTF-16 character";
        } else {
            append_utf8(out, u);
        }
    }
    if (i < b.size() && damage.empty()) damage = "an odd byte at the end of UTF-16 text";
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool readable_line(std::string_view line) {
    line = trim(line);
    // A byte-order mark belongs at the very start of a file only: a key written back with one
    // in front would lose it, or turn the whole file into UTF-16, when read again.
    if (line.substr(0, 3) == "\xEF\xBB\xBF" || line.substr(0, 2) == "\xFE\xFF" || line.substr(0, 2) == "\xFF\xFE")
        return false;
    if (line.empty() || line.front() == ';' || line.front() == '#') return true;
    if (line.front() == '[') return line.back() == ']' && line.size() > 2;
    return line.find('=') != std::string_view::npos && line.front() != '=';
}

void load(ini_doc& ini, const std::string& text) {
    ini.Reset();
    if (!text.empty()) ini.LoadData(text.data(), text.size());
}

}  // namespace

ini_text decode_ini(std::string_view b) {
    ini_text out;
    std::string decoded;
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") decoded = b.substr(3);
    else if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") decoded = from_utf16(b.substr(2), false, out.damage);
    else if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") decoded = from_utf16(b.substr(2), true, out.damage);
    else decoded = b;
    // NUL bytes (a crash that left a block of zeros, a UTF-16 file without its mark) hide what
    // follows them from the reader; without them the rest reads.
    std::string clean;
    clean.reserve(decoded.size());
    for (char c : decoded)
        if (c != '\0') clean.push_back(c);
    if (clean.size() != decoded.size() && out.damage.empty()) out.damage = "NUL bytes";
    // A line that is neither a section nor a key is left out: handed to the reader, it could
    // run into the lines around it, and written back it would be damage again.
    std::string_view rest = clean;
    out.text.reserve(clean.size());
    // Lines end at a line feed or a carriage return, as the reader takes them.
    for (int lineno = 1; !rest.empty(); ++lineno) {
        auto end = rest.find_first_of("\r\n");
        if (end != std::string_view::npos && rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ++end;
        std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        if (readable_line(line.substr(0, line.find_first_of("\r\n")))) {
            out.text += line;
        } else if (out.damage.empty()) {
            out.damage = "line " + std::to_string(lineno) + " is neither a [section] nor a key = value";
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ini_entries(std::string_view text, std::string_view section) {
    ini_doc ini(true, false, false);
    load(ini, std::string(text));
    std::vector<std::pair<std::string, std::string>> out;
    ini_doc::TNamesDepend keys;
    ini.GetAllKeys(std::string(section).c_str(), keys);
    keys.sort(ini_doc::Entry::LoadOrder());
    for (const auto& k : keys) out.emplace_back(k.pItem, ini.GetValue(std::string(section).c_str(), k.pItem, ""));
    return out;
}

save_result update_ini_file(const std::filesystem::path& file, const std::vector<ini_write>& writes, const say_fn& say) {
    save_result r;
    r.file = file;
    try {
        folder_lock hold(file.parent_path(), say);
        remove_stale_temporaries(file);
        read_result got = read_save_file(file);
        ini_doc ini(true, false, false);
        std::string damage;
        if (got.state == read_result::status::unreadable) {
            r.ok = false;
            r.error = file.string() + " cannot be read (" + got.error + "), so it is not written over";
            return r;
        }
        if (got.state == read_result::status::too_big) damage = got.error;
        if (got.state == read_result::status::ok) {
            ini_text t = decode_ini(got.bytes);
            damage = t.damage;
            load(ini, t.text);
        }
        for (const ini_write& w : writes) ini.SetValue(w.section.c_str(), w.key.c_str(), w.value.c_str());
        if (ini.Save(r.text) < 0) throw std::runtime_error("could not write " + file.string());
        std::filesystem::path kept;
        if (!damage.empty()) kept = keep_damaged_copy(file);
        write_file_atomically(file, r.text);
        if (!kept.empty() && say)
            say(file.string() + " was damaged (" + damage + "); what could be read is kept in it, the old file as " +
                kept.string());
    } catch (const std::exception& e) {
        r.ok = false;
        r.error = e.what();
        if (r.error.find(file.string()) == std::string::npos) r.error = "could not save " + file.string() + ": " + r.error;
        r.text.clear();
    }
    return r;
}

struct ini_file::impl {
    ini_doc ini{true, false, false};  // UTF-8, single keys, no multi-line values
};

ini_file::ini_file(std::filesystem::path path, save_queue* queue)
    : p_(std::make_unique<impl>()), path_(std::move(path)), queue_(queue) {
    // What is still on its way to the disk is taken before the file is read: a write that lands
    // in between is then in both, never in neither.
    std::vector<ini_write> pending = queue_ ? queue_->pending_ini(path_) : std::vector<ini_write>{};
    read_result got = read_save_file(path_);
    if (got.state == read_result::status::ok) load(p_->ini, decode_ini(got.bytes).text);
    if (got.state == read_result::status::unreadable) {
        readable_ = false;
        std::string text = "warning: cannot read " + path_.string() + " (" + got.error +
                           "); the game plays on with the defaults and leaves the file as it is";
        if (queue_) queue_->say_once(text);
        else to_stderr(text);
    }
    for (const ini_write& w : pending) p_->ini.SetValue(w.section.c_str(), w.key.c_str(), w.value.c_str());
}

ini_file::~ini_file() { close(); }

double ini_file::read_real(std::string_view section, std::string_view key, double fallback) const {
    const char* v = p_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!v) return fallback;
    std::string_view text(v);
    // "12 ; note": an editor's comment after the number.
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((text[i] == ';' || text[i] == '#') && (text[i - 1] == ' ' || text[i - 1] == '\t')) {
            text = text.substr(0, i);
            break;
        }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '"')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '"')) text.remove_suffix(1);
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
    writes_.push_back({std::string(section), std::string(key), std::string(value)});
}

std::vector<std::pair<std::string, std::string>> ini_file::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    ini_doc::TNamesDepend keys;
    p_->ini.GetAllKeys(std::string(section).c_str(), keys);
    keys.sort(ini_doc::Entry::LoadOrder());
    for (const auto& k : keys) out.emplace_back(k.pItem, p_->ini.GetValue(std::string(section).c_str(), k.pItem, ""));
    return out;
}

bool ini_file::close(save_done done) {
    if (closed_) return true;
    closed_ = true;
    if (writes_.empty()) return true;
    if (!readable_) {
        // Said when it was opened; what the file holds is worth more than these writes.
        save_result r{path_, false, path_.string() + " cannot be read, so it is not written over", ""};
        if (done) done(r);
        return false;
    }
    if (queue_) {
        queue_->update_ini(path_, std::move(writes_), std::move(done));
        return true;
    }
    save_result r = update_ini_file(path_, writes_, to_stderr);
    if (!r.ok) to_stderr("warning: " + r.error + "; the file is left as it was");
    if (done) done(r);
    return r.ok;
}

}  // namespace rt
