#!/usr/bin/env bash
# Builds the program and starts it under Wine. With a usable display it runs
# there until the window is closed; without one it runs on a private virtual
# display, saves a screenshot and says where.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh" --target NetdiskSearch
source "$root/scripts/wine-env.sh"
exe="$BUILD_DIR/app/NetdiskSearch.exe"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec wine "$exe"
fi

echo "run: no display found; using a virtual one"
shot="$BUILD_DIR/screenshots/program.png"
"$root/scripts/screenshot.sh" --out "$shot" -- "$exe"
