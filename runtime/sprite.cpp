/*
 * Turns a JSON manifest into a bank of sprites looked up by name, stopping at the first entry that
 * is incomplete or out of range. The bank is built locally and returned only when every entry has
 * passed, so a failed load leaves nothing half filled. Lookups come in two forms over the same
 * map: one answers null for an unknown name, the other is built on it and throws.
 */
#include "runtime/sprite.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "runtime/json_read.hpp"

namespace rt {

namespace {
// Far above any sprite of the game, so that a sheet's size in pixels fits an int.
constexpr long long largest_frame = 8192;  // pixels across or down
constexpr long long most_frames = 4096;
constexpr double farthest = 1e6;           // pixels, origins and collision boxes
constexpr double fastest = 1000;           // frames per game frame

// Marks a number refused by the JSON readers, so that load can catch it and add the file and
// sprite. What fail throws is a plain runtime_error, which neither handler catches, so its message
// gets the prefix once.
struct bad_value final : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace

sprite_bank sprite_bank::load(const std::filesystem::path& manifest) {
    std::ifstream in(manifest);
    if (!in) throw std::runtime_error("cannot open sprite manifest " + manifest.string());
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("sprite manifest " + manifest.string() + " is not valid JSON: " + e.what());
    }
    sprite_bank bank;
    bank.folder_ = manifest.parent_path();
    if (!j.contains("sprites") || !j["sprites"].is_object())
        throw std::runtime_error("sprite manifest " + manifest.string() + " has no \"sprites\" object");
    for (const auto& item : j["sprites"].items()) {
        const std::string& name = item.key();
        const nlohmann::json& v = item.value();
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("sprite manifest " + manifest.string() + ", sprite " + name + ": " + why);
        };
        try {
            sprite_info s;
            s.name = name;
            if (!v.is_object()) fail("must be an object");
            s.image = v.at("image").get<std::string>();
            // The fallback is not range checked. The 0 given for the frame sizes is never used,
            // because both keys were required just above.
            auto whole = [&](const char* key, long long lo, long long hi, long long fallback) {
                return v.contains(key) ? int(json_whole<bad_value>(v[key], lo, hi, key)) : int(fallback);
            };
            if (!v.contains("frame_width") || !v.contains("frame_height")) fail("frame_width and frame_height are needed");
            s.frame_width = whole("frame_width", 1, largest_frame, 0);
            s.frame_height = whole("frame_height", 1, largest_frame, 0);
            s.frames = whole("frames", 1, most_frames, 1);
            s.columns = whole("columns", 0, most_frames, 0);
            // Checks the elements but not how many there are; the lengths are tested below, before
            // anything is indexed.
            auto numbers = [&](const char* key, std::vector<double> fallback) {
                if (!v.contains(key)) return fallback;
                if (!v[key].is_array()) fail(std::string(key) + " must be a list of numbers");
                std::vector<double> out;
                for (const auto& n : v[key]) out.push_back(json_number<bad_value>(n, -farthest, farthest, key));
                return out;
            };
            auto o = numbers("origin", {0, 0});
            // Needs the frame sizes read first: without a bbox, a 32 by 48 frame collides as [0,
            // 0, 32, 48].
            auto b = numbers("bbox", {0, 0, double(s.frame_width), double(s.frame_height)});
            if (o.size() != 2) fail("origin must be [x, y]");
            if (b.size() != 4) fail("bbox must be [left, top, right, bottom]");
            s.origin_x = o[0];
            s.origin_y = o[1];
            s.bbox = {b[0], b[1], b[2], b[3]};
            s.speed = v.contains("speed") ? json_number<bad_value>(v["speed"], -fastest, fastest, "speed") : 0.0;
            // Equal edges pass, so a box may be empty; only reversed ones are refused.
            if (s.bbox.right < s.bbox.left || s.bbox.bottom < s.bbox.top) fail("bbox is inside out");
            bank.sprites_.emplace(name, std::move(s));
        } catch (const nlohmann::json::exception& e) {
            fail(e.what());
        } catch (const bad_value& e) {
            fail(e.what());
        }
    }
    return bank;
}

const sprite_info* sprite_bank::find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

const sprite_info& sprite_bank::get(std::string_view name) const {
    if (auto* s = find(name)) return *s;
    throw std::out_of_range("unknown sprite " + std::string(name));
}

void sprite_bank::add(sprite_info s) {
    // The key is copied first because s is moved in the same call. An existing sprite of that name
    // is overwritten in place, so a pointer from find stays valid but then shows the new data.
    auto name = s.name;
    sprites_.insert_or_assign(name, std::move(s));
}

}  // namespace rt
