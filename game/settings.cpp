/*
 * Reads the build settings from one JSON file into a settings value, or throws. A file that cannot
 * be opened, text that does not parse, a key that is not there and a text of the wrong type end in
 * a std::runtime_error that names the file.
 */
#include "game/settings.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "runtime/json_read.hpp"

namespace zv {

settings settings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the build settings " + file.string());
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("build settings " + file.string() + " are not valid JSON: " + e.what());
    }
    settings s;
    // Checks before the lookup, since operator[] on a non-const json object would add a missing
    // key as null.
    auto key = [&](const char* name) -> const nlohmann::json& {
        if (!j.contains(name)) throw std::runtime_error("build settings " + file.string() + " lack \"" + name + "\"");
        return j[name];
    };
    try {
        // Far beyond any score, and any digest of a score minus it still exact.
        s.digest_offset = rt::json_whole(key("digest_offset"), -(1LL << 53), 1LL << 53,
                                         "build settings " + file.string() + ": digest_offset");
        s.ad_unit_id = key("ad_unit_id").get<std::string>();
        s.achievement_ids = key("achievement_ids").get<std::vector<std::string>>();
        s.leaderboard_id = key("leaderboard_id").get<std::string>();
        s.store_page_url = key("store_page_url").get<std::string>();
        s.store_app_url = key("store_app_url").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("build settings " + file.string() + ": " + e.what());
    }
    // post_progress picks an id by level number less one, so the list has to cover levels 1 to 46.
    if (s.achievement_ids.size() != 46)
        throw std::runtime_error("build settings " + file.string() + ": achievement_ids must hold 46 texts, not " +
                                 std::to_string(s.achievement_ids.size()));
    return s;
}

}  // namespace zv
