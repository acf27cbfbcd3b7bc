#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game. Until the window front end lands the game
# runs headless on the real content: it plays plays/start.play and prints its snapshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
exec "${BUILD_DIR:-build}/merivane" --headless --resources resources --script plays/start.play --pretty "$@"
