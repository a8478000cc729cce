#!/usr/bin/env bash
# The lift's pace beside its floor, on the processors this script may use (run it under
# taskset, e.g. `taskset -c 8-13 bench/pace.sh`, so that the game, its X server, the busy
# loops and the floor share those and nothing else's work mixes in):
#   - steps a second in lifts, quiet and under twice as many busy loops as those processors;
#   - the floor: a ticker that sleeps to each PC tick (bench/ticker.c), in the same conditions;
#   - where the busy lifts' time went: ticks the game's clock was held back by, ticks missed
#     (fewer than two steps), and each hold-back of the clock by what came before it (a late
#     wake from a sleep to a tick, from a sleep to a picture, or a wait during the work), from
#     the game run on a clock that writes down every look (bench/pace_bench.cpp);
#   - how late the sleeps to a tick woke.
# Usage: bench/pace.sh  (BENCH_SECONDS: the ticker's seconds, 30 by default; BENCH_ATTEMPTS:
# lifts of each kind, 8 by default)
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    sed -n '2,13p' "$0" | cut -c3-
    exit 0
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in Xvfb xdotool cc; do
    command -v "$tool" >/dev/null || { echo "bench/pace.sh needs $tool" >&2; exit 1; }
done
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" -j"${BENCH_JOBS:-6}" --target varstapunto-pace-bench >/dev/null
bench_program="$root/build/release/bench/varstapunto-pace-bench"

# shellcheck source=tests/tools/x_display.sh
. "$root/tests/tools/x_display.sh"
work="$(mktemp -d)"
pids=()
busy=()
cleanup() {
    for pid in "${busy[@]}" "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    x_display_stop
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cores=$(nproc)
loops=$((cores * 2))
seconds="${BENCH_SECONDS:-30}"
attempts_each="${BENCH_ATTEMPTS:-8}"
load() { cut -d' ' -f1-3 /proc/loadavg; }
start_busy() {
    for _ in $(seq "$loops"); do
        (while :; do :; done) &
        busy+=($!)
    done
}
stop_busy() {
    kill "${busy[@]}" 2>/dev/null || true
    wait "${busy[@]}" 2>/dev/null || true
    busy=()
}

echo "The lift's pace on processors $(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status)" \
    "($cores), busy: $loops busy loops on them; load $(load)"
cc -O2 -o "$work/ticker" "$root/bench/ticker.c"
ticker_quiet=$("$work/ticker" "$seconds")

x_display_start "$work" 1280x1024x24
export XDG_DATA_HOME="$work/data"
cd "$work"
cp "$root/data/paino.enk" "$work/paino.enk"
VARSTAPUNTO_TRACE="$work/trace" "$bench_program" "$work/looks" >/dev/null 2>"$work/game.err" &
game=$!
pids+=("$game")
window=""
for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name '^VARSTAPUNTO' 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "the game's window did not appear: $(cat "$work/game.err")" >&2; exit 1; }
xdotool windowfocus "$window"
sleep 1
xdotool key space
sleep 0.5
# Down to 50 kg, where a lift without keys lasts 79 steps (about 2.2 s).
xdotool key --delay 5 --repeat 200 minus
sleep 1
attempts() {
    for _ in $(seq "$attempts_each"); do
        xdotool key j
        sleep 3.5
        xdotool key space
        sleep 0.5
    done
}
attempts
start_busy
ticker_busy=$("$work/ticker" "$seconds")
date +%s%N >"$work/busy.start"
attempts
stop_busy
xdotool key q
sleep 0.5
if kill -0 "$game" 2>/dev/null; then xdotool key q; fi
wait "$game" || true
[ -s "$work/looks" ] || { echo "the game wrote no looks: $(cat "$work/game.err")" >&2; exit 1; }

# The trace's times are of the realtime clock, the looks' of the steady clock: the busy lifts'
# span in the trace's own, each attempt from its second tick wait (the first after a tick) to
# its last.
awk -v busyStart="$(cat "$work/busy.start")" -v tq="$ticker_quiet" -v tb="$ticker_busy" \
    -v spans="$work/spans" '
    function closeAttempt(   rate, span, b) {
        if (waits < 10) return
        span = (lastWait - firstWait) / 1e9
        rate = steps / span
        b = firstWait >= busyStart
        n[b]++; sum[b] += rate; time[b] += span; ticks[b] += lastTick - firstTick
        stepsAll[b] += steps
        if (b) print firstWait, lastWait > spans
    }
    $1 == "tickwait" {
        if (!waits || $2 - lastWait > 3e8) { closeAttempt(); waits = 0; steps = 0 }
        else if (waits >= 2) steps += sinceWait
        if (waits == 1) { firstWait = $2; firstTick = $3 }
        waits++; lastWait = $2; lastTick = $3; sinceWait = 0
    }
    $1 == "present" && waits { sinceWait++ }
    $1 == "mode" && $3 == 2 { tooSlow++ }
    END {
        closeAttempt()
        tick = 65536 / 1193180
        for (b = 0; b <= 1; b++) {
            label = b ? "busy" : "quiet"
            floor = b ? tb : tq
            if (!n[b]) { printf "Lift pace, %s: no attempts\n", label; continue }
            printf "Lift pace, %s: %.3f steps/s over %d attempts; floor (ticker) %.3f; ratio %.3f\n",
                label, sum[b] / n[b], n[b], floor, sum[b] / n[b] / floor
            real = time[b] / tick
            printf "  %.0f ticks passed: the clock showed %d (held back by %.1f, %.2f %%), steps for %.1f (%.1f missed)\n",
                real, ticks[b], real - ticks[b], 100 * (real - ticks[b]) / real, stepsAll[b] / 2,
                ticks[b] - stepsAll[b] / 2
        }
        printf "Too-slow stops: %d\n", tooSlow
    }' "$work/trace"

: >"$work/wakes"
# The hold-backs and the late wakes within the busy lifts' spans (the looks are on the steady
# clock, the trace on the realtime clock).
awk '
    FNR == NR { from[++spans] = $1; to[spans] = $2; next }
    $1 == "clocks" { offset = $2 - $3; next }
    { t = ($1 == "sleep" ? $3 : $2) + offset; inside = 0
      for (i = 1; i <= spans; i++) if (t >= from[i] && t <= to[i]) inside = 1 }
    !inside { next }
    $1 == "held" {
        count[$4]++; total[$4] += $3; if ($5 > 0) skipped[$4]++
        if ($3 > biggest[$4]) biggest[$4] = $3
    }
    $1 == "sleep" && $4 == "TICK" {
        late = ($3 - $2) / 1e6; print late > wakes; nw++; if (late > 65536 / 1193.18) pastTick++
    }
    END {
        print "Busy lifts, the clock held back at a look after:"
        split("tick picture work", kinds, " ")
        for (i = 1; i <= 3; i++) {
            k = kinds[i]
            printf "  %-8s %5d times, %8.1f ms in all, longest %.1f ms, %d of them past a whole tick more\n",
                k, count[k], total[k] / 1e6, biggest[k] / 1e6, skipped[k]
        }
        printf "Busy lifts, sleeps to a tick: %d, %d of them woke past the next tick; woke late by\n", nw, pastTick
    }' wakes="$work/wakes" "$work/spans" "$work/looks"
sort -n "$work/wakes" | awk '{ late[NR] = $1 }
    END { if (NR) printf "  median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n",
              late[int((NR + 1) / 2)], late[int(NR * 0.99 + 0.5)], late[NR] }'
echo "Ended with load $(load)"
