#!/usr/bin/env python3
"""Draws the dialog-button skin and writes resources/dialog_button_skin.png.

55 x 28 pixels, 8-bit RGBA: four cells of 13 x 28 at x = 0, 14, 28 and 42
with one transparent column between them. Cells: normal, hot, pressed and a
spare muted look. Buttons stretch a cell by nine-slice with the middle cell
(5, 5, 3, 15), so the rounded corners sit inside the 5-pixel left, top and
right margins and the body and its soft shadow inside the 8-pixel bottom one.
Rendered at 1x, 1.5x and 2x (dialog_button_skin@1.5x.png, @2x.png); --scale
renders one of them.

    scripts/make_dialog_button_skin.py [out.png] [--scale S] [--preview preview.png]
"""
import sys

from art_canvas import Canvas, minus, rgb, round_rect, scaled_path, solid, vertical, parse_args

WIDTH, HEIGHT = 55, 28
CELL_W = 13
BODY = (0.5, 0.5, 12.5, 25.5)  # outer edge of the border

# (border, fill top, fill bottom, gloss alpha, shadow alpha) per cell.
LOOKS = [
    (0x8C97A5, 0xFFFFFF, 0xE2E7ED, 0.85, 0.16),  # normal
    (0x3F88D6, 0xF6FBFF, 0xCBE1F8, 0.90, 0.20),  # hot
    (0x2C67A8, 0xBCD5F0, 0xE0ECF9, 0.00, 0.06),  # pressed: darker at the top, as if pushed in
    (0xBFC5CC, 0xF6F7F8, 0xECEEF1, 0.60, 0.08),  # spare: muted
]


def draw_cell(canvas, left, look):
    border, top, bottom, gloss, shadow = look
    x0, y0, x1, y1 = BODY
    clip = (left, 0, left + CELL_W, HEIGHT)
    canvas.anchor(left, 0)
    outer = round_rect(left + x0, y0, left + x1, y1, 3.5)
    inner = round_rect(left + x0 + 1, y0 + 1, left + x1 - 1, y1 - 1, 2.5)
    # Soft shadow below the body, two rows deep.
    drop = round_rect(left + x0 + 0.5, y0 + 1.5, left + x1 - 0.5, y1 + 1.6, 3.5)
    canvas.fill(minus(drop, outer), vertical(y1 - 1, rgb(0x000000, shadow), y1 + 1.6, rgb(0x000000, shadow * 0.3)),
                clip)
    canvas.fill(outer, solid(rgb(border)), clip)
    canvas.fill(inner, vertical(y0 + 1, rgb(top), y1 - 1, rgb(bottom)), clip)
    if gloss:
        # A thin light line just inside the top border.
        line = round_rect(left + x0 + 1, y0 + 1, left + x1 - 1, y0 + 2, 0.5)
        canvas.fill(line, solid(rgb(0xFFFFFF, gloss)), clip)


def main(argv):
    jobs, preview = parse_args(argv, "resources/dialog_button_skin.png")
    for scale, out in jobs:
        canvas = Canvas(WIDTH, HEIGHT, scale)
        for index, look in enumerate(LOOKS):
            draw_cell(canvas, index * (CELL_W + 1), look)
        canvas.write_png(out)
        if preview:
            canvas.write_preview(scaled_path(preview, scale))


if __name__ == "__main__":
    main(sys.argv[1:])
