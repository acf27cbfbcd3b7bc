#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, and only when one
# is missing, so a second run costs nothing. Runs apt-get as root, or through sudo.
set -euo pipefail

# libsdl2-mixer-dev gives SDL_mixer's header; the game is not linked to the library it brings in
# (libSDL2_mixer-2.0.so.0, package libsdl2-mixer-2.0-0) but loads it once its first frame is up.
packages=(
  g++ cmake ninja-build pkg-config git
  nlohmann-json3-dev libcereal-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy
  clang libclang-rt-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-ipafont-gothic
  xvfb xauth
  time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
else
  apt_get=(sudo apt-get)
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update
"${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
