#!/usr/bin/env bash
# Draws the main window's background picture, resources/main_background.jpg:
# a 438 x 328 light sky. A deeper blue band at the top carries the white
# caption title; below it the sky pales so that dark captions stay legible,
# with soft clouds low on the picture and a faint glow at the top right.
#   scripts/make_main_background.sh   (needs ImageMagick)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../resources"
convert -size 438x328 gradient:'#4f93d8'-'#eaf5fe' \
  \( -size 438x328 xc:none -fill 'rgba(255,253,235,0.50)' -draw 'circle 372,36 372,86' -blur 0x22 \) -composite \
  \( -size 438x328 xc:none -fill 'rgba(255,255,255,0.85)' \
     -draw 'ellipse 60,318 80,24 0,360' -draw 'ellipse 120,304 54,30 0,360' -draw 'ellipse 180,318 70,20 0,360' \
     -draw 'ellipse 300,322 90,22 0,360' -draw 'ellipse 360,306 52,28 0,360' -draw 'ellipse 420,318 60,18 0,360' \
     -draw 'ellipse 320,40 40,9 0,360' -draw 'ellipse 344,34 26,12 0,360' \
     -draw 'ellipse 110,48 34,7 0,360' -draw 'ellipse 128,44 20,9 0,360' \
     -blur 0x7 \) -composite \
  -strip -interlace none -sampling-factor 4:2:0 -quality 90 main_background.jpg
ls -l main_background.jpg
