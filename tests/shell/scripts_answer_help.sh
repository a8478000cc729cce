#!/usr/bin/env bash
# Every program under scripts/ and scripts/suites/ answers --help with its usage and success,
# without running its work (a script that ignored the option would build, test or serve, and
# would not print a usage line first). Run from a scratch HOME, so that nothing it did could
# land in the caller's.
set -euo pipefail
cd "$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
checked=0
failed=0
for script in scripts/* scripts/suites/*; do
  if [ ! -f "$script" ] || [ ! -x "$script" ]; then continue; fi
  checked=$((checked + 1))
  status=0
  said="$(HOME="$home" timeout 20 "$script" --help 2>&1 </dev/null)" || status=$?
  if [ "$status" != 0 ]; then
    echo "$script --help ends with status $status: $said" >&2
    failed=1
  elif ! grep -qi '^usage' <<<"$said"; then
    echo "$script --help prints no usage line: $(head -n 3 <<<"$said")" >&2
    failed=1
  fi
done
[ -z "$(ls -A "$home")" ] || { echo "--help wrote into HOME: $(ls -A "$home")" >&2; failed=1; }
((checked > 0)) || { echo "no scripts found under $1" >&2; exit 1; }
echo "$checked scripts answer --help"
exit "$failed"
