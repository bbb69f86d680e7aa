#pragma once
// Build settings (data/settings.json) and what the command line says about this launch.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

enum class platform_kind { android, ios, other };

struct settings {
    long long digest_offset = 0;
    std::string ad_unit_id;
    std::vector<std::string> achievement_ids;  // 46, level 1 first
    std::string leaderboard_id;
    std::string store_page_url;
    std::string store_app_url;

    // Throws std::runtime_error naming the file and the key on bad data.
    static settings load(const std::filesystem::path& file);
};

struct launch {
    platform_kind platform = platform_kind::other;
    std::filesystem::path save_dir;     // where the progress file lives
    std::optional<std::string> first_scene;  // start-up's last switch goes here instead
    std::optional<std::uint64_t> seed;  // fixed seed for a reproducible run
    bool verbose = false;               // the developer trace line goes to standard error too
};

}  // namespace zv
