#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang into build-fuzz/ and runs one or all of them.
#
#   tools/fuzz.sh [-j JOBS] [TARGET|all] [SECONDS]   build, then run TARGET (default all, one
#                                                    after another) for SECONDS each (default 60)
#                                                    with JOBS processes each (default 1)
#   tools/fuzz.sh --build                            build only
#   tools/fuzz.sh --list                             name the targets
#
# Each target starts from its seed corpus (real content, see fuzz/README.md) and keeps what it
# finds in build-fuzz/corpus/TARGET/; crashes, leaks and hangs land in
# build-fuzz/artifacts/TARGET/ (replay one: build-fuzz/fuzz/fuzz_TARGET FILE). Exits non-zero
# when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=build-fuzz

# Every fuzz/<name>.cpp is a target; each needs its seeds and dictionaries below.
targets=()
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("$name")
done

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

jobs=1
build_only=0
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --build) build_only=1; shift ;;
    --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
    -h|--help) usage ;;
    *) args+=("$1"); shift ;;
  esac
done
which=${args[0]:-all}
seconds=${args[1]:-60}
case "$jobs$seconds" in
  *[!0-9]*) echo "fuzz: JOBS and SECONDS are whole numbers" >&2; exit 2 ;;
esac
if [ "$which" = all ]; then
  chosen=("${targets[@]}")
else
  chosen=()
  for t in "${targets[@]}"; do
    [ "$t" = "$which" ] && chosen=("$t")
  done
  if [ ${#chosen[@]} -eq 0 ]; then
    echo "fuzz: no target '$which'; the targets: ${targets[*]}" >&2
    exit 2
  fi
fi

# libFuzzer comes with clang; the normal build and tools/setup.sh do not need either.
if ! command -v clang++ > /dev/null; then
  echo "fuzz: clang++ is not installed; install the Debian package clang (apt-get install clang)" >&2
  exit 3
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  > "$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2> /dev/null; then
  echo "fuzz: clang++ cannot link libFuzzer and the sanitizers; install the Debian package" \
       "libclang-rt-dev (apt-get install libclang-rt-dev)" >&2
  exit 3
fi

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DMERIVANE_FUZZ=ON -DMERIVANE_BENCH=OFF
fi
cmake --build "$build_dir" --target "${targets[@]/#/fuzz_}"
[ "$build_only" -eq 1 ] && exit 0

# Where each target's seeds come from, its dictionaries and its largest input.
seeds() {
  case "$1" in
    content_tables) echo "resources/CsvFile" ;;
    saved_game|continue_game) echo "fuzz/corpus/saved_game" ;;
    scene) echo "resources/Scenes resources/Prefabs" ;;
    animation) echo "resources/Anim" ;;
    play_script) echo "plays tests/fixtures/starter_plays tests/fixtures/replays" ;;
    *) echo "fuzz: the target $1 has no seeds in tools/fuzz.sh" >&2; return 1 ;;
  esac
}
dictionaries() {
  case "$1" in
    content_tables) echo "content_tables" ;;
    saved_game|continue_game) echo "json saved_game" ;;
    scene) echo "json scene" ;;
    animation) echo "json animation" ;;
    play_script) echo "play_script" ;;
    *) echo "fuzz: the target $1 has no dictionary in tools/fuzz.sh" >&2; return 1 ;;
  esac
}
max_len() {
  case "$1" in
    scene) echo 16384 ;;
    *) echo 8192 ;;
  esac
}

# The scene dictionary also gets every registered component type, scene field and named handler
# of the sources, so it follows the code.
names_from_sources() {
  grep -rhoE '(registry\.add<[^>]+>|\.field|bindHandler<[^>]+>)\("[A-Za-z0-9_]+"' engine game \
    | sed -E 's/.*\("([^"]+)"$/"\\"\1\\""/' | sort -u
}

status=0
for t in "${chosen[@]}"; do
  corpus="$build_dir/corpus/$t"
  artifacts="$build_dir/artifacts/$t"
  logs="$build_dir/logs/$t"
  dict="$build_dir/dict/$t.dict"
  mkdir -p "$corpus" "$artifacts" "$logs" "$(dirname "$dict")"
  : > "$dict"
  # A target without seeds or a dictionary here is a fault of this script, not a pass.
  seeds "$t" > /dev/null && dictionaries "$t" > /dev/null || exit 2
  for d in $(dictionaries "$t"); do
    cat "fuzz/dict/$d.dict" >> "$dict"
  done
  [ "$t" = scene ] && names_from_sources >> "$dict"
  seed_dirs=()
  for s in $(seeds "$t"); do
    seed_dirs+=("$root/$s")
  done
  echo "== fuzz_$t: ${seconds}s, $jobs job(s); corpus $corpus, findings $artifacts"
  flags=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len="$(max_len "$t")"
         -dict="$root/$dict" -artifact_prefix="$root/$artifacts/" -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then
    flags+=(-jobs="$jobs" -workers="$jobs")
  fi
  # Jobs write fuzz-N.log into the working folder.
  if ! (cd "$logs" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$root/$build_dir/fuzz/fuzz_$t" "${flags[@]}" "$root/$corpus" "${seed_dirs[@]}"); then
    status=1
  fi
  if compgen -G "$artifacts/*" > /dev/null; then
    echo "fuzz_$t found something:" >&2
    ls -1 "$artifacts" >&2
    status=1
  fi
done
exit $status
