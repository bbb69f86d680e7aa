#pragma once
// The progress file: the level to play next, the score at its start, the sound setting, the
// launch counter and a digest of the score, in one INI section "dummy". Each access opens the
// file, does its reads and writes and closes it again.
#include <string>

#include "game/game.hpp"

namespace zv {

inline constexpr int first_level = 1;
inline constexpr int last_level = 46;
// Stands in for a missing digest; it can never equal one.
inline constexpr const char* digest_placeholder = "no digest has been written yet";

// The digest of a score: MD5 of (score - offset) in decimal, encoded as UTF-16 little-endian.
std::string score_digest(long long score, long long offset);

void progress_startup(game& g);       // reads everything, counts the launch, writes back
void progress_level_start(game& g);   // the stored score back into the global score
void progress_level_clear(game& g);   // nivel, score, musica and the digest
void progress_sound_toggle(game& g);  // musica alone
void progress_ending_reset(game& g);  // level 1, score 0, the stored sound setting, the digest

}  // namespace zv
