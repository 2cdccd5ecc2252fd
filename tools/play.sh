#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window when there is a display,
# otherwise a headless run where the autopilot plays a few levels and prints a line per level.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWISP_BUILD_TESTS=OFF -DWISP_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target wisprun
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/wisprun "$@"
else
  exec build/release/app/wisprun --headless --autopilot --levels 5 "$@"
fi
