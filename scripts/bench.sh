#!/usr/bin/env bash
# Builds and runs every benchmark under Wine on a private virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
source "$root/scripts/wine-session.sh"
start_wine_session
cmake --build "$BUILD_DIR" --target bench
