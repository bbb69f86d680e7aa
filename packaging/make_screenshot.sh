#!/usr/bin/env bash
# Remakes packaging/screenshot.png, the picture software centres show (see the metainfo): level 6,
# the hero jumping after its first coin. Needs a release build (cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '10 key down right\n40 key down up\n52 key up up\n' >"$work/input.txt"
SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  build/release/zarvio --headless --seed 3 --save-dir "$work/save" --scene room6 --input "$work/input.txt" \
  --frames 61 --screenshot 60:packaging/screenshot.png
echo "wrote packaging/screenshot.png"
