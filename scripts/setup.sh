#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: apt-get skips what is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev fonts-dejavu-core
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libopenal-dev libsndfile1-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  xvfb xauth
  clang libclang-rt-dev
  python3
  imagemagick desktop-file-utils appstream lintian help2man binutils libfontconfig-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libunibreak-dev gettext fonts-noto-core fonts-noto-ui-core fonts-noto-cjk python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
