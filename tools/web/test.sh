#!/usr/bin/env bash
# The web front end's tests, after tools/web.sh has built it (tools/web.sh test runs both):
#  1. the same game on both builds: every map's walk (plays/rooms/map<N>_walk.play from its
#     saved game) and monkey seeds 1..20 give byte-identical snapshots natively and in wasm
#     under node; build-web/determinism.json lists what was compared and every mismatch;
#  2. the page in Debian's chromium as a phone (tools/web/browser_test.js), which writes
#     build-web/bench.json and the screenshots.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
native=$root/build
wasm=$out/cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seeds=${MERIVANE_WEB_SEEDS:-20}
events=${MERIVANE_WEB_EVENTS:-3000}

echo "== the same game natively and in wasm" >&2
rm -rf "$out/mismatch"
compare() { # name, then the arguments of both runs (STORE stands for a fresh copy of $store)
  local name=$1 program=$2
  shift 2
  # One store path for both (the snapshot names it), a fresh copy for each run.
  local a=()
  for arg in "$@"; do
    a+=("${arg//STORE/$work/store.json}")
  done
  local status=0
  [[ -z "${store:-}" ]] || cp "$store" "$work/store.json"
  "$native/$program" "${a[@]}" > "$work/native.out" 2> "$work/native.err" || status=$?
  [[ -z "${store:-}" ]] || cp "$store" "$work/store.json"
  # (emcc 3.1.6 fetches its .wasm where node has fetch, which reads no file path)
  node --no-experimental-fetch "$wasm/$program.js" "${a[@]}" > "$work/wasm.out" 2> "$work/wasm.err" || status=$((status + 100 * $?))
  if [[ $status -ne 0 ]] || ! cmp -s "$work/native.out" "$work/wasm.out"; then
    echo "$name" >> "$work/mismatches"
    echo "MISMATCH $name (exit $status); both outputs in $out/mismatch/" >&2
    mkdir -p "$out/mismatch"
    for side in native wasm; do
      cp "$work/$side.out" "$out/mismatch/${name//:/_}.$side.out"
      cp "$work/$side.err" "$out/mismatch/${name//:/_}.$side.err"
    done
  else
    echo "same $name" >&2
  fi
  echo "$name" >> "$work/compared"
}
: > "$work/mismatches"
: > "$work/compared"
for walk in ${MERIVANE_WEB_WALKS:-plays/rooms/map*_walk.play}; do
  base=$(basename "$walk" .play)
  store=plays/rooms/${base%%_*}.store
  # The walk, then the snapshot of where it ends (with the game state's checksum).
  { cat "$walk"; printf '\ndump\n'; } > "$work/walk.play"
  compare "walk:$base" merivane --headless --strict --size 540x960 --lang ja --resources resources \
    --store STORE --script "$work/walk.play"
done
store=""
for seed in $(seq 1 "$seeds"); do
  compare "seed:$seed" merivane-monkey --seed "$seed" --events "$events" --snapshot-every 500 \
    --print-snapshots --resources resources
done
python3 - "$work" "$out/determinism.json" <<'PY'
import json, sys
work, target = sys.argv[1], sys.argv[2]
names = open(f"{work}/compared").read().split()
bad = open(f"{work}/mismatches").read().split()
json.dump({"walks": [n[5:] for n in names if n.startswith("walk:")],
           "seeds": [int(n[5:]) for n in names if n.startswith("seed:")],
           "mismatches": bad}, open(target, "w"), indent=2)
print(f"web: {len(names) - len(bad)} of {len(names)} runs the same natively and in wasm", file=sys.stderr)
PY
determinism=0
[[ ! -s "$work/mismatches" ]] || determinism=1

if [[ -n "${MERIVANE_WEB_SKIP_BROWSER:-}" ]]; then
  exit "$determinism"
fi
echo "== the page in a browser" >&2
npm_dir=$out/node
if [[ ! -d "$npm_dir/node_modules/puppeteer-core" ]]; then
  mkdir -p "$npm_dir"
  # puppeteer-core drives the machine's chromium; it downloads no browser.
  npm install --prefix "$npm_dir" --no-audit --no-fund --silent puppeteer-core@24 >&2
fi
browser=0
NODE_PATH=$npm_dir/node_modules node tools/web/browser_test.js "$root" "$out" || browser=$?
echo "determinism: $determinism, browser: $browser" >&2
[[ $determinism -eq 0 && $browser -eq 0 ]]
