#!/usr/bin/env bash
# Installs whatever Debian packages the build, the game and its tests need and are missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev libvorbis-dev
  nlohmann-json3-dev libsimpleini-dev libmd-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl1
  python3 desktop-file-utils appstream groff-base
  vorbis-tools tiled
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
