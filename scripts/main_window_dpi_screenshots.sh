#!/usr/bin/env bash
# Screenshots of the main window with results, and with its row menu, at
# 120, 144 and 192 DPI (125, 150 and 200 % scaling), saved to
# build/screenshots/; the one with results at 144 DPI is copied to docs/ for
# the README. The prefix is put back to 96 DPI afterwards.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh" --target main_window_preview
source "$root/scripts/wine-env.sh"
source "$root/scripts/wine-dpi.sh"
exe="$BUILD_DIR/tests/app/main_window_preview.exe"
trap 'restore_prefix_dpi; wineserver -w' EXIT
for dpi in 120 144 192; do
  set_prefix_dpi "$dpi"
  # The screenshot starts its own display: let this server end first, since
  # every process of one wineserver must use the same display.
  wineserver -w
  # The 96-DPI framing (500 x 390 from 30, 30) at this scale, kept on the 1280 x 800 screen.
  crop=$(awk -v d="$dpi" 'BEGIN { s = d / 96; x = int(30 * s); y = int(30 * s);
                                  w = int(500 * s); h = int(390 * s);
                                  if (x + w > 1280) w = 1280 - x; if (y + h > 800) h = 800 - y;
                                  printf "%dx%d+%d+%d", w, h, x, y }')
  for scene in results rowmenu; do
    "$root/scripts/screenshot.sh" --wait 8 --crop "$crop" \
      --out "$BUILD_DIR/screenshots/main_window_${scene}_dpi$dpi.png" -- "$exe" "$scene"
  done
done
cp "$BUILD_DIR/screenshots/main_window_results_dpi144.png" "$root/docs/main_window_150.png"
echo "README screenshot: docs/main_window_150.png"
