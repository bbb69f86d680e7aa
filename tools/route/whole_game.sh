#!/usr/bin/env bash
# The whole game in one run, as a keyboard player plays it from the first launch to the ending:
# zarvio_route --whole-game searches each level in the state the run reaches it in, and the run is
# kept for the test that plays it through the harness (tests/fixtures/routes/whole_game.txt, and
# the digest of its run, whole_game.digest). Then it prints the perfect run's length per world and
# in total, counting everything from the first launch to the ending's button (the front end, the
# map before each level, the clears, the ending's wait). Run it after the levels or the game's
# behaviour change:
#   tools/route/whole_game.sh [BUILD_DIR]
#   tools/route/whole_game.sh --figures   (the figures of the stored run, nothing made again)
# ZARVIO_ROUTE_SEED sets the seed (7, as the per-level routes).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/fixtures/routes/whole_game
if [ "${1:-}" != --figures ]; then
  build=${1:-build/release}
  seed=${ZARVIO_ROUTE_SEED:-7}
  cmake --build "$build" --target zarvio_route >/dev/null
  start=$(date +%s%N)
  if "$build/zarvio_route" --data data --whole-game --seed "$seed" --out "$out.txt.new" --digest "$out.digest.new"; then
    mv "$out.txt.new" "$out.txt"
    mv "$out.digest.new" "$out.digest"
    rm -f "$out.digest.got"
  else
    rm -f "$out.txt.new" "$out.digest.new"
    exit 1
  fi
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  printf 'the whole game made in %d.%01d s\n\n' $((ms / 1000)) $((ms % 1000 / 100))
fi

# A world's share of the run: from the frame after the last world's last level was left (the
# first world from the launch) to the frame its own last level is left (the last world to the
# menu after the ending). Of it, the frames in its levels (each from the frame after its scene
# opened to the frame it is left).
awk '
  function clock(f) { return sprintf("%d min %04.1f s", int(f / 3600), (f % 3600) / 60) }
  function row(name, first, last, from, to,    play, n) {
    for (n = first; n <= last; n++) play += left[n] - opened[n]
    printf "| %s | %d-%d | %d | %.2f | %s | %d | %.2f |\n", name, first, last, to - from + 1, (to - from + 1) / 3600,
           clock(to - from + 1), play, play / 3600
    total_play += play
  }
  match($0, /^# room[0-9]+: opens in frame [0-9]+, left in frame [0-9]+$/) {
    split($0, w, /[^0-9]+/)
    n = w[2]; opened[n] = w[3]; left[n] = w[4]
  }
  /^# seed: / { seed = $3 }
  /^# back on the menu in frame: / { menu = $NF }
  END {
    names[1] = "meadow"; firsts[1] = 1; lasts[1] = 8
    names[2] = "barnyard"; firsts[2] = 9; lasts[2] = 16
    names[3] = "desert"; firsts[3] = 17; lasts[3] = 25
    names[4] = "graveyard"; firsts[4] = 26; lasts[4] = 32
    names[5] = "prehistoric"; firsts[5] = 33; lasts[5] = 39
    names[6] = "factory"; firsts[6] = 40; lasts[6] = 46
    print "| world | levels | frames | minutes | time | of which in the levels: frames | minutes |"
    print "| --- | --- | ---: | ---: | ---: | ---: | ---: |"
    from = 0
    for (i = 1; i <= 6; i++) {
      to = i == 6 ? menu : left[lasts[i]]
      row(names[i], firsts[i], lasts[i], from, to)
      from = to + 1
    }
    printf "| total | 1-46 | %d | %.2f | %s | %d | %.2f |\n", menu + 1, (menu + 1) / 3600, clock(menu + 1), total_play,
           total_play / 3600
    printf "\nseed %s, at 60 frames a second, from the first launch (frame 0) to the menu after the ending (frame %d)\n",
           seed, menu
  }' "$out.txt"
