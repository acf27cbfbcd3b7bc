#!/usr/bin/env bash
# Random play of the real content under AddressSanitizer and UndefinedBehaviorSanitizer, long.
#
#   tools/monkey.sh [EVENTS] [SEED]   build build-asan/ (as CI does) and run merivane-monkey for
#                                     EVENTS commands (default 1000000) from SEED (default: a
#                                     new one from the clock, printed first)
#
# A crash, a sanitizer report, a diagnostic or a game hung in status 1 stops the run with exit
# code 1 (or the sanitizer's); stderr names the seed and command and prints the last commands
# as a play script. The whole run's commands are in build-asan/monkey/SEED.play, which
# `build-asan/merivane --headless --lang ja --script FILE` replays frame for frame.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
seed=${2:-$(date +%s)}
case "$events$seed" in
  *[!0-9]*) echo "monkey: EVENTS and SEED are whole numbers" >&2; exit 2 ;;
esac
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERIVANE_SANITIZE=ON \
    -DMERIVANE_BENCH=OFF
fi
cmake --build build-asan --target merivane-monkey merivane
mkdir -p build-asan/monkey
script=build-asan/monkey/$seed.play
echo "== merivane-monkey: seed $seed, $events commands; commands in $script"
start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build-asan/merivane-monkey --seed "$seed" --events "$events" --snapshot-every 10000 \
  --resources resources --script-out "$script"
echo "== clean: $events commands in $(( $(date +%s) - start )) s"
