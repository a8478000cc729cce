#!/usr/bin/env bash
# The window program under Wine killed in the middle of its saves, 50 times: a lift that sets
# a new record saves paino.enk and then record-lift.keys, and a kill lands at a different
# moment of one of the two saves each time. Every time, each file is whole (the old one or the
# new one) and the next start plays on the record that is there.
#
# usage: kills_during_saves.sh PROGRAM.exe DEFAULT_RECORD WORK_DIRECTORY
# with DISPLAY (a virtual X server) and Wine's WINEPREFIX set and its server running.
set -euo pipefail
program="$(realpath "$1")" default_record="$2" work="$3"
# shellcheck source=tests/tools/wine_environment.sh
. "$(dirname "$0")/../tools/wine_environment.sh"
wine_fixed_layout "$0" "$@"
# shellcheck source=tests/tools/x_display.sh
. "$(dirname "$0")/../tools/x_display.sh"
tools="$(cd "$(dirname "$0")/../tools" && pwd)"
old_lift=$'clock 12:00:00\n1 end\n'
printf '1 end\n' >"$work/quit.keys"
landed=0
for run in $(seq 50); do
  dir="$work/kill-$run"
  mkdir -p "$dir"
  cp "$default_record" "$dir/paino.enk"
  printf '%s' "$old_lift" >"$dir/record-lift.keys"
  wine "$program" --dir "$(windows_path "$dir")" >"$dir/out.txt" 2>&1 </dev/null &
  game=$!
  x_process_window "$game" '^VARSTAPUNTO' "$dir/out.txt" ||
    { echo "kills: run $run opened no window" >&2; exit 1; }
  window="$X_WINDOW"
  # The first save or the second, 75 microseconds further into a save each time.
  nth=$((run % 2 + 1))
  delay=$(((run - 1) * 75))
  "$tools/kill_at_save.py" "$dir" "$game" "$nth" "$delay" &
  killer=$!
  xdotool windowfocus "$window" 2>/dev/null || true
  # A new name, 10 kg over the record, pushed with "k" and "j" in turn.
  xdotool key --window "$window" j v
  xdotool key --window "$window" --delay 20 M adiaeresis k i
  xdotool key --window "$window" Return plus j
  xdotool type --window "$window" --delay 5 "$(printf 'kj%.0s' $(seq 60))"
  if { wait "$killer"; } 2>/dev/null; then landed=$((landed + 1)); fi
  kill -9 "$game" 2>/dev/null || true
  { wait "$game" || true; } 2>/dev/null  # the shell's own "Killed" too
  record="$(cat "$dir/paino.enk" 2>/dev/null || echo "(missing)")"
  case "$record" in
    "$(cat "$default_record")" | 110,\"M*ki\",*) ;;
    *) echo "kills: after run $run paino.enk is neither old nor new: $record" >&2; exit 1 ;;
  esac
  lift="$(cat "$dir/record-lift.keys" 2>/dev/null || echo "(missing)")"
  if [ "$lift"$'\n' != "$old_lift" ] && [[ "$lift" != "# A session"*" key k"*" end" ]]; then
    echo "kills: after run $run record-lift.keys is neither old nor new: $lift" >&2
    exit 1
  fi
  # The next start plays on that record: it prints its check number and ends well.
  check="$(cut -d, -f3 <"$dir/paino.enk" | tr -d '\r')"
  shown="$(cd "$dir" && wine "$program" --headless "$(windows_path "$work/quit.keys")" \
             --dir "$(windows_path "$dir")" </dev/null | tr -d '\r ')" || {
    echo "kills: the start after run $run failed: $shown" >&2
    exit 1
  }
  [ "$shown" = "$check" ] || {
    echo "kills: the start after run $run shows $shown, not the record's $check" >&2
    exit 1
  }
done
# A run whose kill came before any save (a lift not won, a save made some other way) checks
# nothing of a save: most of them must land in one, or the files above prove nothing.
if ((landed < 25)); then
  echo "kills: only $landed of 50 kills came after a save began" >&2
  exit 1
fi
echo "50 kills ($landed after a save began): paino.enk and record-lift.keys whole every time"
