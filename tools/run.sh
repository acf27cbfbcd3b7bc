#!/usr/bin/env bash
# Sets up the machine, builds, and opens the game's window on the real content. Where there
# is no display it says so and shows how to play headless or draw a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
binary="${BUILD_DIR:-build}/merivane"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run: there is no display here to open the game's window on. Instead:"
  echo "  $binary --headless --resources resources --script plays/start.play --pretty"
  echo "  $binary --resources resources --screenshot home.png --frames 60"
  exit 0
fi
exec "$binary" --resources resources "$@"
