# shellcheck shell=bash
# The virtual X server of a suite or a benchmark, and waits on what its windows show. Sourced:
#   . tests/tools/x_display.sh
# Every wait is for a thing to happen, polled, with a limit; none is a fixed sleep. A WINDOW of
# "" is the one that has the focus (keys then come as from the keyboard, not sent to a window).

# x_display_start WORK [SCREEN]: Xvfb on a display it picks itself, with SCREEN (default
# 1280x1024x24), in WORK (a scratch directory of the caller's). Once it answers a client,
# DISPLAY names it and X_DISPLAY_PID is its process; x_display_stop ends it. It never resets:
# by default a server starts over when its last client leaves, and turns away one that comes
# meanwhile.
x_display_start() {
  local work="$1" screen="${2:-1280x1024x24}"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/x-display" \
    2>"$work/x-display.err" &
  X_DISPLAY_PID=$!
  local _
  for _ in $(seq 600); do
    [ "$(wc -l <"$work/x-display")" -ge 1 ] && break
    kill -0 "$X_DISPLAY_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ "$(wc -l <"$work/x-display")" -ge 1 ] || {
    echo "Xvfb did not start: $(cat "$work/x-display.err")" >&2
    return 1
  }
  DISPLAY=":$(head -n 1 "$work/x-display")"
  export DISPLAY
  for _ in $(seq 600); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$X_DISPLAY_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY does not answer: $(cat "$work/x-display.err")" >&2
  return 1
}

# x_display_stop: ends the server of x_display_start, if it runs.
x_display_stop() {
  if [ -n "${X_DISPLAY_PID:-}" ]; then
    kill "$X_DISPLAY_PID" 2>/dev/null || true
    wait "$X_DISPLAY_PID" 2>/dev/null || true
    X_DISPLAY_PID=""
  fi
}

# x_window NAME PID: the id of the first visible window whose name matches the regular
# expression NAME, once it shows; fails when process PID ends first or none shows in a minute.
x_window() {
  local name="$1" pid="$2" window="" _
  for _ in $(seq 1200); do
    window="$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# x_process_window PID NAME OUTPUT: waits until process PID, a child of this shell, shows a
# visible window whose name matches the regular expression NAME; X_WINDOW is then its id. When
# the process ends first, says so at once with its exit status and OUTPUT (the file its output
# goes to), and fails; so too, only as a last resort, when no window shows in five minutes.
# It sets X_WINDOW rather than printing it so that it can wait for the process.
x_process_window() {
  local pid="$1" name="$2" output="$3" status=0 _
  X_WINDOW=""
  for _ in $(seq 6000); do
    X_WINDOW="$(xdotool search --onlyvisible --pid "$pid" --name "$name" 2>/dev/null | head -n 1 || true)"
    [ -n "$X_WINDOW" ] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || status=$?
      echo "the program ended with status $status before it showed a window: $(cat "$output")" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "no window in five minutes: $(cat "$output")" >&2
  return 1
}

# x_still_screenshot WINDOW DIRECTORY: takes screenshots of the game in WINDOW (PrintScreen,
# written to DIRECTORY) until three in a row show the same picture: the game stands still, on
# that picture. Prints the last screenshot's path; fails when the picture does not stand still
# in a minute or a screenshot does not come.
x_still_screenshot() {
  local window="$1" directory="$2" last="" shot still=0 _
  for _ in $(seq 120); do
    shot="$(x_new_screenshot "$window" "$directory")" || return 1
    if [ -n "$last" ] && cmp -s "$last" "$shot"; then
      still=$((still + 1))
    else
      still=0
    fi
    [ -z "$last" ] || rm -f "$last"
    last="$shot"
    [ "$still" -lt 2 ] || { echo "$shot"; return 0; }
    sleep 0.25
  done
  return 1
}

# x_new_screenshot WINDOW DIRECTORY: presses PrintScreen in WINDOW until the game has written a
# new screenshot (varstapunto-*.png) to DIRECTORY; prints its path.
x_new_screenshot() {
  local window="$1" directory="$2" before now name _
  before="$(ls "$directory" 2>/dev/null || true)"
  for _ in $(seq 10); do
    xdotool key ${window:+--window "$window"} Print
    for _ in $(seq 100); do
      now="$(ls "$directory" 2>/dev/null || true)"
      name="$(comm -13 <(echo "$before") <(echo "$now") | grep '^varstapunto-.*\.png$' | tail -n 1 || true)"
      # A screenshot appears under its name only once it is written whole.
      [ -n "$name" ] && { echo "$directory/$name"; return 0; }
      sleep 0.05
    done
  done
  return 1
}

# x_screenshot_showing WINDOW DIRECTORY GOLDEN: takes screenshots of the game in WINDOW until
# one shows the golden picture GOLDEN as seen (tests/tools/picture_as_seen.py); fails when
# twenty in a row do not.
x_screenshot_showing() {
  local window="$1" directory="$2" golden="$3" shot _
  for _ in $(seq 20); do
    shot="$(x_new_screenshot "$window" "$directory")" || return 1
    "$(dirname "${BASH_SOURCE[0]}")/picture_as_seen.py" "$shot" "$golden" >/dev/null && return 0
    sleep 0.25
  done
  return 1
}
