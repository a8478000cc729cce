#!/usr/bin/env bash
# Builds the release preset, plays a whole headless session of ten attempts (each one a new
# record, so the record file is rewritten ten times) and prints the real time it took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target varstapunto >/dev/null
binary="$root/build/release/src/varstapunto"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/data/paino.enk" "$work/"
pushes="$(printf 'kj%.0s' $(seq 30))"
{
    echo "1 key x"
    for attempt in $(seq 0 9); do
        start=$((2 + attempt * 5))
        echo "$start key +"
        echo "$start.1 key k"
        echo "$start.2 type $pushes"
        echo "$((start + 4)) key space"
    done
    echo "53 key q"
    echo "53.1 key q"
} >"$work/session.txt"

cd "$work"
begin=$(date +%s%N)
"$binary" --headless session.txt >/dev/null
end=$(date +%s%N)
elapsed=$(((end - begin) / 1000))
printf 'ten attempts, 53 s of play: %d.%06d s real time\n' $((elapsed / 1000000)) $((elapsed % 1000000))
printf 'record file afterwards: %s\n' "$(tr -d '\r\n' <paino.enk)"

# A simulated day of waiting on each screen that only waits for a key.
realTime() {
    local begin end elapsed
    begin=$(date +%s%N)
    "$binary" --headless "$1" >/dev/null
    end=$(date +%s%N)
    elapsed=$(((end - begin) / 1000))
    printf '%d.%06d s' $((elapsed / 1000000)) $((elapsed % 1000000))
}
printf '86400 end\n' >day-title.txt
printf '0.2 key x\n86400 end\n' >day-play.txt
printf '0.2 key x\n0.4 key j\n86400 end\n' >day-result.txt
for screen in title play result; do
    printf 'a day on the %s screen: %s real time\n' "$screen" "$(realTime "day-$screen.txt")"
done
