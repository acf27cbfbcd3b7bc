#!/usr/bin/env bash
# clang-tidy (.clang-tidy: bug-prone code and needless copies) over every source of engine/,
# game/, platform/ and apps/, with the compile commands of a build folder (build/, or the one
# in BUILD_DIR; tools/build.sh writes them). Prints each finding and exits 1 on any; 2 when it
# cannot run. JOBS sets how many files are checked at once (3 unless told).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
if ! command -v run-clang-tidy >/dev/null; then
  echo "error: run-clang-tidy not found (Debian package clang-tidy)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "error: no $build/compile_commands.json: build first (bash tools/build.sh)" >&2
  exit 2
fi
# The sources only: a test's own file under tests/ is no concern of the check.
if ! run-clang-tidy -p "$build" -quiet -j "${JOBS:-3}" \
  "^$root/(engine|game|platform|apps)/.*\.cpp\$" > "$build/tidy.log" 2>&1; then
  grep -E '(warning|error):' "$build/tidy.log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u || true
  echo "error: clang-tidy findings above (the whole output is in $build/tidy.log)" >&2
  exit 1
fi
echo "clang-tidy: no findings"
