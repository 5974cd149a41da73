#!/usr/bin/env python3
"""Draws the radio-button sprite and writes resources/radio_sprite.png.

68 x 17 pixels, 8-bit RGBA: four 17 x 17 cells side by side — unchecked,
unchecked hot, checked, checked hot. A radio shows the mark centred in a box
that may be only 12 pixels high, so the circle stays within rows 3 to 14.
The program stores this image without its PNG signature (the build strips
it; the loader puts it back). Rendered at 1x, 1.5x and 2x
(radio_sprite@1.5x.png, @2x.png); --scale renders one of them.

    scripts/make_radio_sprite.py [out.png] [--scale S] [--preview preview.png]
"""
import sys

from art_canvas import Canvas, circle, radial, rgb, scaled_path, solid, vertical, parse_args

WIDTH, HEIGHT = 68, 17
CELL = 17
CX, CY = 8.5, 8.5
R_OUTER = 5.5

# (border, fill top, fill bottom, dot colour or None, dot highlight) per cell.
LOOKS = [
    (0x76818F, 0xFFFFFF, 0xE3E8EE, None, None),          # unchecked
    (0x3A8AE0, 0xF4F9FF, 0xCFE3F9, None, None),          # unchecked, hot
    (0x3474C4, 0xFFFFFF, 0xE6EEF8, 0x1F63B8, 0x6FA8EA),  # checked
    (0x2E86E6, 0xF4F9FF, 0xD6E7FA, 0x1A70D6, 0x8CC0F5),  # checked, hot
]


def draw_cell(canvas, left, look):
    border, top, bottom, dot, dot_light = look
    clip = (left, 0, left + CELL, HEIGHT)
    canvas.anchor(left, 0)
    cx = left + CX
    canvas.fill(circle(cx, CY, R_OUTER), solid(rgb(border)), clip)
    canvas.fill(circle(cx, CY, R_OUTER - 1.0), vertical(CY - 4.5, rgb(top), CY + 4.5, rgb(bottom)), clip)
    if dot is not None:
        canvas.fill(circle(cx, CY, 2.6), radial(cx - 0.8, CY - 0.9, 3.4, rgb(dot_light), rgb(dot)), clip)


def main(argv):
    jobs, preview = parse_args(argv, "resources/radio_sprite.png")
    for scale, out in jobs:
        canvas = Canvas(WIDTH, HEIGHT, scale)
        for index, look in enumerate(LOOKS):
            draw_cell(canvas, index * CELL, look)
        canvas.write_png(out)
        if preview:
            canvas.write_preview(scaled_path(preview, scale))


if __name__ == "__main__":
    main(sys.argv[1:])
