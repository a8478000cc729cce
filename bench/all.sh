#!/usr/bin/env bash
# Every benchmark in one run, each figure beside its floor, with the date and the load: what
# bench/README.md shows comes from here. Floors: a plain Xlib window and a plain SDL2 window
# (in bench/desktop.sh), a plain Win32 window under Wine (in bench/windows.sh), a static
# canvas page (in bench/web.sh), and a ticker that sleeps to each PC tick (bench/ticker.c),
# quiet and under twice as many busy loops as cores. A benchmark whose tools are missing says
# so and the others go on.
# Usage: bench/all.sh [BINARY]  (BENCH_SECONDS as bench/desktop.sh takes it; BENCH_JOBS for
# every build, 6 by default; BENCH_SKIP: names of benchmarks left out, e.g. "web windows")
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    sed -n '2,9p' "$0" | cut -c3-
    exit 0
fi
export BENCH_JOBS="${BENCH_JOBS:-6}"
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-}"
if [ -z "$binary" ]; then
    cmake --preset release -S "$root" >/dev/null
    cmake --build "$root/build/release" -j"$BENCH_JOBS" --target varstapunto >/dev/null
    binary="$root/build/release/src/varstapunto"
fi
work="$(mktemp -d)"
busy=()
cleanup() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "# Benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(load)"
echo

# Runs one benchmark, its output kept for the summary; a failure is reported, not hidden.
run() {
    local name="$1"
    shift
    if [[ " ${BENCH_SKIP:-} " == *" $name "* ]]; then
        echo "## $name: left out of this run (BENCH_SKIP)"
        echo
        return
    fi
    echo "## $name (load $(load) at its start)"
    echo
    echo '```'
    if "$@" >"$work/$name.out" 2>"$work/$name.err"; then
        cat "$work/$name.out"
    else
        cat "$work/$name.out"
        echo "FAILED ($?): $(tail -3 "$work/$name.err" | tr '\n' ' ')"
    fi
    echo '```'
    echo
}

# --- The ticker's floor ---
cc -O2 -o "$work/ticker" "$root/bench/ticker.c"
seconds="${BENCH_SECONDS:-30}"
ticker_quiet=$("$work/ticker" "$seconds")
for _ in $(seq $(($(nproc) * 2))); do
    (while :; do :; done) &
    busy+=($!)
done
ticker_busy=$("$work/ticker" "$seconds")
kill "${busy[@]}" 2>/dev/null || true
wait "${busy[@]}" 2>/dev/null || true
busy=()

run desktop "$root/bench/desktop.sh" "$binary"
run pace "$root/bench/pace.sh"
if command -v wine >/dev/null && command -v x86_64-w64-mingw32-gcc >/dev/null; then
    run windows "$root/bench/windows.sh"
else
    echo "## windows: not measured (no Wine or MinGW-w64)"
    echo
fi
run session "$root/bench/session.sh"
run watch "$root/bench/watch.sh" "$binary"
if command -v emcc >/dev/null; then
    run web "$root/bench/web.sh"
else
    echo "## web: not measured (no emcc)"
    echo
fi
run records "$root/bench/records.sh"
run guide "$root/bench/guide.sh"

