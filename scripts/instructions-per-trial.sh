#!/usr/bin/env bash
# Instructions per trial of one run, counted by valgrind (cachegrind) as the difference
# between two trial counts, so start-up, table building and the report cancel out. This
# machine has no hardware counters and is shared: instruction counts repeat, times do not.
#
#   scripts/instructions-per-trial.sh GAME [run actions...]
#   scripts/instructions-per-trial.sh stud-hi --example
#   scripts/instructions-per-trial.sh triple-draw --set hand1="7c 5d 4h 3s" \
#       --set hand2="8h 6c 2d" --set dead=Kd --set draws=1
#
# Environment: ODDSMILL (binary, default build/oddsmill), LOW and HIGH (the two trial
# counts, default 200000 and 1000000; whole blocks of 16384 keep the difference clean).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${ODDSMILL:-build/oddsmill}
low=${LOW:-196608}
high=${HIGH:-983040}
[ $# -ge 1 ] || { sed -n '5,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
[ -x "$bin" ] || { echo "$bin not found: build first (make build)" >&2; exit 1; }
game=$1; shift

count() {
    local out
    out=$(mktemp)
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
        "$bin" run "$game" "$@" --set trials="$TRIALS" --threads 1 --no-progress \
        >/dev/null 2>"$out" || { cat "$out" >&2; rm -f "$out"; exit 1; }
    grep -E '^==[0-9]+== I +refs:' "$out" | sed -E 's/.*refs: *//; s/,//g'
    rm -f "$out"
}

a=$(TRIALS=$low count "$@")
b=$(TRIALS=$high count "$@")
awk -v a="$a" -v b="$b" -v l="$low" -v h="$high" \
    'BEGIN { printf "%.1f instructions per trial\n", (b - a) / (h - l) }'
