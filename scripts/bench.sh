#!/usr/bin/env bash
# Builds and runs every benchmark under Wine on a private virtual display,
# then prints the speed table: every "table-row" line the benchmarks printed
# in this run (measure, ours, the peer or floor measured beside it, aim).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
source "$root/scripts/wine-session.sh"
start_wine_session
log="$BUILD_DIR/bench_output.log"
cmake --build "$BUILD_DIR" --target bench 2>&1 | tee "$log"
echo
echo "speed table (this run)"
grep -a '^table-row' "$log" | cut -f2- |
  awk -F'\t' 'BEGIN { printf "%-62s | %-26s | %-46s | %-34s | %s\n", "measure", "ours", "peer / floor (same run)", "aim", "" }
              { printf "%-62s | %-26s | %-46s | %-34s | %s\n", $1, $2, $3, $4, $5 }'
