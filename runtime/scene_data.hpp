#pragma once
// A scene as data: what the scene file places, before any handler has run.
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "runtime/types.hpp"

namespace rt {

using property = std::variant<bool, double, std::string>;

struct placed_entity {
    std::string kind;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double angle = 0;                       // degrees counter-clockwise
    std::map<std::string, property> properties;  // placement values: depth, visible, image_index, ...
    std::string where;                      // "file, object 12" for messages
};

struct scene_data {
    std::string name;
    std::filesystem::path file;
    int width = 910, height = 512;
    color background{0, 0, 0};
    std::string background_sprite;          // drawn stretched over the scene when set
    std::string title;                      // a level's name, shown on the map's level sign
    std::vector<placed_entity> entities;    // in creation order
};

}  // namespace rt
