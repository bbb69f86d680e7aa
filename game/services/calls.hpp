#pragma once
// Every call into an outside service goes through here, so that the trace shows it.
#include <string_view>

#include "game/game.hpp"

namespace zv {

void ads_init(game& g);
void ads_init_interstitial(game& g);
bool ads_loaded(game& g);
void ads_load(game& g);
void ads_show(game& g);
bool achievements_available(game& g);
void post_score(game& g, long long score);
void post_achievement(game& g, std::string_view id, double percent);
void rating_prompt(game& g);
void open_link(game& g, std::string_view url);
void copy_to_clipboard(game& g, std::string_view text);
void keep_awake(game& g);
void quit_game(game& g);

}  // namespace zv
