#!/usr/bin/env bash
# Runs a command on a virtual X screen of its own. Xvfb chooses a free display number itself
# (-displayfd) and says which once it listens, so runs started at the same moment never pick the
# same one, as `xvfb-run -a` can (and then wait forever for a server that never came up).
#
#   bash scripts/xvfb.sh [-s "SERVER ARGS"] COMMAND [ARGS...]   (default: -screen 0 1280x720x24)
#
# Exits with the command's status; 1 when no server came up within XVFB_WAIT seconds (default 20).
set -euo pipefail

server_args="-screen 0 1280x720x24"
if [ "${1:-}" = "-s" ]; then
    server_args="$2"
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s \"SERVER ARGS\"] COMMAND [ARGS...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "xvfb.sh: Xvfb is not installed" >&2; exit 1; }

dir=$(mktemp -d)
xvfb=""
finish() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!

display=""
deadline=$((SECONDS + ${XVFB_WAIT:-20}))
while [ -z "$display" ]; do
    # The number is written with its line break once the server accepts clients.
    if [ "$(tail -c 1 "$dir/display" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; then
        display=$(tr -d '\n' <"$dir/display")
        break
    fi
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
        echo "xvfb.sh: the X server did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
