#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine on a private
# virtual display, with one wineserver kept alive for the whole run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
source "$root/scripts/wine-session.sh"
start_wine_session

# Tests run one at a time: the GUI suites share one desktop, and activation,
# focus and the pointer stay predictable when only one of them drives it.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${TEST_JOBS:-1}" "$@"
