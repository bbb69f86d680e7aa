// zarvio_tiled: writes the level editor's files from the kind registry (tools/tiled/tiled_files.hpp),
// or with --check only says which are out of date.
//   zarvio_tiled [--check] [--root DIR]      DIR: the source tree (default: the one it was built from)
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>

#include "game/registry.hpp"
#include "runtime/kind.hpp"
#include "runtime/sprite.hpp"
#include "tools/tiled/tiled_files.hpp"

namespace fs = std::filesystem;

namespace {

// A file that is not there reads as empty, so main sees it as different from the bytes wanted and
// makes it. Binary mode keeps line ends untouched, as the comparison is byte for byte.
std::string read_or_empty(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    fs::path root = ZARVIO_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        // A --root with no directory behind it falls through to the usage text. Wrong arguments
        // give 2; errors and files out of date give 1.
        if (std::strcmp(argv[i], "--check") == 0) check = true;
        else if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) root = argv[++i];
        else {
            std::cerr << "usage: zarvio_tiled [--check] [--root DIR]\n";
            return 2;
        }
    }
    try {
        rt::sprite_bank sprites = rt::sprite_bank::load(root / "data" / "sprites" / "sprites.json");
        rt::kind_registry kinds;
        zv::register_kinds(kinds);
        kinds.seal();
        const fs::path tileset = root / "data" / "tilesets" / "objects.tsj";
        nlohmann::json old;
        // The old tileset is read before anything is written, since make takes the tile ids from
        // it. With no file old stays null and the ids start afresh.
        if (std::string text = read_or_empty(tileset); !text.empty()) old = nlohmann::json::parse(text);
        auto files = tiled_files::make(kinds, sprites, root, old.is_object() ? &old : nullptr);

        // Pictures in the folder that make did not return, such as that of a kind since removed.
        // They are gathered first and removed later, so the folder does not change while it is
        // being listed.
        std::set<fs::path> stale;
        const fs::path pictures = root / "data" / "tilesets" / "objects";
        if (fs::is_directory(pictures))
            for (const auto& e : fs::directory_iterator(pictures))
                if (!files.contains(e.path())) stale.insert(e.path());

        int out_of_date = 0;
        for (const auto& [file, bytes] : files) {
            // A file that already matches is not rewritten and keeps its time stamp.
            if (read_or_empty(file) == bytes) continue;
            ++out_of_date;
            if (check) {
                std::cout << "out of date: " << fs::relative(file, root).string() << '\n';
                continue;
            }
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            std::cout << "wrote " << fs::relative(file, root).string() << '\n';
        }
        // Removals count as out of date too, so --check also fails on a leftover picture.
        for (const fs::path& file : stale) {
            ++out_of_date;
            if (check) {
                std::cout << "no longer made: " << fs::relative(file, root).string() << '\n';
            } else {
                fs::remove(file);
                std::cout << "removed " << fs::relative(file, root).string() << '\n';
            }
        }
        // Only --check ends with 1 here; a run that writes has just put the files right.
        if (check && out_of_date) {
            std::cout << "The level editor's files do not match the kinds the game registers; make them again with\n  "
                      << tiled_files::regenerate << '\n';
            return 1;
        }
        if (!check) std::cout << files.size() << " files, " << out_of_date << " written or removed\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "zarvio_tiled: " << e.what() << '\n';
        return 1;
    }
}
