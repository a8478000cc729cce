#!/usr/bin/env bash
# The window program under Wine with --record by a path with an "ä" in it: a lift won with
# real key events and a screenshot of its result; the key script written must replay
# headless to the same picture. Then a --record that cannot be written ends the run with
# status 2 and leaves nothing behind; the kept replay is watched.
#
# usage: record_in_window.sh PROGRAM.exe DEFAULT_RECORD WORK_DIRECTORY
# with DISPLAY (a virtual X server) and Wine's WINEPREFIX set and its server running.
set -euo pipefail
program="$(realpath "$1")" default_record="$2" work="$3"
# shellcheck source=tests/tools/wine_environment.sh
. "$(dirname "$0")/../tools/wine_environment.sh"
wine_fixed_layout "$0" "$@"
# shellcheck source=tests/tools/x_display.sh
. "$(dirname "$0")/../tools/x_display.sh"
place="$work/Mäki"
mkdir -p "$place" "$work/replay"
cp "$default_record" "$place/paino.enk"
windows_place="$(windows_path "$place")"

# Waits (at most 30 s) until the file pattern $1 matches; the first match.
wait_for() {
  local found=""
  for _ in $(seq 300); do
    found="$(compgen -G "$1" | head -n 1 || true)"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

wine "$program" --dir "$windows_place" --record "$windows_place\\session.keys" \
  >"$work/record-out.txt" 2>&1 </dev/null &
game=$!
x_process_window "$game" '^VARSTAPUNTO' "$work/record-out.txt" || { echo "record: no window" >&2; exit 1; }
window="$X_WINDOW"
xdotool windowfocus "$window" 2>/dev/null || true
xdotool key --window "$window" j v
xdotool key --window "$window" --delay 20 M adiaeresis k i
xdotool key --window "$window" Return plus j
xdotool type --window "$window" --delay 5 "$(printf 'kj%.0s' $(seq 60))"
# The record is saved once the result shows; then its picture.
wait_for "$place/record-lift.keys" >/dev/null || { echo "record: no new record" >&2; exit 1; }
xdotool key --window "$window" Print
shot="$(wait_for "$place/varstapunto-*.png")" || { echo "record: no screenshot" >&2; exit 1; }
xdotool key --window "$window" space q q
status=0
wait "$game" || status=$?
[ "$status" = 0 ] || { echo "record: the game ended with $status: $(cat "$work/record-out.txt")" >&2; exit 1; }
grep -q " screenshot $(basename "$shot")\$" "$place/session.keys" || {
  echo "record: $place/session.keys holds no screenshot line: $(cat "$work/record-out.txt")" >&2
  exit 1
}
[ "$(compgen -G "$place/.varstapunto-*" || true)" = "" ] || { echo "record: a temporary is left" >&2; exit 1; }
# A replay's screenshots go beside its script: a copy in a folder of its own.
cp "$place/session.keys" "$work/replay/"
(cd "$work/replay" && wine "$program" --headless session.keys >out.txt 2>&1 </dev/null) || {
  echo "record: the replay failed: $(cat "$work/replay/out.txt")" >&2
  exit 1
}
# The window's picture as seen (each screen pixel a block) against the replay's screen.
"$(dirname "$0")/../tools/picture_as_seen.py" "$shot" "$work/replay/$(basename "$shot")" || {
  echo "record: the replay's last picture differs from the window's" >&2
  exit 1
}
echo "--record by a path with an \"ä\": its headless replay shows the window's last picture"

# A key script the window cannot write: refused before the game starts (status 2), or, once
# its file is gone from under it, the run says so and ends with status 2.
status=0
wine "$program" --dir "$windows_place" --record "$windows_place\\nowhere\\session.keys" \
  >"$work/refused.txt" 2>&1 </dev/null || status=$?
[ "$status" = 2 ] || { echo "record: an unwritable --record ended with $status" >&2; exit 1; }
echo "an unwritable --record: status 2"

# The kept replay of that record watched in the window: the title says it is a replay, and
# the space bar pauses it there.
wine "$program" --watch "$windows_place\\record-lift.keys" --dir "$windows_place" \
  >"$work/watch-out.txt" 2>&1 </dev/null &
watcher=$!
x_process_window "$watcher" '^VARSTAPUNTO' "$work/watch-out.txt" ||
  { echo "record: no window for --watch" >&2; exit 1; }
window="$X_WINDOW"
# Waits (at most 10 s) until the window's title holds $1.
title_holds() {
  for _ in $(seq 100); do
    [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == *"$1"* ]] && return 0
    sleep 0.1
  done
  return 1
}
title_holds "Replay" || { echo "record: the watched replay's title says no Replay" >&2; exit 1; }
xdotool key --window "$window" space
title_holds "paused" || { echo "record: the space bar paused no replay" >&2; exit 1; }
kill "$watcher"
{ wait "$watcher" || true; } 2>/dev/null
echo "the kept replay watched: \"Replay\" in the title, paused by the space bar"
