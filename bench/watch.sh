#!/usr/bin/env bash
# Watching against playing: ten attempts played in the window on a virtual X server with real
# key events (and recorded with --record), then the recording watched with --watch. Prints the
# real time and the CPU time (user + system) of each; watching should cost about as much as
# playing.
# Usage: bench/watch.sh [BINARY]  (default: the release build, built first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-}"
if [ -z "$binary" ]; then
    cmake --preset release -S "$root" >/dev/null
    cmake --build "$root/build/release" -j"${BENCH_JOBS:-$(nproc)}" --target varstapunto >/dev/null
    binary="$root/build/release/src/varstapunto"
fi
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "bench/watch.sh needs $tool" >&2; exit 1; }
done

# shellcheck source=tests/tools/x_display.sh
. "$root/tests/tools/x_display.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    x_display_stop
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

x_display_start "$work"
export XDG_DATA_HOME="$work/data"
cd "$work"

# The window once it is there, focused for the keys.
focus_window() {
    local window=""
    for _ in $(seq 400); do
        window=$(xdotool search --onlyvisible --name '^VARSTAPUNTO' 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || { echo "the game's window did not appear" >&2; exit 1; }
    xdotool windowfocus "$window"
    xdotool mousemove --window "$window" 10 10
}

# Real, user and system seconds of the command "$@", as "REAL USER SYSTEM".
timed() {
    local TIMEFORMAT='%R %U %S'
    { time "$@" >/dev/null 2>&1; } 2>&1
}

play() {
    focus_window
    xdotool key x
    sleep 1
    pushes="$(printf 'kj%.0s' $(seq 30))"
    for _ in $(seq 10); do
        xdotool key k
        xdotool type --delay 20 "$pushes"
        sleep 2.5
        xdotool key space
        sleep 0.5
    done
    xdotool key q
    sleep 0.5
    xdotool key q
}

(play &)
played=$(timed "$binary" --record session.keys)
watched=$(timed "$binary" --watch session.keys)

report() {
    awk -v what="$1" -v t="$2" 'BEGIN {
        split(t, f, " ")
        printf "%-9s %6.1f s real, %6.3f s CPU (%.2f %% of one core)\n", what, f[1], f[2] + f[3],
               100 * (f[2] + f[3]) / f[1] }'
}
echo "Ten attempts in the window ($(grep -c ' key ' session.keys) keys recorded):"
report playing "$played"
report watching "$watched"
