/*
 * Reads the two sound volumes from the ini file in the save folder, or writes that file at full
 * volume when it is not there. The file holds percentages and the caller gets fractions of 1. Each
 * key is checked by itself, so a bad one leaves the other as set.
 */
#include "main/volume.hpp"

#include <charconv>
#include <ostream>
#include <string>

#include "runtime/ini.hpp"

namespace zv {

namespace {

constexpr const char* section = "volume";
constexpr double full = 100;

double read_percent(const rt::ini_file& f, const char* key, std::ostream& warnings) {
    std::string text = f.read_string(section, key, "100");
    double v = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must take up the whole text: "80" gives 0.8, but "80%" stops short of the end and
    // is refused.
    if (ec != std::errc{} || end != text.data() + text.size() || v < 0 || v > full) {
        warnings << "zarvio: warning: " << f.path().string() << ": " << key << " = " << text
                 << " is not a volume from 0 to 100; playing at 100\n";
        return 1;
    }
    return v / full;
}

}  // namespace

sound_volumes load_volumes(const std::filesystem::path& save_dir, std::ostream& warnings) {
    std::filesystem::path file = save_dir / volume_file_name;
    std::error_code ec;
    bool existed = std::filesystem::exists(file, ec);
    rt::ini_file f(file);
    sound_volumes v;
    if (!existed) {
        f.write_real(section, "music", full);
        f.write_real(section, "effects", full);
        f.close();
        return v;
    }
    v.music = read_percent(f, "music", warnings);
    v.effects = read_percent(f, "effects", warnings);
    return v;
}

}  // namespace zv
