#!/usr/bin/env bash
# The Windows build's figures under Wine, on a virtual X server:
#   - start time: from the command to the title screen in the window (its first start in a
#     Wine prefix that is already made);
#   - idle CPU of the game's Wine process on the title screen, no key pressed, over
#     BENCH_SECONDS (10 by default).
# Usage: bench/windows.sh  (builds the windows preset first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${BENCH_SECONDS:-10}"
cmake --preset windows -S "$root" >/dev/null
cmake --build "$root/build/windows" -j"${BENCH_JOBS:-$(nproc)}" --target varstapunto >/dev/null
# shellcheck source=tests/tools/wine_environment.sh
. "$root/tests/tools/wine_environment.sh"
# shellcheck source=tests/tools/x_display.sh
. "$root/tests/tools/x_display.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    x_display_stop
    rm -rf "$work"
}
trap cleanup EXIT
x_display_start "$work"
# Wine's server and services up, on this display, before the clock starts.
mkdir -p "$WINEPREFIX"  # the Wine server starts in it
wineserver -k 2>/dev/null || true
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
cp "$root/data/paino.enk" "$work/"

start=$(date +%s%N)
(cd "$work" && exec wine "$root/build/windows/src/varstapunto.exe" --dir "$work" \
    >"$work/out.txt" 2>"$work/err.txt") &
pids+=($!)
window=""
for _ in $(seq 400); do
    window="$(xdotool search --onlyvisible --name '^VARSTAPUNTO$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "bench/windows.sh: no window: $(cat "$work/err.txt")" >&2; exit 1; }
shown=$(date +%s%N)
echo "start to title: $(((shown - start) / 1000000)) ms"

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
xdotool key --window "$window" q
