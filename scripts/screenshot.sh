#!/usr/bin/env bash
# Runs a Windows program (the product or a test window) under Wine on a
# private Xvfb display, waits for it to settle, and saves a PNG of the screen.
#   scripts/screenshot.sh [--out file.png] [--wait seconds] [--crop WxH+X+Y] -- program.exe [args...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"

out="$BUILD_DIR/screenshots/screen.png"
wait_seconds=4
crop=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --wait) wait_seconds=$2; shift 2 ;;
    --crop) crop=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--out file.png] [--wait s] [--crop WxH+X+Y] -- program.exe [args]" >&2; exit 2; }

"$root/scripts/wine-prefix.sh"
mkdir -p "$(dirname "$out")"
start_private_display
wine "$@" &
program=$!
cleanup() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  stop_private_display
}
trap cleanup EXIT

sleep "$wait_seconds"
if [ -n "$crop" ]; then
  import -window root -crop "$crop" "$out"
else
  import -window root "$out"
fi
echo "screenshot: $out"
