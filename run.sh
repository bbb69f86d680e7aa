#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
log=build/run-build.log
mkdir -p build
if ! { cmake --preset release && cmake --build --preset release -j "$(nproc)" --target zarvio; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (the log is above and in $log)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "run.sh: no display to open a window on; run ./build/release/zarvio --headless (see docs/harness.md)" >&2
  exit 1
fi
exec ./build/release/zarvio "$@"
