#!/usr/bin/env bash
# Draws the game's screens offscreen into build/screens/ (build output, never committed):
# the home screen and one PNG for each play script in plays/screens/.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${BUILD_DIR:-build}/merivane"
out="${BUILD_DIR:-build}/screens"
mkdir -p "$out"
"$binary" --resources resources --lang ja --screenshot "$out/home.png" --frames 60
for play in plays/screens/*.play; do
  name=$(basename "$play" .play)
  "$binary" --resources resources --lang ja --screenshot "$out/$name.png" --script "$play"
done
ls -l "$out"
