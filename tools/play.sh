#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window when there is a display,
# otherwise a headless run that plays a level with the autopilot and reports what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWISP_BUILD_TESTS=OFF -DWISP_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target wisprun
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/wisprun "$@"
else
  exec build/release/app/wisprun --headless --autopilot "$@"
fi
