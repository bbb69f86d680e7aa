#!/usr/bin/env bash
# The difficulty of every level (or those named), from its stored route, as a table to paste into
# docs/levels.md: the route's length, its jumps, how close it passes to what kills, and how many
# attempts a clumsy player would need; for levels 1 to 10 also whether the clumsy player (weaker
# jump, wider against walls, narrower on ledges, coins touched near their centre) can finish it.
#   tools/route/difficulty.sh [BUILD_DIR] [LEVEL...]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then levels=($(seq 1 46)); fi
cmake --build "$build" --target zarvio_route >/dev/null
start=$(date +%s%N)
out=$(mktemp -d)
status=0
printf '%s\n' "${levels[@]}" | xargs -P "$(nproc)" -I{} sh -c '
  n={}; clumsy=""; [ "$n" -le 10 ] && clumsy=--clumsy-too
  tools/route/slot.sh "$0/zarvio_route" --data data "room$n" --figures --route "tests/fixtures/routes/room$n.txt" $clumsy > "$1/$n.row" 2> "$1/$n.err"' \
  "$build" "$out" || status=1
echo "| level | title | frames | seconds | jumps | closest pass (px) | clumsy attempts | clumsy player finishes |"
echo "| ---: | --- | ---: | ---: | ---: | ---: | ---: | --- |"
total=0
for n in "${levels[@]}"; do
  title=$(sed -n 's/^title: //p' "tools/levels/layouts/room$n.txt" 2>/dev/null | head -1)
  if [ -s "$out/$n.row" ]; then
    sed "s/^| $n |/| $n | $title |/" "$out/$n.row"
    total=$((total + $(cut -d'|' -f3 "$out/$n.row")))
  else
    echo "| $n | $title | (no figures: $(head -1 "$out/$n.err")) |"
  fi
done
cat "$out"/*.err >&2 || true
rm -rf "$out"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
printf '\n%d level(s): %d frames of play, %d min %02d s at 60 frames a second (figures in %d.%01d s)\n' \
  ${#levels[@]} $total $((total / 3600)) $((total / 60 % 60)) $((ms / 1000)) $((ms % 1000 / 100))
exit $status
