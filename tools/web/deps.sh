#!/usr/bin/env bash
# Builds the libraries of the web front end (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and what
# they use) for WebAssembly with Debian's emscripten, from Debian's own source packages.
#
# emscripten's "ports" would download their sources; here every source comes from
# `apt-get source`, through a private sources list made from the machine's own apt sources
# (as deb-src), with private package lists: the machine's apt configuration and state are
# read, never changed.
#
# The result goes to a cache outside the clone, keyed by the source packages' versions, the
# emscripten version and this script, so a machine builds it once:
#   ${MERIVANE_WEB_DEPS:-$XDG_CACHE_HOME/merivane-web-deps (~/.cache/...)}/<key>/prefix
# The last line printed is that prefix.
#
# usage: bash tools/web/deps.sh [--jobs N]     (default 6 parallel jobs)
set -euo pipefail

jobs=6
if [[ "${1:-}" == "--jobs" && -n "${2:-}" ]]; then
  jobs=$2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${MERIVANE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/merivane-web-deps}
# In build order: each one's dependencies come before it.
packages=(zlib libogg libvorbis freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

say() { echo "web deps: $*" >&2; }

# emcc runs its tools with node; another node first on the PATH does not see Debian's
# node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# --- The private apt state -------------------------------------------------------------------
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts.d" "$apt_dir/archives/partial"
sources=$apt_dir/sources.list
# The machine's deb sources, in both formats, as deb-src lines.
python3 - "$sources" <<'PY'
import glob, re, sys
out = []
def add(uri, suite, comps, opts=""):
    line = f"deb-src {opts}{uri} {suite} {' '.join(comps)}".replace("  ", " ")
    if line not in out:
        out.append(line)
for path in glob.glob("/etc/apt/sources.list") + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    for raw in open(path, encoding="utf-8", errors="replace"):
        raw = raw.split("#", 1)[0].strip()
        m = re.match(r"deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)", raw)
        if m and "debian" in m.group(2):
            add(m.group(2), m.group(3), m.group(4).split(), m.group(1) or "")
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    text = open(path, encoding="utf-8", errors="replace").read()
    for stanza in re.split(r"\n\s*\n", text):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            k, v = line.split(":", 1)
            fields[k.strip().lower()] = v.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
            continue
        opts = f"[signed-by={fields['signed-by']}] " if "signed-by" in fields else ""
        for uri in fields.get("uris", "").split():
            if "debian" not in uri:
                continue
            for suite in fields.get("suites", "").split():
                add(uri, suite, fields.get("components", "main").split(), opts)
if not out:
    sys.exit("web deps: no Debian deb sources in /etc/apt to take source packages from")
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
apt_opts=(-o "Dir::Etc::SourceList=$sources" -o "Dir::Etc::SourceParts=$apt_dir/parts.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")

versions_of() {
  local out="" p v
  for p in "${packages[@]}"; do
    v=$(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null |
      awk '/^Version:/ {print $2}' | sort -V | tail -1)
    [[ -n "$v" ]] || return 1
    out+="$p=$v "
  done
  echo "$out"
}

# Asks the network only when the private lists are missing or a day old.
if [[ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]] ||
  ! versions=$(versions_of); then
  say "reading the source package lists"
  apt-get "${apt_opts[@]}" -qq update >&2
  versions=$(versions_of) || { say "a source package is missing from the lists"; exit 1; }
fi
emver=$(emcc --version | sed -n 1p)
key=$(printf '%s\n%s\n' "$versions" "$emver" | cat - "${BASH_SOURCE[0]}" | sha256sum | cut -c1-16)
top=$cache/$key
prefix=$top/prefix
if [[ -f "$top/done" ]]; then
  say "cached: $versions"
  echo "$prefix"
  exit 0
fi

say "building $versions into $top ($jobs jobs)"
rm -rf "$top"
mkdir -p "$top/src" "$prefix/include" "$prefix/lib"
cd "$top/src"
for pv in $versions; do
  apt-get "${apt_opts[@]}" -qq source "$pv" >&2
done

src() { find "$top/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

flags="-O2 -fexceptions"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")
cmake_build() { # folder, options...
  local dir=$1
  shift
  emcmake cmake -S "$dir" -B "$dir/build-web" "${cmake_common[@]}" "$@" >&2
  cmake --build "$dir/build-web" -j "$jobs" >&2
  cmake --install "$dir/build-web" >&2
}

# zlib: its own configure (the Debian source leaves out win32/, which its CMake needs).
say "zlib"
(cd "$(src zlib)" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" >&2 &&
  emmake make -j "$jobs" libz.a >&2 && emmake make install >&2)

# libogg: CMake cannot run its type-size probes (the output is JavaScript): give the sizes of
# wasm32.
say "libogg"
cmake_build "$(src libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
  -DHAVE_INT16_SIZE=TRUE -DINT16_SIZE=2 -DHAVE_UINT16_SIZE=TRUE -DUINT16_SIZE=2 \
  -DHAVE_U_INT16_SIZE=TRUE -DU_INT16_SIZE=2 -DHAVE_INT32_SIZE=TRUE -DINT32_SIZE=4 \
  -DHAVE_UINT32_SIZE=TRUE -DUINT32_SIZE=4 -DHAVE_U_INT32_SIZE=TRUE -DU_INT32_SIZE=4 \
  -DHAVE_INT64_SIZE=TRUE -DINT64_SIZE=8 -DHAVE_SHORT_SIZE=TRUE -DSHORT_SIZE=2 \
  -DHAVE_INT_SIZE=TRUE -DINT_SIZE=4 -DHAVE_LONG_SIZE=TRUE -DLONG_SIZE=4 \
  -DHAVE_LONG_LONG_SIZE=TRUE -DLONG_LONG_SIZE=8

say "libvorbis"
cmake_build "$(src libvorbis)" -DOGG_INCLUDE_DIR="$prefix/include" \
  -DOGG_LIBRARY="$prefix/lib/libogg.a"

say "freetype"
cmake_build "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

say "SDL2"
cmake_build "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
say "SDL2_image"
# PNG through the stb decoder built into SDL2_image: no libpng to build or ship.
cmake_build "$(src libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF

say "SDL2_ttf"
cmake_build "$(src libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

say "SDL2_mixer"
cmake_build "$(src libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
  -DVorbis_vorbisfile_INCLUDE_PATH="$prefix/include" \
  -DVorbis_vorbisfile_LIBRARY="$prefix/lib/libvorbisfile.a"

# nlohmann/json is header-only: the machine's headers serve (package nlohmann-json3-dev).
cp -r /usr/include/nlohmann "$prefix/include/"

rm -rf "$top/src"
touch "$top/done"
# Builds of other versions (or of this script's earlier forms) are not used again.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name apt ! -name "$key" -exec rm -rf {} +
say "done: $prefix"
echo "$prefix"
