// The progress file on any bytes, as the game reads and writes it: whatever the file held, the
// game's keys it writes read back exactly, the keys it does not write keep their values, and
// what is written is a clean file.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>

#include "game/flow/progress.hpp"
#include "runtime/ini.hpp"
#include "tests/fuzz/fuzz_file.hpp"

namespace {

struct no_case {
    bool operator()(const std::string& a, const std::string& b) const { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, std::string, no_case> keys_of(const std::filesystem::path& file) {
    std::map<std::string, std::string, no_case> out;
    rt::ini_file f(file);
    for (auto& [k, v] : f.entries("dummy")) out[k] = v;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = fuzz::as_file(data, size, "robots.ini");
    std::filesystem::remove(fuzz::folder() / "robots.ini.damaged");
    auto before = keys_of(file);

    // Which of the game's keys this input writes, and with what, comes from the input too.
    std::uint64_t h = 1469598103934665603ULL;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ULL;
    long long score = static_cast<long long>(h % 9'000'000'000'000'000ULL);
    std::vector<std::pair<std::string, double>> numbers{
        {"nivel", double(h % 46 + 1)}, {"score", double(score)}, {"musica", double(h >> 7 & 1)}, {"num", double(h >> 11)}};
    unsigned pick = size ? data[0] : 0xFF;
    std::vector<rt::ini_write> writes;
    std::map<std::string, std::string, no_case> written;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (pick & (1u << i)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0f", numbers[i].second);
            writes.push_back({"dummy", numbers[i].first, buf});
            written[numbers[i].first] = buf;
        }
    if (pick & 0x10) {
        writes.push_back({"dummy", "md5", zv::score_digest(score, 1707)});
        written["md5"] = writes.back().value;
    }

    rt::save_result r = rt::update_ini_file(file, writes, {});
    if (!r.ok) {
        std::fprintf(stderr, "save failed: %s\n", r.error.c_str());
        __builtin_trap();
    }
    auto after = keys_of(file);
    rt::ini_file back(file);
    for (const auto& [k, v] : written) {
        if (back.read_string("dummy", k, "<missing>") != v) __builtin_trap();
        if (k != "md5" && back.read_real("dummy", k, -1) != std::strtod(v.c_str(), nullptr)) __builtin_trap();
    }
    for (const auto& [k, v] : before)
        if (!written.count(k) && (!after.count(k) || after.at(k) != v)) {
            std::fprintf(stderr, "key %s was \"%s\", is \"%s\"\n", k.c_str(), v.c_str(),
                         after.count(k) ? after.at(k).c_str() : "<gone>");
            __builtin_trap();
        }
    std::ifstream in(file, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(in)), {});
    if (!rt::decode_ini(now).damage.empty()) {
        std::fprintf(stderr, "the game wrote a damaged file: %s\n", rt::decode_ini(now).damage.c_str());
        __builtin_trap();
    }
    return 0;
}
