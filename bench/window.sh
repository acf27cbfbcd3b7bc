#!/usr/bin/env bash
# The game's window under a virtual display, beside a reference program, in one run:
#   - exec -> first presented home frame, for the game and for the reference (a program that
#     opens a window, presents one frame and quits; built here from bench/startup/), both timed
#     by bench/startup/first_frame_timer.c. The reference is linked to the whole SDL family the
#     game uses (SDL2, SDL2_image, SDL2_ttf and SDL2_mixer) and to the game's other libraries:
#     what the game would load before main() if it linked everything it uses. The game itself
#     loads SDL_mixer only once its first frame is on screen and does not list it: a reference
#     linked to the game's list alone would take that saving out of the comparison (and any
#     library moved out of the list later would shrink the reference with it);
#   - peak resident memory over 60 s in the window of the shipped game (plays/rooms/map1_walk.play
#     from the saved game plays/rooms/map1.store: the guest room's whole road to the landing)
#     and of the starter game's full_game.play;
#   - CPU on the still home screen, as a share of one core;
#   - a software-drawn 540 x 960 map frame, median and 99th percentile (bench/render_bench).
# Uses a release build in build-rel/ (BUILD_DIR=... for another). RUNS=N start-ups of each
# (default 15, interleaved), FRAMES=N frames for the memory run (default 3600: 60 s).
#   bash bench/window.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
for tool in xvfb-run /usr/bin/time cc pkg-config readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "window.sh: needs $tool (bash tools/setup.sh installs what the benchmarks use)" >&2
    exit 2
  fi
done

if [ "${1:-}" != "--inside" ]; then
  build=${BUILD_DIR:-build-rel}
  if [ ! -x "$build/merivane" ] || [ ! -x "$build/bench/render_bench" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target merivane render_bench -- -j4 >/dev/null
  fi
  export BUILD_DIR=$build
  echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
  # One virtual display for every measurement of the run.
  exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" --inside
fi

build=$BUILD_DIR
case $build in
  /*) ;;
  *) build=$root/$build ;;
esac
game=$build/merivane
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tools, and the reference linked to the SDL family the game uses and to the other
# libraries the game's executable lists (the C++ runtime and the C library): every library the
# game would load before main() if it linked SDL_mixer too. Not the game's list alone: the game
# loads SDL_mixer after its first frame and does not list it.
cc -O2 -o "$work/first_frame_timer" bench/startup/first_frame_timer.c
game_libs=()
while read -r lib; do
  game_libs+=("-l:$lib")
done < <(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
# shellcheck disable=SC2046
cc -O2 -o "$work/reference_window" bench/startup/reference_window.c \
  $(pkg-config --cflags sdl2) -Wl,--no-as-needed \
  $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer) "${game_libs[@]}"
reference_libs=$(readelf -d "$work/reference_window" | grep -c '(NEEDED)')
echo "libraries: the game lists ${#game_libs[@]} and loads $(ldd "$game" | wc -l) before main();" \
  "the reference lists $reference_libs and loads $(ldd "$work/reference_window" | wc -l)"

median() { sort -n | awk '{v[NR]=$1} END {printf "%.1f", NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# Start-ups, the two programs taking turns so that a change in the machine's load hits both.
runs=${RUNS:-15}
: >"$work/game_ms"
: >"$work/reference_ms"
for ((i = 0; i < runs; ++i)); do
  "$work/first_frame_timer" "reference: first frame presented" "$work/reference_window" \
    >>"$work/reference_ms"
  rm -f "$work/store.json"
  "$work/first_frame_timer" "merivane: first frame presented" \
    "$game" --resources resources --store "$work/store.json" >>"$work/game_ms"
done
game_ms=$(median <"$work/game_ms")
reference_ms=$(median <"$work/reference_ms")
echo "first frame (median of $runs): game ${game_ms} ms, reference ${reference_ms} ms," \
  "ratio $(awk -v g="$game_ms" -v r="$reference_ms" 'BEGIN {printf "%.2f", g / r}')"

# Peak memory over a walk through the shipped game: its first map's road from a saved game
# that continues there (a copy, so the walk leaves the saved game as it was).
cp plays/rooms/map1.store "$work/map1.json"
/usr/bin/time -o "$work/time" -f "%M %U %S %e" \
  "$game" --resources resources --store "$work/map1.json" \
  --script plays/rooms/map1_walk.play \
  --frames "${FRAMES:-3600}" 2>"$work/walk.err" || {
  echo "window.sh: the walk of the shipped game failed:" >&2
  tail -n 5 "$work/walk.err" >&2
  exit 1
}
read -r rss user sys wall <"$work/time"
echo "walk (the shipped game's map1_walk.play, ${FRAMES:-3600} frames): peak resident memory" \
  "$(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}') MiB ($rss KiB), CPU ${user} s user + ${sys} s system over ${wall} s"

# The same over the starter game's walk (a store of its own, so it starts as a first run),
# whose rooms it taps, put together as the tests do.
rm -f "$work/store.json"
bash tools/starter_content.sh "$work/starter"
/usr/bin/time -o "$work/time" -f "%M %U %S %e" \
  "$game" --resources "$work/starter" --store "$work/store.json" \
  --script tests/fixtures/starter_plays/full_game.play \
  --frames "${FRAMES:-3600}" 2>"$work/walk.err" || {
  echo "window.sh: the walk failed:" >&2
  tail -5 "$work/walk.err" >&2
  exit 1
}
read -r rss user sys wall <"$work/time"
echo "walk (the starter's full_game.play, ${FRAMES:-3600} frames): peak resident memory" \
  "$(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}') MiB ($rss KiB), CPU ${user} s user + ${sys} s system over ${wall} s"

# CPU on the still home screen: what the process used between 5 s and 25 s after it started.
rm -f "$work/store.json"
"$game" --resources resources --store "$work/store.json" 2>/dev/null &
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep 5
before=$(ticks)
start=$(date +%s.%N)
sleep 20
after=$(ticks)
end=$(date +%s.%N)
kill "$pid"
wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
echo "still home screen: $(awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
  'BEGIN {printf "%.2f", 100 * t / hz / (e - s)}') % of a core over 20 s"

# The software-drawn map frame.
"$build/bench/render_bench" --benchmark_filter='^BM_Frame/' --benchmark_format=json \
  --benchmark_min_time=3 2>/dev/null >"$work/render.json"
python3 - "$work/render.json" <<'EOF'
import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
print("software map frame 540 x 960: median %.2f ms, p99 %.2f ms, %d allocations per frame"
      % (run["median_ms"], run["p99_ms"], run["allocs_per_frame"]))
EOF
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
