#!/usr/bin/env bash
# Installs what is missing, builds the Release and the sanitizer builds, runs every test in both,
# then builds the web build and runs its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --web
jobs=$(nproc)

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build/release
build build/sanitize -DWISP_SANITIZE=ON -DWISP_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for dir in build/release build/sanitize; do
  echo "== tests in $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 || status=1
done

echo "== browser tests of the web build"
if site="$(WISP_JOBS=$jobs bash tools/web-build.sh | tail -1)"; then
  /usr/bin/python3 tests/web/run.py "$site" build/web/artefacts || status=1
else
  echo "web: the web build failed"
  status=1
fi
exit $status
