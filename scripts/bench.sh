#!/usr/bin/env bash
# Builds and runs every benchmark under Wine on a private virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"
start_private_display
trap stop_private_display EXIT
wineserver -p10 </dev/null >/dev/null 2>&1 || true
cmake --build "$BUILD_DIR" --target bench
