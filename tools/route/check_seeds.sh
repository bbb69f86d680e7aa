#!/usr/bin/env bash
# Monsters draw random numbers, so a level may be finishable for one seed and not another. This
# searches every level (or those named) for each of 20 seeds, in the game itself, and prints the
# share of seeds finished with no death; it exits non-zero if any level fails any seed.
#   tools/route/check_seeds.sh [BUILD_DIR] [LEVEL...]
# Set ZARVIO_SEEDS (default 1-20) for other seeds, ZARVIO_CLUMSY=1 to play the clumsy player.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then levels=($(seq 1 46)); fi
seeds=${ZARVIO_SEEDS:-1-20}
clumsy=${ZARVIO_CLUMSY:+--clumsy}
cmake --build "$build" --target zarvio_route >/dev/null
start=$(date +%s%N)
out=$(mktemp -d)
status=0
printf '%s\n' "${levels[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  '"$0/zarvio_route" --data data --seeds "$1" $2 "room{}" > "$3/{}.txt" 2>&1' "$build" "$seeds" "$clumsy" "$out" || status=1
for n in "${levels[@]}"; do cat "$out/$n.txt"; done
rm -rf "$out"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
printf '%d level(s), seeds %s, in %d.%01d s\n' ${#levels[@]} "$seeds" $((ms / 1000)) $((ms % 1000 / 100))
exit $status
