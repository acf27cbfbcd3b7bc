#!/usr/bin/env bash
# The web front end: the game in a browser (platform/web/, apps/merivane-web/).
#   bash tools/web.sh          build into build-web/ (installing and building what it needs)
#   bash tools/web.sh serve    build, then serve build-web/site on 127.0.0.1 and print the address
#   bash tools/web.sh test     build, then the browser test, the native-against-wasm comparison
#                              and the web benchmark (build-web/bench.json, determinism.json)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
command=${1:-build}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-3}

say() { echo "web: $*" >&2; }

need=()
for tool in emcc:emscripten chromium:chromium pyftsubset:fonttools brotli:brotli \
  dpkg-source:dpkg-dev node:nodejs npm:npm; do
  command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
if ((${#need[@]})); then
  say "installing ${need[*]}"
  sudo_=""
  [[ $(id -u) -eq 0 ]] || sudo_=sudo
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

build() {
  # The native build draws the icons and is the reference the wasm build is compared with.
  bash tools/build.sh >&2
  local prefix
  prefix=$(bash tools/web/deps.sh --jobs "${MERIVANE_WEB_DEPS_JOBS:-6}" | tail -1)
  mkdir -p "$out/font" "$out/site"
  # The font: only the characters the game shows, plus ASCII, kana and the full-width forms.
  local font=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  python3 tools/web/font_text.py "$root" > "$out/font/text.txt"
  if [[ ! -f "$out/font/ipagp.ttf" || "$out/font/text.txt" -nt "$out/font/ipagp.ttf" ]]; then
    pyftsubset "$font" --text-file="$out/font/text.txt" \
      --unicodes='U+0020-007E,U+00A0-00FF,U+2000-206F,U+3000-30FF,U+FF00-FFEF' \
      --layout-features='*' --output-file="$out/font/ipagp.ttf"
  fi
  # Configured again when the libraries' prefix moves (new package versions).
  if [[ ! -f "$out/cmake/build.ninja" || "$(cat "$out/cmake/deps-prefix" 2>/dev/null)" != "$prefix" ]]; then
    emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMERIVANE_WEB_DEPS="$prefix" -DMERIVANE_WEB_FONT="$out/font/ipagp.ttf" >&2
    echo "$prefix" > "$out/cmake/deps-prefix"
  fi
  cmake --build "$out/cmake" -j "$jobs" >&2
  node tools/web/site.js "$root" "$out" >&2
}

case "$command" in
  build) build ;;
  serve)
    build
    exec node tools/web/serve.js "$out/site" "${PORT:-8080}"
    ;;
  test)
    build
    exec bash tools/web/test.sh
    ;;
  *)
    echo "usage: bash tools/web.sh [build|serve|test]" >&2
    exit 2
    ;;
esac
