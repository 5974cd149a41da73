#!/usr/bin/env bash
# Runs one Windows executable under the project's Wine prefix.
# CTest calls it for every test executable; the test script provides the display
# and a persistent wineserver so that each call starts quickly.
# NETDISK_DPI=120 (144, 192, ...) runs the program at that DPI: the prefix
# is set to it before the run and put back to 96 after it, also when the
# run is stopped (a run killed outright is undone by the next one).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-dpi.sh"
dpi=${NETDISK_DPI:-96}
if [ "$dpi" = 96 ]; then
  ensure_prefix_dpi_96
  exec wine "$@"
fi
set_prefix_dpi "$dpi"
set +e
# In the background, so that a stop signal reaches this script at once.
wine "$@" &
program=$!
trap 'kill -TERM "$program" 2>/dev/null' TERM INT
wait "$program"
status=$?
if kill -0 "$program" 2>/dev/null; then
  wait "$program"
  status=$?
fi
restore_prefix_dpi
exit "$status"
