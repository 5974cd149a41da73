#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine on a private
# virtual display, with one wineserver kept alive for the whole run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"

start_private_display
trap stop_private_display EXIT
# One wineserver serves every test process of the run; it stays up until ten
# seconds after its last client ends (an already running one is reused).
wineserver -p10 2>/dev/null || true
wine cmd /c exit >/dev/null 2>&1 || true   # warm up the prefix once

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${TEST_JOBS:-2}" "$@"
