#!/usr/bin/env bash
# Builds the release preset, plays a whole headless session of ten attempts (each one a new
# record, so the record file is rewritten ten times) and prints the real time it took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j"${BENCH_JOBS:-$(nproc)}" --target varstapunto >/dev/null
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

# Real time and peak memory of one headless run of the script $1.
measure() {
    local begin end elapsed peak=""
    begin=$(date +%s%N)
    if [ -x /usr/bin/time ]; then
        peak=$(/usr/bin/time -f '%M' "$binary" --headless "$1" 2>&1 >/dev/null | tail -1)
    else
        "$binary" --headless "$1" >/dev/null 2>&1
    fi
    end=$(date +%s%N)
    elapsed=$(((end - begin) / 1000))
    printf '%d.%06d s' $((elapsed / 1000000)) $((elapsed % 1000000))
    [ -z "$peak" ] || printf ', %.1f MB at most' "$(awk -v k="$peak" 'BEGIN {print k / 1024}')"
}

# A simulated year of waiting on each screen that only waits for a key (target: <= 1 s each).
year=31536000
printf '%s end\n' "$year" >year-title.txt
printf '0.2 key x\n%s end\n' "$year" >year-play.txt
printf '0.2 key x\n0.4 key v\n%s end\n' "$year" >year-name.txt
printf '0.2 key x\n0.4 key j\n%s end\n' "$year" >year-result.txt
for screen in title play name result; do
    printf 'a year on the %s screen: %s\n' "$screen" "$(measure "year-$screen.txt")"
done

# A script's cost in its lines: screenshot lines before the first picture (each only a
# message), key lines, and an empty script beside them for the program's own memory.
printf '1 end\n' >empty.txt
awk 'BEGIN { for (i = 0; i < 200000; i++) print "0 screenshot shot.png"; print "1 end" }' \
    >screenshots.txt
awk 'BEGIN { for (i = 0; i < 2000000; i++) print "+0.000001 key x"; print "+1 end" }' >keys.txt
printf 'an empty script: %s\n' "$(measure empty.txt)"
printf '200,000 screenshot lines: %s\n' "$(measure screenshots.txt 2>/dev/null)"
printf '2,000,000 key lines (%s bytes of script): %s\n' "$(wc -c <keys.txt)" "$(measure keys.txt)"
