#!/usr/bin/env bash
# Play in the browser: installs what is missing, builds the web build and serves it on
# http://127.0.0.1:8080 until stopped (Ctrl-C).
#   sudo bash tools/web.sh            # WISP_WEB_HOST=0.0.0.0 serves the local network too
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --web
site="$(bash tools/web-build.sh | tail -1)"
host="${WISP_WEB_HOST:-127.0.0.1}"
port="${WISP_WEB_PORT:-8080}"
echo "Wisp Run in the browser: http://$host:$port/"
cd "$site"
exec python3 -m http.server "$port" --bind "$host"
