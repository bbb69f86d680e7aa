// The Tiled map loader and the placement checks on any bytes: a map is loaded or refused with a
// scene_error, never a crash, an endless loop or undefined behaviour.
#include "game/registry.hpp"
#include "game/scene_check.hpp"
#include "runtime/tiled.hpp"
#include "tests/fuzz/fuzz_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rt::sprite_bank sprites = rt::sprite_bank::load(fuzz::data_dir() / "sprites" / "sprites.json");
    static const rt::kind_registry kinds = [] {
        rt::kind_registry r;
        zv::register_kinds(r);
        r.seal();
        return r;
    }();
    // Beside the shipped tilesets, so that a map naming one of them finds it.
    static const std::filesystem::path levels = [] {
        auto d = fuzz::folder() / "levels";
        std::filesystem::create_directories(d);
        std::error_code ec;
        std::filesystem::create_directory_symlink(fuzz::data_dir() / "tilesets", fuzz::folder() / "tilesets", ec);
        return d;
    }();
    auto file = levels / "room3.tmj";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        rt::scene_data s = rt::load_tiled_scene(file, kinds, sprites);
        (void)zv::check_scene({s, kinds, sprites});
    } catch (const rt::scene_error&) {
    }
    return 0;
}
