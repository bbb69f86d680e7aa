#!/usr/bin/env bash
# Finds a route through every shipped level and keeps it for the tests that play each level to
# its end. Run after changing a level: tools/route/make_routes.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
cmake --build "$build" --target zarvio_route >/dev/null
mkdir -p tests/fixtures/routes
status=0
for map in data/levels/room*.tmj; do
  name=$(basename "$map" .tmj)
  if "$build/zarvio_route" --data data "$name" > "tests/fixtures/routes/$name.txt.new"; then
    mv "tests/fixtures/routes/$name.txt.new" "tests/fixtures/routes/$name.txt"
  else
    rm -f "tests/fixtures/routes/$name.txt.new"
    status=1
  fi
done
exit $status
