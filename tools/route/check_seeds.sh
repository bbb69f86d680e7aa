#!/usr/bin/env bash
# Monsters draw random numbers, so a level may be finishable for one seed and not another. This
# searches every level (or those named) for each of 20 seeds, in the game itself, and prints for
# each level the share of seeds finished with no death; it exits non-zero if any level fails any
# seed, and tells why.
#   tools/route/check_seeds.sh [BUILD_DIR] [LEVEL...]
# Set ZARVIO_SEEDS (default 1-20) for other seeds, ZARVIO_CLUMSY=1 to play the clumsy player,
# ZARVIO_SEARCH_TIMEOUT=SECONDS to count a search that runs longer as failed (while designing, a
# seed that takes that long says more about the level than its answer would).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then levels=($(seq 1 46)); fi
seeds=${ZARVIO_SEEDS:-1-20}
first=${seeds%-*}
last=${seeds#*-}
clumsy=${ZARVIO_CLUMSY:+--clumsy}
limit=${ZARVIO_SEARCH_TIMEOUT:-0}
cmake --build "$build" --target zarvio_route >/dev/null
start=$(date +%s%N)
out=$(mktemp -d)
# One search a process: a level and a seed.
for n in "${levels[@]}"; do for s in $(seq "$first" "$last"); do echo "$n $s"; done; done |
  xargs -P "$(nproc)" -n 2 sh -c \
    'tools/route/slot.sh timeout "$3" "$0/zarvio_route" --data data --seeds "$5-$5" $1 "room$4" > "$2/$4.$5" 2>&1
     s=$?; if [ $s -eq 124 ]; then echo "ran longer than $3 s" >> "$2/$4.$5"; elif [ $s -ne 0 ]; then echo "ended with status $s" >> "$2/$4.$5"; fi' "$build" "$clumsy" "$out" "$limit"
status=0
for n in "${levels[@]}"; do
  ok=0
  failures=""
  for s in $(seq "$first" "$last"); do
    if grep -q "1 of 1 seeds finished" "$out/$n.$s"; then ok=$((ok + 1)); else why=$(grep -v '^room' "$out/$n.$s" | head -1 | sed 's/^ *//'); failures+=$'\n'"  seed $s: ${why:-the search ended with no word (killed, perhaps for memory)}"; status=1; fi
  done
  printf 'room%s: %d of %d seeds finished with no death%s\n' "$n" $ok $((last - first + 1)) "$failures"
done
rm -rf "$out"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
printf '%d level(s), seeds %s, in %d.%01d s\n' ${#levels[@]} "$seeds" $((ms / 1000)) $((ms % 1000 / 100))
exit $status
