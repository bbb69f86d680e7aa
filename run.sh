#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zarvio
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "run.sh: no display to open a window on; run ./build/release/zarvio --headless (see docs/harness.md)" >&2
  exit 1
fi
exec ./build/release/zarvio "$@"
