# shellcheck shell=bash
# Sourced by the start benches (bench/desktop.sh, bench/windows.sh): the starts of several
# programs in runs that take turns, and their medians.

# start_turns RUNS WHO...: RUNS rounds, each starting every WHO once, in turn, through the
# caller's `start_once WHO`, which prints one start's milliseconds and kilobytes ("MS KB") or
# nothing when the program gave no lit picture (it says why). The figures gather, separated by
# spaces, in the caller's associative arrays `times` and `memories`, under each WHO.
start_turns() {
    local runs=$1 who ms kb
    shift
    for _ in $(seq "$runs"); do
        for who in "$@"; do
            read -r ms kb < <(start_once "$who") || exit 1
            times["$who"]+="$ms "
            memories["$who"]+="$kb "
        done
    done
}

# middle: the median of the numbers on standard input, separated by spaces.
middle() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# start_line LABEL WIDTH WHO: a line of a program's median time and memory, and its runs.
start_line() {
    printf "  %-${2}s %6.1f ms  %5.1f MB  (runs: %s)\n" "$1" "$(middle <<<"${times[$3]}")" \
        "$(awk -v kb="$(middle <<<"${memories[$3]}")" 'BEGIN {print kb / 1024}')" "${times[$3]% }"
}
