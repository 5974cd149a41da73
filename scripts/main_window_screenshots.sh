#!/usr/bin/env bash
# Screenshots of the main window in its scenes (see
# tests/app/main_window_preview.cpp), saved to build/screenshots/; the one
# with results and the checked, sorted list are copied to docs/ for the README.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh" --target main_window_preview
source "$root/scripts/wine-env.sh"
exe="$BUILD_DIR/tests/app/main_window_preview.exe"
for scene in start results searching rowmenu; do
  "$root/scripts/screenshot.sh" --wait 6 --crop 500x390+30+30 --out "$BUILD_DIR/screenshots/main_window_$scene.png" -- "$exe" "$scene"
done
# Every link checked (100 over five loopback hosts take some four seconds), sorted by size.
"$root/scripts/screenshot.sh" --wait 14 --crop 500x390+30+30 --out "$BUILD_DIR/screenshots/main_window_checked.png" -- "$exe" checked
# The boxes open in the middle of the screen.
for scene in menu empty; do
  "$root/scripts/screenshot.sh" --wait 6 --out "$BUILD_DIR/screenshots/main_window_$scene.png" -- "$exe" "$scene"
done
cp "$BUILD_DIR/screenshots/main_window_results.png" "$root/docs/main_window.png"
cp "$BUILD_DIR/screenshots/main_window_checked.png" "$root/docs/checked_list.png"
echo "README screenshots: docs/main_window.png, docs/checked_list.png"
