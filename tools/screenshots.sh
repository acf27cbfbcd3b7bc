#!/usr/bin/env bash
# Draws the game's screens offscreen into build/screens/en/ and build/screens/ja/ (build
# output, never committed): in each language the home screen and one PNG for each play script
# in plays/screens/ over the shipped content, and one for each play script in
# tests/fixtures/starter_plays/screens/ over the starter game (those plays tap its rooms: the
# person view, a message, an item, the study, the ending). The plays of plays/rooms/, all but
# the _walk ones, show a map view or a person view of each map of the game at 540x960; each
# starts from a fresh copy of its map's saved game, plays/rooms/map<N>.store.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${BUILD_DIR:-build}/merivane"
out="${BUILD_DIR:-build}/screens"
starter=$(mktemp -d)
stores=$(mktemp -d)
trap 'rm -rf -- "$starter" "$stores"' EXIT
bash tools/starter_content.sh "$starter"
for lang in en ja; do
  mkdir -p "$out/$lang"
  "$binary" --resources resources --lang "$lang" --screenshot "$out/$lang/home.png" --frames 60
  for play in plays/screens/*.play; do
    name=$(basename "$play" .play)
    "$binary" --resources resources --lang "$lang" --screenshot "$out/$lang/$name.png" \
      --script "$play"
  done
  for play in plays/rooms/*.play; do
    name=$(basename "$play" .play)
    case "$name" in *_walk) continue ;; esac
    [ -e "$play" ] || continue
    store="$stores/$name.json"
    cp -- "plays/rooms/${name%%_*}.store" "$store"
    "$binary" --resources resources --lang "$lang" --screenshot "$out/$lang/$name.png" \
      --size 540x960 --store "$store" --script "$play"
  done
  for play in tests/fixtures/starter_plays/screens/*.play; do
    name=$(basename "$play" .play)
    "$binary" --resources "$starter" --lang "$lang" --screenshot "$out/$lang/$name.png" \
      --script "$play"
  done
done
ls -l "$out/en" "$out/ja"
