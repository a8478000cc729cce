#!/usr/bin/env bash
# The Windows build's figures under Wine, on a virtual X server:
#   - start: from the command to the first lit picture on the window, and the memory (VmRSS) of
#     its process a second later, beside a plain Win32 window (bench/plain_win32_window.c,
#     built with MinGW-w64) started the same way (bench/first_light.c, X Damage), in a Wine
#     prefix that is already made, with its server up; the runs take turns;
#   - idle CPU of the game's Wine process on the title screen, no key pressed, over
#     BENCH_SECONDS (10 by default).
# Usage: bench/windows.sh  (builds the windows preset first; needs libxdamage-dev)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${BENCH_SECONDS:-10}"
# shellcheck source=tests/tools/wine_environment.sh
. "$root/tests/tools/wine_environment.sh"
wine_fixed_layout "$root/bench/windows.sh" "$@"
cmake --preset windows -S "$root" >/dev/null
cmake --build "$root/build/windows" -j"${BENCH_JOBS:-$(nproc)}" --target varstapunto >/dev/null
# shellcheck source=tests/tools/x_display.sh
. "$root/tests/tools/x_display.sh"
# shellcheck source=bench/start_turns.sh
. "$root/bench/start_turns.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    x_display_stop
    rm -rf "$work"
}
trap cleanup EXIT
x_display_start "$work" 1920x1080x24
# Wine's server and services up, on this display, before the clock starts.
mkdir -p "$WINEPREFIX"  # the Wine server starts in it
wineserver -k 2>/dev/null || true
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
cp "$root/data/paino.enk" "$work/"

cc -O2 -o "$work/first_light" "$root/bench/first_light.c" -lXdamage -lX11
x86_64-w64-mingw32-gcc -O2 -o "$work/plain_win32_window.exe" "$root/bench/plain_win32_window.c" \
    -lgdi32
size=(1280 960)  # the game's starting size on a 1920x1080 screen (platform/screen_fit.cpp)
runs=5
declare -A times=() memories=()
# shellcheck disable=SC2317  # called by start_turns
start_once() {
    local command
    case "$1" in
        game) command=(wine "$root/build/windows/src/varstapunto.exe" --dir "$work") ;;
        plain) command=(wine "$work/plain_win32_window.exe" "${size[@]}") ;;
    esac
    (cd "$work" && "$work/first_light" 1000 "${command[@]}" 2>>"$work/err.txt") ||
        echo "bench/windows.sh: no lit picture from ${command[1]}: $(tail -3 "$work/err.txt")" >&2
}
start_turns "$runs" game plain
echo "Start to the first lit picture on the window (X Damage), median of $runs runs taking turns,"
echo "and the memory (VmRSS) of the program's process a second later:"
for who in game plain; do
    label="the game"
    [ "$who" = game ] || label="plain Win32 window"
    start_line "$label" 18 "$who"
done
awk -v g="$(middle <<<"${times[game]}")" -v p="$(middle <<<"${times[plain]}")" \
    -v gm="$(middle <<<"${memories[game]}")" -v pm="$(middle <<<"${memories[plain]}")" \
    'BEGIN { printf "  the game: %.2fx the Win32 window'"'"'s time, %.2fx its memory\n", g / p, gm / pm }'

# The idle title: the game started once more, its window found by name.
(cd "$work" && exec wine "$root/build/windows/src/varstapunto.exe" --dir "$work" \
    >"$work/out.txt" 2>"$work/err.txt") &
pids+=($!)
window=""
for _ in $(seq 400); do
    window="$(xdotool search --onlyvisible --name '^VARSTAPUNTO( [(]F1: help[)])?$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "bench/windows.sh: no window: $(cat "$work/err.txt")" >&2; exit 1; }

# The game's own process: the one Wine runs the .exe in.
sleep 2
game="$(pgrep -n -f 'varstapunto\.exe' || true)"
[ -n "$game" ] || { echo "bench/windows.sh: no game process" >&2; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle CPU on the title: $(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.2f %%", 100 * t / hz / s }') over $seconds s"
xdotool key --window "$window" q 2>/dev/null
