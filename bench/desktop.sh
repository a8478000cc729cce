#!/usr/bin/env bash
# The desktop platform's figures, on a virtual X server with real key events:
#   - start: from the command to the first lit picture on the window, and the memory then,
#     beside a plain SDL2 window and a plain Xlib window started the same way
#     (bench/first_light.c, bench/plain_sdl_window.c, bench/plain_window.c);
#   - idle CPU on the title screen and on the play screen, no key pressed;
#   - steps per second during lift attempts, and how many steps each clock tick got, on an idle
#     machine and on one with every core busy;
#   - key latency: from sending a key (xdotool, its start included) on the idle play screen to
#     the poll that takes it;
#   - presentation latency: from the moment the platform sees a change of the screen memory to
#     the moment the picture is on the window; key to picture: from sending a key to the
#     picture it changed on the window;
#   - CPU per picture during lifts;
#   - on each screen that waits for a key, with each drawing path: wake-ups a second and CPU
#     over BENCH_SECONDS (30 by default), and the window's memory;
#   - a game controller (SDL's virtual joystick, bench/controller_bench.cpp): press to poll and
#     press to picture on the idle play screen beside the keyboard's, and the idle play screen's
#     wake-ups and CPU with a controller plugged in.
# Usage: bench/desktop.sh [BINARY]  (default: the release build, built first)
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
    command -v "$tool" >/dev/null || { echo "bench/desktop.sh needs $tool" >&2; exit 1; }
done

# shellcheck source=tests/tools/x_display.sh
. "$root/tests/tools/x_display.sh"
# shellcheck source=bench/start_turns.sh
. "$root/bench/start_turns.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    x_display_stop
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

x_display_start "$work" 1920x1080x24
# The window's record (seeded with the default one) in a data directory of the run's own.
export XDG_DATA_HOME="$work/data"
cd "$work"

