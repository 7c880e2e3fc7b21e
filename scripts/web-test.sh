#!/usr/bin/env bash
# Builds the web version and plays it in headless Chromium (tests/web, Node's test runner with
# puppeteer-core from the lockfile). The native release build, if there, is the trace test's
# reference.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
unset NODE_OPTIONS
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
cd tests/web && exec node --test --test-concurrency=1 ./*.test.mjs
