#include "game/flow/progress.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/ini.hpp"
#include "runtime/md5.hpp"

namespace zv {

namespace {

constexpr const char* section = "dummy";

std::filesystem::path file_of(const game& g) { return g.launch.save_dir / g.v.kuki; }

rt::ini_file open_progress(game& g) { return rt::ini_file(file_of(g), g.svc.saves); }

// An edited file can hold anything; read what can be read and keep the game playable.
int read_level(const rt::ini_file& f) {
    double v = f.read_real(section, "nivel", first_level);
    return static_cast<int>(std::clamp(std::round(v), double(first_level), double(last_level)));
}

long long read_score(const rt::ini_file& f) {
    double v = f.read_real(section, "score", 0);
    return v < 0 ? 0 : static_cast<long long>(std::round(std::min(v, 9e15)));
}

int read_musica(const rt::ini_file& f) { return f.read_real(section, "musica", 1) != 0 ? 1 : 0; }

// The trace tells what the write did, when it is done: the keys the file then holds, or why
// it was not written. It carries the frame that wrote.
void close_and_trace(game& g, rt::ini_file& f) {
    if (!f.written()) {
        f.close();
        return;
    }
    rt::trace* tr = &g.w.tr();
    std::int64_t frame = g.w.frame();
    f.close([tr, frame](const rt::save_result& r) {
        tr->set_frame(frame);
        if (!r.ok) {
            tr->event("file_error", {{"file", r.file.filename().string()}, {"error", r.error}});
            return;
        }
        nlohmann::json keys = nlohmann::json::object();
        for (auto& [k, v] : rt::ini_entries(r.text, section)) keys[k] = v;
        tr->event("file", {{"keys", keys}});
    });
}

}  // namespace

std::string score_digest(long long score, long long offset) {
    // Worked out wide: no score and offset the settings may hold can overflow it.
    __int128 diff = static_cast<__int128>(score) - offset;
    unsigned __int128 mag = diff < 0 ? static_cast<unsigned __int128>(-diff) : static_cast<unsigned __int128>(diff);
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(mag % 10)));
        mag /= 10;
    } while (mag != 0);
    if (diff < 0) text.insert(text.begin(), '-');
    std::string utf16;
    for (char c : text) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    return rt::md5_hex(utf16);
}

void progress_startup(game& g) {
    rt::ini_file f = open_progress(g);
    g.v.nivel = read_level(f);
    g.v.score = read_score(f);
    g.v.musica = read_musica(f);
    double n = f.read_real(section, "num", 0);
    g.v.num_ejecuciones = n < 0 ? 0 : static_cast<long long>(std::round(std::min(n, 9e15)));
    ++g.v.num_ejecuciones;
    f.write_real(section, "num", double(g.v.num_ejecuciones));
    f.write_real(section, "nivel", g.v.nivel);
    f.write_real(section, "score", double(g.v.score));
    f.write_real(section, "musica", g.v.musica);
    if (g.v.nivel == 1) f.write_string(section, "md5", score_digest(g.v.score, g.s.digest_offset));
    // The stored digest is read back and compared; nothing depends on the outcome yet.
    bool matches = f.read_string(section, "md5", digest_placeholder) == score_digest(g.v.score, g.s.digest_offset);
    (void)matches;
    close_and_trace(g, f);
}

void progress_level_start(game& g) {
    rt::ini_file f = open_progress(g);
    g.v.score = read_score(f);
    f.close();
}

void progress_level_clear(game& g) {
    rt::ini_file f = open_progress(g);
    f.write_real(section, "nivel", g.v.nivel);
    f.write_real(section, "score", double(g.v.score));
    f.write_real(section, "musica", g.v.musica);
    f.write_string(section, "md5", score_digest(g.v.score, g.s.digest_offset));
    close_and_trace(g, f);
}

void progress_sound_toggle(game& g) {
    rt::ini_file f = open_progress(g);
    f.write_real(section, "musica", g.v.musica);
    close_and_trace(g, f);
}

void progress_ending_reset(game& g) {
    g.v.nivel = 1;
    g.v.score = 0;
    rt::ini_file f = open_progress(g);
    g.v.musica = read_musica(f);
    f.write_real(section, "nivel", 1);
    f.write_real(section, "score", 0);
    f.write_real(section, "musica", g.v.musica);
    f.write_string(section, "md5", score_digest(0, g.s.digest_offset));
    close_and_trace(g, f);
}

}  // namespace zv
