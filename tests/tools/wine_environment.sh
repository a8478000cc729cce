# shellcheck shell=bash
# The environment every Wine run of the project's gets, sourced by tests/tools/run-wine (CTest's
# emulator for the windows preset), the windows suite and bench/windows.sh:
# - the project's own prefix under build/ (made at its first start), never ~/.wine;
# - of Wine's debug output only its errors, so that a start that fails says why; none of
#   wineboot's, which at each new session says that the menu builder (off, below) did not run;
#   "-all" first also keeps away the wine script's note on a missing wine32 at every start;
# - no Mono or Gecko installer, and no menu builder, which writes desktop entries and empty
#   folders under ~/.config and ~/.local/share;
# - a UTF-8 locale whatever the caller's: Wine maps Windows file names to the system's by the
#   locale's character set, and in the C locale (LANG unset) a name with an "ä" has none.
wine_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$wine_root/build/wine}"
export WINEDEBUG=-all,err+all,err-wineboot
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
unset wine_root

# wine_fixed_layout SCRIPT [ARGUMENT...]: runs the calling SCRIPT again in this shell's place
# with the address space laid out the same at every start (setarch -R: no randomisation, for
# it and every process it starts), unless it already runs so. Debian's Wine has no preloader
# to keep the addresses it needs free: with a random layout the heap of its loader lands, about
# one start in a few thousand, on Wine's shared user data (0x7ffe0000), and the program ends
# at once with status 1 and "failed to map the shared user data". Where setarch is refused
# (a container's system call filter), it says so and returns.
wine_fixed_layout() {
  local personality
  personality="$(</proc/self/personality)"
  ((0x$personality & 0x0040000)) && return 0 # ADDR_NO_RANDOMIZE
  if setarch -R true 2>/dev/null; then
    exec setarch -R "$@"
  fi
  echo "note: setarch -R is refused here, so a Wine start may fail now and then" \
    "(\"failed to map the shared user data\")" >&2
}

# The Windows name of a Unix path, as Wine's drive Z: (the whole file system) gives it. Worked
# out here rather than by winepath, a Wine program of its own whose start failed now and then
# on a loaded machine ("ShellExecuteEx failed: Internal error"), which left a test that
# handed its output on as a path failing for no fault of the game's.
windows_path() {
  local path
  path="$(realpath -m "$1")"
  printf 'Z:%s' "${path//\//\\}"
}
