#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
# With --web also the browser build's tools and wasm libraries (scripts/web-setup.sh).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format clang-tidy python3
  libglm-dev libpugixml-dev nlohmann-json3-dev libssl-dev libcli11-dev libstb-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libnotify-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 xdg-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "${1:-}" = "--web" ]; then
  bash "$(dirname "$0")/web-setup.sh"
fi
