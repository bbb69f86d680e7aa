#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test: once in a release build and
# once more under the address and undefined-behaviour sanitizers; then a short run of each
# fuzzer.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
presets=(release sanitize)
# A short run of every fuzzer (docs/fuzzing.md), where there is clang to build them.
if command -v clang++ >/dev/null; then presets+=(fuzz); fi
for preset in "${presets[@]}"; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
