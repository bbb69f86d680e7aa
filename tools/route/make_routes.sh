#!/usr/bin/env bash
# Finds a route through every shipped level in the game itself and keeps it, with the digest of
# its run, for the tests that play each level to its end (tests/fixtures/routes/roomN.txt and
# roomN.digest). Run after changing a level or anything that changes how the game plays:
#   tools/route/make_routes.sh [BUILD_DIR] [LEVEL...]
# (all 46 by default; searches share the machine's slots, see slot.sh). The seed is the one the
# tests play with.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then levels=($(seq 1 46)); fi
seed=${ZARVIO_ROUTE_SEED:-7}
cmake --build "$build" --target zarvio_route >/dev/null
mkdir -p tests/fixtures/routes
start=$(date +%s%N)
status=0
printf '%s\n' "${levels[@]}" | xargs -P "$(nproc)" -I{} sh -c '
  n={}; out=tests/fixtures/routes/room$n
  if tools/route/slot.sh "$0/zarvio_route" --data data --seed "$1" "room$n" --out "$out.txt.new" --digest "$out.digest.new"; then
    mv "$out.txt.new" "$out.txt"; mv "$out.digest.new" "$out.digest"; rm -f "$out.digest.got"
  else
    rm -f "$out.txt.new" "$out.digest.new"; exit 1
  fi' "$build" "$seed" || status=1
ms=$(( ($(date +%s%N) - start) / 1000000 ))
printf 'routes made in %d.%01d s\n' $((ms / 1000)) $((ms % 1000 / 100))
exit $status