game=""
renderer=()  # the window's drawing: --renderer software or accelerated, or the machine's choice
# Starts the game (with a trace when $1 names a file) and waits for its window.
start_game() {
    if [ -n "${1:-}" ]; then
        VARSTAPUNTO_TRACE="$1" bash -c 'date +%s%N >"$0.launch"; exec "$@"' "$1" "$binary" \
            "${renderer[@]}" >/dev/null 2>&1 &
    else
        "$binary" "${renderer[@]}" >/dev/null 2>&1 &
    fi
    game=$!
    pids+=("$game")
    local window=""
    for _ in $(seq 400); do
        window=$(xdotool search --onlyvisible --name '^VARSTAPUNTO( [(]F1: help[)])?$' 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || { echo "the game's window did not appear" >&2; exit 1; }
    xdotool windowfocus "$window"
    xdotool mousemove --window "$window" 10 10
}
# Waits until the trace shows the game waiting for keys on a picture it has shown.
wait_for_title() {
    for _ in $(seq 400); do
        grep -q '^wait ' "$1" 2>/dev/null && return
        sleep 0.05
    done
}
end_game() {
    xdotool key q
    sleep 0.5
    if kill -0 "$game" 2>/dev/null; then xdotool key q; fi
    wait "$game" || true
}
# CPU time of the game's threads so far, in nanoseconds (the scheduler's own count, finer than
# the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$game"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d", sum}'; }
# CPU use of the game over $1 seconds, in percent of one core.
cpu_percent() {
    local before after
    before=$(cpu_ns)
    sleep "$1"
    after=$(cpu_ns)
    awk -v t=$((after - before)) -v s="$1" 'BEGIN {printf "%.3f", 100 * t / 1e9 / s}'
}

echo "VARSTAPUNTO on the desktop: $(nproc) cores, display $DISPLAY (Xvfb 1920x1080)"
echo

# --- Start: to the first lit picture, and the memory then, beside two plain windows ---
# Each program is started by bench/first_light.c, which sees its window's pictures with the X
# Damage extension: the same clock for all. Beside the game, a plain SDL2 window (what SDL2
# costs before any work of the game's) and a plain Xlib window (the least a lit window takes),
# both of the game's starting size on this screen; the runs take turns.
size=(1280 960)  # the game's starting size on a 1920x1080 screen (platform/screen_fit.cpp)
read -r -a sdl_flags < <(pkg-config --cflags --libs sdl2 2>/dev/null || true)
if cc -O2 -o "$work/first_light" "$root/bench/first_light.c" -lXdamage -lX11 2>"$work/cc.err" &&
    cc -O2 -o "$work/plain_window" "$root/bench/plain_window.c" -lX11 2>>"$work/cc.err" &&
    cc -O2 -o "$work/plain_sdl_window" "$root/bench/plain_sdl_window.c" "${sdl_flags[@]}" \
        2>>"$work/cc.err"; then
    runs=7
    declare -A times=() memories=()
    starters=(game sdl xlib)
    # Run as root, the game is also started as a user (nobody, through setpriv: one more
    # program started): libX11 keeps no Compose cache for root. Its first start, which makes
    # the cache, is left out.
    as_user=()
    if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
        user_home="$work/user"
        mkdir "$user_home"
        chown nobody "$user_home"
        chmod 711 "$work"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups "$binary")
    fi
    # first_light WHO SETTLE_MS COMMAND...: bench/first_light.c, for the user in its own home.
    first_light() {
        if [ "$1" = user ]; then
            shift
            HOME="$user_home" XDG_DATA_HOME="$user_home/data" XDG_CACHE_HOME='' \
                "$work/first_light" "$@"
        else
            shift
            "$work/first_light" "$@"
        fi
    }
    if [ ${#as_user[@]} -gt 0 ] && first_light user 0 "${as_user[@]}" >/dev/null 2>&1; then
        starters=(game user sdl xlib)
    fi
    # shellcheck disable=SC2317  # called by start_turns
    start_once() {
        local command
        case "$1" in
            game) command=("$binary") ;;
            user) command=("${as_user[@]}") ;;
            sdl) command=("$work/plain_sdl_window" "${size[@]}") ;;
            xlib) command=("$work/plain_window" "${size[@]}") ;;
        esac
        # The memory a second after the first lit picture, as the window stands.
        first_light "$1" 1000 "${command[@]}" 2>/dev/null ||
            echo "no lit picture from ${command[0]}" >&2
    }
    start_turns "$runs" "${starters[@]}"
    echo "Start to the first lit picture on the window (X Damage), median of $runs runs taking turns,"
    echo "and the memory (VmRSS) a second later:"
    for who in "${starters[@]}"; do
        case "$who" in
            game) label="the game" ;;
            user) label="the game as nobody" ;;
            sdl) label="plain SDL2 window" ;;
            xlib) label="plain Xlib window" ;;
        esac
        start_line "$label" 19 "$who"
    done
    awk -v g="$(middle <<<"${times[game]}")" -v s="$(middle <<<"${times[sdl]}")" \
        -v x="$(middle <<<"${times[xlib]}")" -v gm="$(middle <<<"${memories[game]}")" \
        -v sm="$(middle <<<"${memories[sdl]}")" -v xm="$(middle <<<"${memories[xlib]}")" \
        -v u="$(middle <<<"${times[user]:-}")" '
        BEGIN {
            printf "  the game: %.2fx the Xlib window'"'"'s time (goal 2x), %.2fx its memory (goal 2.5x);\n", g / x, gm / xm
            printf "            %.2fx the SDL2 window'"'"'s time, %.2fx its memory\n", g / s, gm / sm
            if (u != "")
                printf "  the game as nobody: %.2fx the Xlib window'"'"'s time, %.2fx the SDL2 window'"'"'s\n", u / x, u / s
        }'
else
    echo "Start to the first lit picture: not measured (needs cc, libx11-dev, libxdamage-dev," \
        "libsdl2-dev: $(tail -1 "$work/cc.err"))"
fi

