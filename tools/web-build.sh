#!/usr/bin/env bash
# Builds the web build into build/web (the page is build/web/app/web/index.html) and prints
# that folder. Its libraries come from tools/web-deps.sh's cache, built once.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten runs its JavaScript tools with node; they need Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
deps="$(bash tools/web-deps.sh | tail -1)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DWISP_WEB_DEPS="$deps" \
  -DWISP_BUILD_TESTS=OFF -DWISP_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build/web -j "${WISP_JOBS:-$(nproc)}" --target wisprun-web >&2
echo "$PWD/build/web/app/web"