# --- The summary: each figure, its floor, the ratio ---
field() { grep -m1 "$1" "$work/desktop.out" 2>/dev/null | sed -E "s/$2/\\1/" || true; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.3f", a / b }'; }
start=$(field '^  the game  ' '^  the game +([0-9.]+) ms.*')
start_user=$(field '^  the game as nobody ' '^  the game as nobody +([0-9.]+) ms.*')
start_sdl=$(field '^  plain SDL2 window ' '^  plain SDL2 window +([0-9.]+) ms.*')
plain=$(field '^  plain Xlib window ' '^  plain Xlib window +([0-9.]+) ms.*')
memory=$(field '^  the game  ' '.* ms +([0-9.]+) MB.*')
memory_sdl=$(field '^  plain SDL2 window ' '.* ms +([0-9.]+) MB.*')
memory_plain=$(field '^  plain Xlib window ' '.* ms +([0-9.]+) MB.*')
windows_field() { grep -m1 "$1" "$work/windows.out" 2>/dev/null | sed -E "s/$2/\\1/" || true; }
win_start=$(windows_field '^  the game  ' '^  the game +([0-9.]+) ms.*')
win_plain=$(windows_field '^  plain Win32 window ' '^  plain Win32 window +([0-9.]+) ms.*')
win_memory=$(windows_field '^  the game  ' '.* ms +([0-9.]+) MB.*')
win_memory_plain=$(windows_field '^  plain Win32 window ' '.* ms +([0-9.]+) MB.*')
pace_quiet=$(field '^Steps per second, idle' '.*: ([0-9.]+) steps.*')
pace_busy=$(field '^Steps per second, every core' '.*: ([0-9.]+) steps.*')
stops=$(field 'too-slow stops' '.*too-slow stops: ([0-9]+).*')
# Key to picture beside key to the poll that takes it: the same xdotool start and X delivery,
# without the game's pass and picture.
key_picture=$(field '^Key to picture, idle' '.*median ([0-9.]+) ms.*')
key_poll=$(field '^Key latency, idle' '.*median ([0-9.]+) ms.*')
# The most wake-ups a second on a screen that waits for a key, no controller plugged in.
wakes=$(awk '/^  (title|play|name entry|result) +[0-9.]+ wake-ups\/s/ {
        for (i = 1; i <= NF; i++) if ($i == "wake-ups/s") w = $(i - 1) + 0
        if (w > max) max = w; seen = 1 }
    END { if (seen) printf "%.2f", max }' "$work/desktop.out" 2>/dev/null || true)
echo "## Summary"
echo
echo "| Measure | Now | Floor | Ratio |"
echo "|---|---|---|---|"
echo "| idle window, wake-ups a second, most on any screen (controllers on) | ${wakes:--} | 0 | - |"
echo "| start to the first lit picture (X Damage, median of 7) | ${start:--} ms | ${plain:--} ms (plain Xlib window) | $(ratio "$start" "$plain") |"
echo "| the same | ${start:--} ms | ${start_sdl:--} ms (plain SDL2 window) | $(ratio "$start" "$start_sdl") |"
if [ -n "$start_user" ]; then
    echo "| the same, the game as a user (nobody; its Compose table cached) | $start_user ms | ${plain:--} ms (plain Xlib window) | $(ratio "$start_user" "$plain") |"
fi
echo "| memory a second after (VmRSS) | ${memory:--} MB | ${memory_plain:--} MB (plain Xlib window) | $(ratio "$memory" "$memory_plain") |"
echo "| the same | ${memory:--} MB | ${memory_sdl:--} MB (plain SDL2 window) | $(ratio "$memory" "$memory_sdl") |"
echo "| Windows build under Wine, start to the first lit picture | ${win_start:--} ms | ${win_plain:--} ms (plain Win32 window) | $(ratio "$win_start" "$win_plain") |"
echo "| the same, memory a second after (VmRSS) | ${win_memory:--} MB | ${win_memory_plain:--} MB (plain Win32 window) | $(ratio "$win_memory" "$win_memory_plain") |"
echo "| key to changed picture, idle play screen (xdotool, median) | ${key_picture:--} ms | ${key_poll:--} ms (key to the poll that takes it) | $(ratio "$key_picture" "$key_poll") |"
echo "| lift pace, quiet | ${pace_quiet:--} steps/s | $ticker_quiet (ticker) | $(ratio "$pace_quiet" "$ticker_quiet") |"
echo "| lift pace, $(($(nproc) * 2)) busy loops | ${pace_busy:--} steps/s, ${stops:--} too-slow stops | $ticker_busy (ticker) | $(ratio "$pace_busy" "$ticker_busy") |"
# The same from bench/pace.sh, its floor beside it in the same conditions.
if [ -s "$work/pace.out" ]; then
    busy_loops=$(sed -nE 's/.*busy: ([0-9]+) busy loops.*/\1/p' "$work/pace.out")
    pace_stops=$(sed -nE 's/^Too-slow stops: ([0-9]+)/\1/p' "$work/pace.out")
    sed -nE "s/^Lift pace, (quiet|busy): ([0-9.]+) steps\/s.*floor \(ticker\) ([0-9.]+); ratio ([0-9.]+)/\1 \2 \3 \4/p" \
        "$work/pace.out" | while read -r what now floor ratio; do
        if [ "$what" = busy ]; then
            echo "| lift pace (bench/pace.sh), $busy_loops busy loops | $now steps/s, ${pace_stops:--} too-slow stops | $floor (ticker) | $ratio |"
        else
            echo "| lift pace (bench/pace.sh), quiet | $now steps/s | $floor (ticker) | $ratio |"
        fi
    done
fi
if [ -s "$work/web.out" ]; then
    sed -nE 's/^first picture, ([a-z]+ visit): median ([0-9]+ ms), floor \(canvas page\) ([0-9]+ ms), ([0-9.]+)x.*/| page, first picture, \1 | \2 | \3 (canvas page) | \4 |/p' \
        "$work/web.out"
    sed -nE 's/^loading at 4x CPU slowdown, median of 5: first picture at [0-9]+ ms, longest task ([0-9]+ ms), ([0-9]+) tasks over 50 ms.*/| page at 4x CPU slowdown, tasks over 50 ms while loading (median of 5) | \2 (longest \1) | 0 | - |/p' \
        "$work/web.out"
    awk '
        /^idle floor/ { canvas = $(NF - 1) }
        /^idle (title|play) screen/ { what = $0; sub(/:.*/, "", what)
            for (i = 1; i <= NF; i++) if ($i == "%") busy = $(i - 1)
            printf "| page, %s, main thread busy | %s %% | %s %% (canvas page) | %.3f |\n", what, busy, canvas, (canvas > 0 ? busy / canvas : 0) }
        ' "$work/web.out"
fi
echo
echo "Ended $(date -u '+%H:%M UTC'), load $(load)."
