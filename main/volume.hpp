#pragma once
// The player's two sound volumes, kept in their own small file beside the progress file (whose
// keys are the game's and stay exactly as they are): "volume.ini", section [volume], music and
// effects from 0 (silent) to 100 (full). A first launch writes the file with both at 100, for the
// player to find and edit.
#include <filesystem>
#include <iosfwd>

namespace zv {

inline constexpr const char* volume_file_name = "volume.ini";

struct sound_volumes {
    double music = 1, effects = 1;  // 0 to 1
};

// A value that is not a number from 0 to 100 is reported on `warnings`, naming the file and the
// key, and plays at full volume; the file is left as the player wrote it.
sound_volumes load_volumes(const std::filesystem::path& save_dir, std::ostream& warnings);

}  // namespace zv
