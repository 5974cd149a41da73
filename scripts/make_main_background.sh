#!/usr/bin/env bash
# Draws the main window's background picture, resources/main_background.jpg:
# a 438 x 328 light sky. A deeper blue band at the top carries the white
# caption title; below it the sky pales so that dark captions stay legible,
# with soft clouds low on the picture and a faint glow at the top right.
# The same picture is drawn at 1.5x and 2x for denser screens
# (main_background@1.5x.jpg, 657 x 492, and main_background@2x.jpg, 876 x 656):
# every size, position and blur radius is multiplied by the scale.
#   scripts/make_main_background.sh [scale]   (needs ImageMagick; without a
#   scale it draws all three)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../resources"

draw() {
  local scale=$1 out=$2
  # A length of the 1x picture at this scale ("%g": 372 stays "372").
  s() { awk -v v="$1" -v k="$scale" 'BEGIN { printf "%g", v * k }'; }
  ellipse() { echo "ellipse $(s "$1"),$(s "$2") $(s "$3"),$(s "$4") 0,360"; }
  local size="$(s 438)x$(s 328)"
  convert -size "$size" gradient:'#4f93d8'-'#eaf5fe' \
    \( -size "$size" xc:none -fill 'rgba(255,253,235,0.50)' -draw "circle $(s 372),$(s 36) $(s 372),$(s 86)" \
       -blur "0x$(s 22)" \) -composite \
    \( -size "$size" xc:none -fill 'rgba(255,255,255,0.85)' \
       -draw "$(ellipse 60 318 80 24)" -draw "$(ellipse 120 304 54 30)" -draw "$(ellipse 180 318 70 20)" \
       -draw "$(ellipse 300 322 90 22)" -draw "$(ellipse 360 306 52 28)" -draw "$(ellipse 420 318 60 18)" \
       -draw "$(ellipse 320 40 40 9)" -draw "$(ellipse 344 34 26 12)" \
       -draw "$(ellipse 110 48 34 7)" -draw "$(ellipse 128 44 20 9)" \
       -blur "0x$(s 7)" \) -composite \
    -strip -interlace none -sampling-factor 4:2:0 -quality 90 "$out"
  ls -l "$out"
}

case "${1:-all}" in
  all) draw 1 main_background.jpg; draw 1.5 main_background@1.5x.jpg; draw 2 main_background@2x.jpg ;;
  1) draw 1 main_background.jpg ;;
  *) draw "$1" "main_background@${1}x.jpg" ;;
esac
