#pragma once
// The level editor's files, made from the kind registry, so that Tiled offers exactly the kinds
// the game knows, each by its picture and with its placement values as typed properties:
//   data/tilesets/objects.tsj, objects/<kind>.png   a tile per placeable kind, its sprite's first frame
//   tools/tiled/objecttypes.json                    each placeable kind's placement values and defaults
//   zarvio.tiled-project                            the project that names both
// Written as Tiled 1.8 writes them, so that the editor leaves them as they are.
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/kind.hpp"
#include "runtime/sprite.hpp"

namespace tiled_files {

// The command that writes them again, for messages.
inline constexpr const char* regenerate = "cmake --build --preset release --target tiled_files";

// JSON laid out as Tiled 1.8 writes maps and tilesets (tools/tiled/tiled_json.py describes it).
std::string tiled_layout(const nlohmann::json& j);
// JSON laid out as Qt's QJsonDocument writes it, as Tiled does its project and object types.
std::string qt_layout(const nlohmann::json& j);

// Every file, by its path under the source tree, with its bytes. `old_tileset` is the object
// tileset as it stands (null when there is none): a kind keeps its tile id, so that the tile
// objects of dressed levels keep their kind; new kinds take ids after the last.
std::map<std::filesystem::path, std::string> make(const rt::kind_registry& kinds, const rt::sprite_bank& sprites,
                                                  const std::filesystem::path& root,
                                                  const nlohmann::json* old_tileset);

}  // namespace tiled_files
