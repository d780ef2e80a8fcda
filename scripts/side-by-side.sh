#!/usr/bin/env bash
# Times two oddsmill binaries on the same run, one thread each, alternating which goes
# first, and prints the median trials per second of each and their ratio. On a shared
# machine one absolute time says little; the two medians of interleaved runs say how the
# binaries compare under the same load.
#
#   scripts/side-by-side.sh OLD NEW GAME [run actions...]
#   scripts/side-by-side.sh /tmp/old/oddsmill build/oddsmill stud-hi --example
#
# Environment: ROUNDS (runs of each binary, default 11), TRIALS (default 20000000).
set -euo pipefail
[ $# -ge 3 ] || { sed -n '6,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
old=$1 new=$2 game=$3
shift 3
rounds=${ROUNDS:-11}
trials=${TRIALS:-20000000}
for bin in "$old" "$new"; do
    [ -x "$bin" ] || { echo "$bin is not an executable" >&2; exit 1; }
done

# Seconds of one run of binary $1 with the actions after it.
seconds() {
    local bin=$1 start end
    shift
    start=$(date +%s.%N)
    "$bin" run "$game" "$@" --set trials="$trials" --threads 1 --no-progress >/dev/null \
        || { echo "$bin run $game failed" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

trap 'exit 1' ERR
old_times=() new_times=()
for ((i = 0; i < rounds; ++i)); do
    if ((i % 2 == 0)); then
        old_times+=("$(seconds "$old" "$@")")
        new_times+=("$(seconds "$new" "$@")")
    else
        new_times+=("$(seconds "$new" "$@")")
        old_times+=("$(seconds "$old" "$@")")
    fi
done
old_median=$(printf '%s\n' "${old_times[@]}" | median)
new_median=$(printf '%s\n' "${new_times[@]}" | median)
awk -v o="$old_median" -v n="$new_median" -v t="$trials" -v r="$rounds" 'BEGIN {
    printf "old %14.0f trials/s  (median of %d, %.3f s)\n", t / o, r, o
    printf "new %14.0f trials/s  (median of %d, %.3f s)\n", t / n, r, n
    printf "new / old %.2fx\n", o / n
}'
