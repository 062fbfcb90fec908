#!/usr/bin/env bash
# Cores the real game keeps busy while it waits at the frame limit: the menu, and each level at its
# start (the match waits for the player's first tap there), reached from the menu as a player does
# (the menu sets economy mode's frame rate), with and without economy mode, in a 1280x720 window
# under Xvfb. Reads the process's CPU time (every thread's, the GL driver's
# included) from /proc/PID/stat over SECONDS_PER_RUN seconds after WARMUP seconds.
#
#   bash scripts/cores.sh [SCENE...]       (default: Menu and the five levels)
#
# SECONDS_PER_RUN (default 10), WARMUP (default 3), ECONOMY ("0 1": both; "0" or "1": one),
# TOLVANE (default build/release/tolvane). Every run has the same seed, so a level is by day or by
# night alike from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${SECONDS_PER_RUN:-10}"
warmup="${WARMUP:-3}"
economy_modes="${ECONOMY:-0 1}"
game="${TOLVANE:-build/release/tolvane}"
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(Menu Porto Militar Shopping Halloween Natal)
[ -x "$game" ] || { echo "no $game: build the release preset first" >&2; exit 1; }

levels=(Shopping Porto Militar Halloween Natal)  # the menu's carousel, from its first card

# A player's record that owns every level, in or out of economy mode.
record() {
    printf '{"m":0,"r":0,"nj":['
    local sep=""
    for level in "${levels[@]}"; do
        printf '%s{"nome":"%s","estrelas":0,"recorde":0,"desbloqueado":true}' "$sep" "$level"
        sep=","
    done
    printf '],"o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":%s},"ud":""}' "$1"
}

# The input that takes the menu to the level: its card, then play.
route() {
    echo "0.5 wait scene Menu"
    local t=1
    for level in "${levels[@]}"; do
        [ "$level" = "$1" ] && break
        echo "$t click btDireita"
        t=$((t + 1))
    done
    echo "$t click btConfirmar"
}

# CPU ticks of process $1, every thread, from /proc/PID/stat (utime + stime; the name field may hold
# spaces, so fields are counted after its closing parenthesis).
measure='
ticks() { local s; s=$(cat /proc/$1/stat); s=${s##*) }; set -- $s; echo $(( ${12} + ${13} )); }
"$GAME" --scene Menu --seed 1 --data-dir "$DATA" ${SCRIPT:+--script "$SCRIPT"} \
    --seconds $(( WARMUP + SECONDS_PER_RUN + 2 )) >/dev/null 2>&1 &
pid=$!
sleep "$WARMUP"
a=$(ticks $pid); t0=$(date +%s.%N)
sleep "$SECONDS_PER_RUN"
b=$(ticks $pid); t1=$(date +%s.%N)
wait $pid || true
awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    "BEGIN { printf \"%.2f\n\", (b - a) / hz / (t1 - t0) }"
'

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-8s %s\n' scene economy cores
for scene in "${scenes[@]}"; do
    for economy in $economy_modes; do
        data=$(mktemp -d)
        flag=false
        [ "$economy" = 1 ] && flag=true
        "$game" prefs set-string Save "$(record $flag)" --data-dir "$data" >/dev/null
        script="" wait="$warmup"
        if [ "$scene" != Menu ]; then
            script="$data/route.txt"
            route "$scene" >"$script"
            wait=$((warmup + 6))  # the way through the menu, then the level's own start
        fi
        cores=$(GAME="$game" SCRIPT="$script" DATA="$data" WARMUP="$wait" SECONDS_PER_RUN="$seconds" \
            xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$measure")
        rm -rf "$data"
        printf '%-10s %-8s %s\n' "$scene" "$([ "$economy" = 1 ] && echo on || echo off)" "$cores"
    done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
