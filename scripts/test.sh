#!/usr/bin/env bash
# Sets up, builds and runs every test: the release build, then the one with AddressSanitizer
# and UBSan, then each fuzz target for a bounded time (KOVEL_FUZZ_SECONDS each, default 60;
# 0 skips them), then the web build in headless Chromium. Headless: the rendering tests use
# SDL's offscreen driver on Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
jobs=$(nproc)
status=0
for preset in ${KOVEL_TEST_PRESETS:-release asan}; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs" || status=1
done
fuzz_seconds="${KOVEL_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz targets, ${fuzz_seconds}s each"
  bash scripts/fuzz.sh "$fuzz_seconds" || status=1
fi
# The web build, played in headless Chromium (KOVEL_WEB_TESTS=0 skips it).
if [ "${KOVEL_WEB_TESTS:-1}" != 0 ]; then
  echo "== web build and browser tests"
  bash scripts/web-test.sh || status=1
fi
exit $status
