#!/usr/bin/env bash
# Every shell script of the project parses and is executable: the README and the other
# scripts run them by name. A script mangled by a formatter, or checked in without its mode,
# fails here rather than in a reader's hands.
set -euo pipefail
cd "$1"
checked=0
failed=0
for script in scripts/* scripts/suites/* bench/* .ci/*; do
  [ -f "$script" ] || continue
  head -n 1 "$script" | grep -q '^#!/usr/bin/env bash$' || continue
  checked=$((checked + 1))
  if [ ! -x "$script" ]; then
    echo "$script is not executable" >&2
    failed=1
  fi
  bash -n "$script" || { echo "$script does not parse" >&2; failed=1; }
done
# Files that look like shell scripts but lost their first line are caught too; a file that
# others source says so in its first line instead, for shellcheck.
for script in bench/*.sh; do
  head -n 1 "$script" | grep -qE '^(#!/usr/bin/env bash|# shellcheck shell=bash)$' ||
    { echo "$script does not start with #!/usr/bin/env bash" >&2; failed=1; }
done
((checked > 0)) || { echo "no shell scripts found under $1" >&2; exit 1; }
echo "$checked shell scripts checked"
exit "$failed"
