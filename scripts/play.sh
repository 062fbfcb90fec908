#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. Extra arguments go to the game.
# The local time service starts beside it (where the game asks for today's date by default) unless
# one already listens there, and stops with the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tolvane tolvane-time-service
service=""
if ! (exec 3<>/dev/tcp/127.0.0.1/47800) 2>/dev/null; then
    build/release/tolvane-time-service >/dev/null 2>&1 &
    service=$!
fi
trap '[[ -n "$service" ]] && kill "$service" 2>/dev/null || true' EXIT
status=0
build/release/tolvane "$@" || status=$?
exit "$status"
