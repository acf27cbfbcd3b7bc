#!/usr/bin/env bash
# Draws the game's screens offscreen into build/screens/en/ and build/screens/ja/ (build
# output, never committed): in each language the home screen and one PNG for each play script
# in plays/screens/.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${BUILD_DIR:-build}/merivane"
out="${BUILD_DIR:-build}/screens"
for lang in en ja; do
  mkdir -p "$out/$lang"
  "$binary" --resources resources --lang "$lang" --screenshot "$out/$lang/home.png" --frames 60
  for play in plays/screens/*.play; do
    name=$(basename "$play" .play)
    "$binary" --resources resources --lang "$lang" --screenshot "$out/$lang/$name.png" \
      --script "$play"
  done
done
ls -l "$out/en" "$out/ja"
