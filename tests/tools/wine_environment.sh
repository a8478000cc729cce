# shellcheck shell=bash
# The environment every Wine run of the project's gets, sourced by tests/tools/run-wine (CTest's
# emulator for the windows preset), the windows suite and bench/windows.sh:
# - the project's own prefix under build/ (made at its first start), never ~/.wine;
# - no debug output, which also stops the note on a missing wine32 at every start;
# - no Mono or Gecko installer, and no menu builder, which writes desktop entries and empty
#   folders under ~/.config and ~/.local/share;
# - a UTF-8 locale whatever the caller's: Wine maps Windows file names to the system's by the
#   locale's character set, and in the C locale (LANG unset) a name with an "ä" has none.
wine_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$wine_root/build/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
unset wine_root

# The Windows name of a Unix path, as Wine's drive Z: (the whole file system) gives it. Worked
# out here rather than by winepath, a Wine program of its own whose start failed now and then
# on a loaded machine ("ShellExecuteEx failed: Internal error"), which left a test that
# handed its output on as a path failing for no fault of the game's.
windows_path() {
  local path
  path="$(realpath -m "$1")"
  printf 'Z:%s' "${path//\//\\}"
}