# --- Idle: wake-ups and CPU on each screen that waits for a key, on both drawing paths ---
seconds="${BENCH_SECONDS:-30}"
# Voluntary context switches of all the game's threads so far: each one a wake-up.
wakeups() { cat /proc/"$game"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {sum += $2} END {printf "%d", sum}'; }
idle() {
    local before_w before_c after_w after_c
    sleep 2
    before_w=$(wakeups); before_c=$(cpu_ns)
    sleep "$seconds"
    after_w=$(wakeups); after_c=$(cpu_ns)
    awk -v w=$((after_w - before_w)) -v c=$((after_c - before_c)) -v s="$seconds" -v what="$1" \
        'BEGIN {printf "  %-11s %6.2f wake-ups/s  %.4f%% of one core\n", what, w / s, 100 * c / 1e9 / s}'
}
memory() { awk '/^VmRSS/ {rss = $2} /^Threads/ {t = $2} END {printf "%.1f MB, %d threads", rss / 1024, t}' /proc/"$game"/status; }
for how in software accelerated; do
    renderer=(--renderer "$how")
    echo "Idle over ${seconds} s, --renderer $how (targets: no wake-ups without an event, <= 0.005%):"
    start_game ""
    sleep 1
    echo "  memory on the title: $(memory)"
    idle title
    xdotool key space
    idle play
    xdotool key v
    idle "name entry"
    xdotool key Return j
    sleep 4  # the lift, lost without keys
    idle result
    xdotool key space
    end_game
done
renderer=()

# --- Attempts: steps per second, steps per tick, presentation latency ---
trace="$work/attempts.trace"
start_game "$trace"
wait_for_title "$trace"
xdotool key space
sleep 0.5
# Keys on the idle play screen, each after more than a second without one; each changes the
# weight on the screen, so each brings one picture.
date +%s%N >"$work/pictures.start"
cpu_before=$(cpu_ns)
for _ in $(seq 20); do
    sleep 1.3
    date +%s%N >>"$work/keys.sent"
    xdotool key plus
done
sleep 0.5
cpu_after=$(cpu_ns)
date +%s%N >"$work/pictures.end"
# Down to 50 kg, where a lift without keys lasts 79 steps (about 2.2 s).
xdotool key --delay 5 --repeat 200 minus
sleep 1
attempts() {
    for _ in $(seq "$1"); do
        xdotool key j
        sleep 3.5
        xdotool key space
        sleep 0.5
    done
}
attempts 10
date +%s%N >"$work/busy.start"
busy=()
for _ in $(seq $(($(nproc) * 2))); do
    (while :; do :; done) &
    busy+=($!)
    pids+=($!)
done
attempts 5
kill "${busy[@]}" 2>/dev/null || true
end_game

awk -v busyStart="$(cat "$work/busy.start")" -v latencies="$work/latencies" \
    -v busyLatencies="$work/busy.latencies" '
    function report(label, n, sum, sumsq, lo, hi, mean) {
        if (n == 0) { printf "%s: no attempts\n", label; return }
        mean = sum / n
        printf "%s: %.3f steps/s mean over %d attempts (min %.3f, max %.3f, sd %.4f)\n",
               label, mean, n, lo, hi, sqrt(sumsq / n - mean * mean)
    }
    # Steps counted from the second tick wait of an attempt, the first that follows a tick.
    function closeAttempt(   rate) {
        if (waits < 10) return
        rate = steps / ((lastWait - firstWait) / 1e9)
        if (firstWait < busyStart) { n1++; s1 += rate; q1 += rate * rate; lo1 = (n1 == 1 || rate < lo1) ? rate : lo1; hi1 = rate > hi1 ? rate : hi1 }
        else { n2++; s2 += rate; q2 += rate * rate; lo2 = (n2 == 1 || rate < lo2) ? rate : lo2; hi2 = rate > hi2 ? rate : hi2 }
    }
    $1 == "tickwait" {
        if (!waits || $2 - lastWait > 3e8) { closeAttempt(); waits = 0; steps = 0 }
        else { perTick[sinceWait]++; if (waits >= 2) steps += sinceWait }
        if (waits == 1) firstWait = $2
        waits++; lastWait = $2; sinceWait = 0
    }
    $1 == "present" && waits { sinceWait++ }
    $1 == "mode" && $3 == 2 { tooSlow++ }
    $1 == "change" { seen = $2 }
    $1 == "shown" && seen { print ($2 - seen) / 1e6 > (seen < busyStart ? latencies : busyLatencies); seen = 0 }
    END {
        closeAttempt()
        report("Steps per second, idle machine", n1, s1, q1, lo1, hi1)
        report("Steps per second, every core busy", n2, s2, q2, lo2, hi2)
        printf "  (two steps per tick is 36.41 steps/s); steps between tick waits:"
        for (k in perTick) printf " %d steps x %d", k, perTick[k]
        printf "; too-slow stops: %d\n", tooSlow
    }' "$trace"
awk 'FNR == NR { sent[++n] = $1; next }
    $1 == "key" && $3 == 43 && k < n { if ($2 >= sent[k + 1]) { print ($2 - sent[k + 1]) / 1e6; k++ } }
    ' "$work/keys.sent" "$trace" | sort -n | awk '
    { latency[NR] = $1 }
    END {
        printf "Key latency, idle play screen: %d keys, median %.2f ms, max %.2f ms (xdotool start included)\n",
               NR, latency[int((NR + 1) / 2)], latency[NR]
    }'
latency() {
    sort -n "$2" | awk -v label="$1" '
        { latency[NR] = $1; if ($1 > 1000 / 60) over++ }
        END {
            printf "Presentation latency, %s: %d pictures, median %.2f ms, 99th percentile %.2f ms, max %.2f ms; %d over one 60 Hz refresh\n",
                   label, NR, latency[int((NR + 1) / 2)], latency[int(NR * 0.99 + 0.5)], latency[NR], over + 0
        }'
}
echo "  (presentation latency: from the platform seeing a change of the screen memory to the"
echo "   picture on the window, first picture included)"
latency "idle machine" "$work/latencies"
latency "every core busy" "$work/busy.latencies"
# Key to picture: from sending "+" on the idle play screen to the first picture shown after
# the poll that took it.
awk 'FNR == NR { sent[++n] = $1; next }
    $1 == "key" && $3 == 43 && k < n && $2 >= sent[k + 1] { waiting = sent[++k] }
    $1 == "shown" && waiting { print ($2 - waiting) / 1e6; waiting = 0 }
    ' "$work/keys.sent" "$trace" | sort -n | awk '
    { latency[NR] = $1 }
    END {
        printf "Key to picture, idle play screen: %d keys, median %.2f ms, 99th percentile %.2f ms (xdotool start included; target one refresh, 16.7 ms)\n",
               NR, latency[int((NR + 1) / 2)], latency[int(NR * 0.99 + 0.5)]
    }'
# CPU per picture: the game's processor time while it took the twenty keys on the play screen
# (the key, the pass that draws it, the picture) over the pictures it showed meanwhile. Outside
# a Finnish locale the strip's needed rate is sought after each key, a lift a picture: those
# pictures and the search's lifts are in it, so the time a key is beside it.
awk -v from="$(cat "$work/pictures.start")" -v to="$(cat "$work/pictures.end")" \
    -v cpu=$((cpu_after - cpu_before)) -v keys="$(wc -l <"$work/keys.sent")" '
    $1 == "shown" && $2 >= from && $2 <= to { pictures++ }
    END { printf "CPU per picture, a key on the play screen: %.3f ms over %d pictures (target <= 1 ms); %.3f ms a key over %d keys\n", cpu / 1e6 / pictures, pictures, cpu / 1e6 / keys, keys }
    ' "$trace"

# --- A game controller: press to poll and to picture, beside the keyboard's; idle cost ---
# The controller is SDL's virtual joystick in the program itself (bench/controller_bench.cpp),
# pressed from a thread of its own: no xdotool to start, and no window focus needed.
cmake --preset release -S "$root" >/dev/null
if cmake --build "$root/build/release" -j"${BENCH_JOBS:-$(nproc)}" --target varstapunto-controller-bench \
        >/dev/null 2>&1; then
    cp "$root/data/paino.enk" "$work/paino.enk"
    echo "A game controller (virtual, in the program), the play screen idle between presses:"
    SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 VARSTAPUNTO_TRACE="$work/pad.trace" \
        "$root/build/release/bench/varstapunto-controller-bench" "$work/pad.sent" 20 "$seconds" \
        2>"$work/pad.log" || { cat "$work/pad.log" >&2; exit 1; }
    awk 'FNR == NR { sent[++n] = $1; next }
        $1 == "key" && $3 == 43 && k < n && $2 >= sent[k + 1] { taken = $2 - sent[++k]; waiting = sent[k]; print "poll", taken / 1e6 }
        $1 == "shown" && waiting { print "picture", ($2 - waiting) / 1e6; waiting = 0 }
        ' "$work/pad.sent" "$work/pad.trace" | sort -k1,1 -k2n | awk '
        { latency[$1, ++count[$1]] = $2 }
        END {
            n = count["poll"]; m = count["picture"]
            printf "  D-pad press to the poll that takes it: %d presses, median %.2f ms, max %.2f ms\n",
                   n, latency["poll", int((n + 1) / 2)], latency["poll", n]
            printf "  D-pad press to picture: %d presses, median %.2f ms, 99th percentile %.2f ms (the keyboard above: with xdotool\x27s start)\n",
                   m, latency["picture", int((m + 1) / 2)], latency["picture", int(m * 0.99 + 0.5)]
        }'
else
    echo "A game controller: not measured (the bench program did not build)"
fi
