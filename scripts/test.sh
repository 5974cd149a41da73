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
wineserver -p10 </dev/null >/dev/null 2>&1 || true
# Start Wine's desktop process here, detached from our output: the first GUI
# program of a session launches it, and whoever launches it hands it their
# stdout, which would keep CTest waiting on that test until the desktop exits.
wine "$BUILD_DIR/tests/harness/harness_tests.exe" --gtest_filter='Harness.ObjectCounts*' </dev/null >/dev/null 2>&1 || true

# Tests run one at a time: the GUI suites share one desktop, and activation,
# focus and the pointer stay predictable when only one of them drives it.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${TEST_JOBS:-1}" "$@"
