#!/usr/bin/env bash
# Puts the starter game together in DIR, as the tests do (tests/support/content_copy.h): the
# shipped sounds and sprite atlases of resources/, then every file of tests/fixtures/starter/
# (its tables, scenes, map files and clips).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tools/starter_content.sh DIR" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p -- "$1"
cp -r -- "$root/resources/MusicFile" "$root/resources/Sprite" "$1/"
cp -r -- "$root/tests/fixtures/starter/." "$1/"
