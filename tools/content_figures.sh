#!/usr/bin/env bash
# Prints the game's figures as docs/content.md ("The game in figures") gives them, counted
# from the content folder (default resources/): maps with a scene, events and their rows,
# camera states, messages and their lines, hints and items.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-resources}
csv="$dir/CsvFile"
maps=$(find "$dir/Scenes" -maxdepth 1 -name 'Map*Scene.json' | grep -cE '/Map[0-9]+Scene\.json$')
# Every table has a header line; the rest are rows.
rows=$(tail -n +2 "$csv/EventList.csv" | grep -c .)
events=$(tail -n +2 "$csv/EventList.csv" | cut -d, -f1 | sort -u | grep -c .)
camera=$(find "$dir/Anim/Camera" -maxdepth 1 -name '*.json' | grep -c .)
lines=$(tail -n +2 "$csv/SpeakList.csv" | grep -c .)
messages=$(tail -n +2 "$csv/SpeakList.csv" | cut -d, -f1,2 | sort -u | grep -c .)
hints=$(tail -n +2 "$csv/HintList.csv" | cut -d, -f1 | sort -u | grep -c .)
items=$(tail -n +2 "$csv/ItemList.csv" | grep -c .)
echo "$maps maps, $events events in $rows rows, $camera camera states, $messages messages of" \
  "$lines lines, $hints hints and $items items"
