#!/usr/bin/env bash
# Sets up, builds the web version and serves it on a local port (KOVEL_WEB_PORT, default 8080),
# printing the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-deps.sh
bash scripts/setup.sh >/dev/null  # gettext and python for the catalogues and the scenes
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
cmake --preset web >/dev/null
cmake --build --preset web
exec python3 scripts/web-serve.py build/web/site "${KOVEL_WEB_PORT:-8080}"
