#!/usr/bin/env bash
# Peak memory (maximum resident set) and CPU time of the game process over 60 seconds in its
# window on the real content, under a virtual display. Uses a release build in build-rel/.
#   bash bench/game_memory.sh [SCRIPT [STORE]]   (a play script to carry out first, default
#   none; a saved game to start from, copied first, default a first run), for instance
#   bash bench/game_memory.sh plays/rooms/map1_walk.play plays/rooms/map1.store
# FRAMES=N changes the length of the run (default 3600 frames: 60 seconds at 60 per second).
set -euo pipefail
cd "$(dirname "$0")/.."
# What it runs with, checked before the build so that a missing one is told at once.
if [ ! -x /usr/bin/time ]; then
  echo "game_memory: needs /usr/bin/time (Debian package 'time'; bash tools/setup.sh installs it)" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null; then
  echo "game_memory: needs xvfb-run (Debian package 'xvfb'; bash tools/setup.sh installs it)" >&2
  exit 2
fi
build=${BUILD_DIR:-build-rel}
if [ ! -x "$build/merivane" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build" --target merivane
fi
script=()
if [ $# -gt 0 ]; then
  script=(--script "$1")
fi
report=$(mktemp)
# A store of its own, so that every run starts as a first run (a saved game would put the new
# game's confirmation in the script's way) or from a copy of the saved game given.
store=$(mktemp -u)
trap 'rm -f "$report" "$store" "$store.lock"' EXIT
if [ $# -gt 1 ]; then
  cp -- "$2" "$store"
fi
xvfb-run -a -s "-screen 0 1080x1920x24" \
  /usr/bin/time -o "$report" -f "%M %U %S %e" \
  "$build/merivane" --resources resources --store "$store" "${script[@]}" --frames "${FRAMES:-3600}" \
  2>/dev/null
read -r rss user sys wall <"$report"
echo "peak resident memory: $(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}') MiB ($rss KiB)"
echo "CPU: user ${user} s + system ${sys} s over ${wall} s of wall time"
