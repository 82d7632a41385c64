#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (default 600) each, one after the other, and prints
# one line per target: its time, its executions and whether it found anything. New inputs go
# to build/fuzz/corpus/<target> (the checked-in seeds in fuzz/corpus/<target> are only read);
# a crashing input is written to build/fuzz/crashes/ and the script exits 1.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-600}"
targets="${FUZZ_TARGETS:-level bow settings script store}"
status=0
for t in $targets; do
    work="build/fuzz/corpus/$t"
    mkdir -p "$work" build/fuzz/crashes build/fuzz/logs
    log="build/fuzz/logs/$t.log"
    "./build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$t-" \
        "$work" "fuzz/corpus/$t" >"$log" 2>&1
    rc=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    if [ "$rc" -eq 0 ]; then
        echo "fuzz $t: ${seconds}s, ${runs:-?} executions, nothing found"
    else
        echo "fuzz $t: FOUND A FAULT (exit $rc), see $log and build/fuzz/crashes/"
        status=1
    fi
done
exit $status
