#include "runtime/sprite.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace rt {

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
    for (const auto& [name, v] : j["sprites"].items()) {
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("sprite manifest " + manifest.string() + ", sprite " + name + ": " + why);
        };
        try {
            sprite_info s;
            s.name = name;
            s.image = v.at("image").get<std::string>();
            s.frame_width = v.at("frame_width").get<int>();
            s.frame_height = v.at("frame_height").get<int>();
            s.frames = v.value("frames", 1);
            s.columns = v.value("columns", 0);
            auto o = v.value("origin", std::vector<double>{0, 0});
            auto b = v.value("bbox", std::vector<double>{0, 0, double(s.frame_width), double(s.frame_height)});
            if (o.size() != 2) fail("origin must be [x, y]");
            if (b.size() != 4) fail("bbox must be [left, top, right, bottom]");
            s.origin_x = o[0];
            s.origin_y = o[1];
            s.bbox = {b[0], b[1], b[2], b[3]};
            s.speed = v.value("speed", 0.0);
            if (s.frame_width <= 0 || s.frame_height <= 0) fail("frame size must be positive");
            if (s.frames <= 0) fail("frames must be positive");
            if (s.bbox.right < s.bbox.left || s.bbox.bottom < s.bbox.top) fail("bbox is inside out");
            bank.sprites_.emplace(name, std::move(s));
        } catch (const nlohmann::json::exception& e) {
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
    auto name = s.name;
    sprites_.insert_or_assign(name, std::move(s));
}

}  // namespace rt
