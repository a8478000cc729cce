#!/usr/bin/env bash
# What the window's strip costs a picture: the lift meter read and drawn at every step of a
# lift, and the last lift's graph after it, on the won-then-lost session (release build).
# Usage: bench/guide.sh
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    sed -n '2,4p' "$0" | cut -c3-
    exit 0
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" -j"${BENCH_JOBS:-$(nproc)}" --target varstapunto-guide-bench \
    >/dev/null
"$root/build/release/bench/varstapunto-guide-bench" "$root/tests/data/sessions/won-then-lost.keys"
