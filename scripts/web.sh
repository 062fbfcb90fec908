#!/usr/bin/env bash
# scripts/web.sh [--build] [--port N]: installs what is missing, builds the browser build (preset
# "web") into build/web/ and serves that folder (each file compressed as the browser takes it) on 127.0.0.1 with the local time service, which
# answers the daily gift's /time.php on the same origin. --build only builds. --port N (default
# 47800, where the desktop game asks too) picks the port.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=47800
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --port)
      if [ $# -lt 2 ]; then echo "web.sh: --port needs a number" >&2; exit 2; fi
      port="$2"
      shift
      ;;
    *) echo "web.sh: unknown argument '$1' (use --build, --port N)" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
# The desktop tools first: the site's icons are drawn by tolvane-app-icons, and the time service
# serves the site.
cmake --preset release >/dev/null
cmake --build --preset release --target tolvane-time-service tolvane-app-icons tolvane-services
cmake --preset web >/dev/null
cmake --build --preset web
if [ "$build_only" -eq 1 ]; then
  echo "web.sh: built build/web/ (serve it with any static server that sends the .br/.gz copies, or run bash scripts/web.sh)"
  exit 0
fi

echo "web.sh: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
exec build/release/tolvane-time-service --host 127.0.0.1 --port "$port" --static build/web
