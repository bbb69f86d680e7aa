#pragma once
// Where the progress file lives when no --save-dir is given: the per-user data folder by the
// XDG rules.
#include <filesystem>

namespace zv {

// $XDG_DATA_HOME/zarvio/zarvio, or $HOME/.local/share/zarvio/zarvio. A variable that is unset,
// empty or not an absolute path counts as unset (so an empty XDG_DATA_HOME never puts the save
// at the root). Throws std::runtime_error saying what was wrong with each when neither serves.
std::filesystem::path user_save_folder(const char* xdg_data_home, const char* home);

// Makes the folder and whatever parents it lacks, each new one readable by its owner alone (a
// player's progress is no one else's business). Folders that are there already are left as they
// are.
void make_save_folder(const std::filesystem::path& folder, std::error_code& ec);

}  // namespace zv
