#!/usr/bin/env python3
"""Draws the message box's artwork:

- resources/msg_box_panel.png, 2 x 160 RGBA: the white panel behind the
  message. Its alpha grows from 0x3A at the top to 0xEA by row 96 (the
  caption shows through at the top) and stays there; rows 129 to 159 are
  the button strip, a faintly cooler white under a thin separator line.
- resources/msg_box_icons.png, 200 x 40 RGBA: five 40 x 40 cells — error
  cross, exclamation mark, question mark, information sign, check mark.

Both are rendered at 1x, 1.5x and 2x (msg_box_panel@1.5x.png, @2x.png, and
the same for the icons); --scale renders one scale.

    scripts/make_msg_box_art.py [panel.png icons.png] [--scale S] [--preview prefix]

--preview writes prefix_panel.png and prefix_icons.png enlarged.
"""
import sys

from art_canvas import (SCALES, Canvas, arc, circle, intersect, polygon, polyline, radial, rgb, round_rect,
                        scaled_path, segment, snap, solid, translate, union, vertical)

PANEL_W, PANEL_H = 2, 160
ICON = 40
ICONS_W = 5 * ICON

TOP_ALPHA, FULL_ALPHA = 0x3A, 0xEA
FULL_ROW = 96
STRIP_ROW = 129


def panel_alpha(row):
    """Alpha at logical row `row` (fractional between rows on scaled panels)."""
    if row >= FULL_ROW:
        return FULL_ALPHA
    t = max(0.0, row / float(FULL_ROW))
    eased = 1.0 - (1.0 - t) ** 3  # reaches nearly full early, so the flipped middle band matches
    return round(TOP_ALPHA + (FULL_ALPHA - TOP_ALPHA) * eased)


def logical_row(device_row, scale):
    """The logical row whose device rows [snap(row * scale), snap((row + 1) * scale)) hold device_row."""
    row = int(device_row / scale)
    while snap(row * scale) > device_row:
        row -= 1
    while snap((row + 1) * scale) <= device_row:
        row += 1
    return row


def draw_panel(scale=1.0):
    canvas = Canvas(PANEL_W, PANEL_H, scale)
    for device_row in range(canvas.height):
        row = logical_row(device_row, scale)
        # The fade follows the centre of each device row, so it is smooth at every scale.
        centre = row if scale == 1.0 else (device_row + 0.5) / scale - 0.5
        colour = rgb(0xFFFFFF, panel_alpha(centre) / 255.0)
        if row == STRIP_ROW:
            colour = rgb(0xD3DBE4, 0xF0 / 255.0)  # separator above the buttons
        elif row > STRIP_ROW:
            colour = rgb(0xF1F4F8, 0xF0 / 255.0)
        canvas.px[device_row] = [tuple(c * colour[3] for c in colour[:3]) + (colour[3],)] * canvas.width
    return canvas


def disc(canvas, left, light, dark):
    """A round badge with a soft shadow and a gloss on its upper half."""
    cx, cy, r = left + 20.0, 19.5, 17.0
    clip = (left, 0, left + ICON, ICON)
    canvas.anchor(left, 0)
    canvas.fill(circle(cx, cy + 1.3, r + 0.6), solid(rgb(0x000000, 0.18)), clip)
    canvas.fill(circle(cx, cy, r), vertical(cy - r, rgb(light), cy + r, rgb(dark)), clip)
    canvas.fill(intersect(circle(cx, cy, r - 1.2), circle(cx, cy - 13.0, 16.0)),
                vertical(cy - r, rgb(0xFFFFFF, 0.42), cy, rgb(0xFFFFFF, 0.04)), clip)
    return cx, cy, clip


def error_cell(canvas, left):
    cx, cy, clip = disc(canvas, left, 0xF26B63, 0xC4261F)
    d = 6.6
    cross = union(segment(cx - d, cy - d, cx + d, cy + d, 4.2), segment(cx + d, cy - d, cx - d, cy + d, 4.2))
    canvas.fill(cross, solid(rgb(0xFFFFFF)), clip)


def exclamation_cell(canvas, left):
    clip = (left, 0, left + ICON, ICON)
    canvas.anchor(left, 0)
    tri = [(left + 20.0, 3.5), (left + 37.0, 34.5), (left + 3.0, 34.5)]
    body = polygon(tri, rounding=1.6)
    canvas.fill(translate(body, 0, 1.3), solid(rgb(0x000000, 0.18)), clip)
    canvas.fill(body, vertical(2.0, rgb(0xFFD95A), 36.0, rgb(0xF0A01E)), clip)
    canvas.fill(intersect(polygon(tri, rounding=0.4), round_rect(left, 0, left + ICON, 20, 0.1)),
                vertical(2.0, rgb(0xFFFFFF, 0.35), 20.0, rgb(0xFFFFFF, 0.0)), clip)
    mark = rgb(0x4A3300)
    canvas.fill(segment(left + 20.0, 13.5, left + 20.0, 24.0, 3.8), solid(mark), clip)
    canvas.fill(circle(left + 20.0, 29.6, 2.2), solid(mark), clip)


def question_cell(canvas, left):
    cx, cy, clip = disc(canvas, left, 0x63ACF2, 0x1F6CC6)
    white = solid(rgb(0xFFFFFF))
    hook = union(arc(cx, 15.2, 5.3, 195.0, 400.0, 3.6),
                 polyline([(cx + 4.05, 18.6), (cx, 21.8), (cx, 24.0)], 3.6))
    canvas.fill(hook, white, clip)
    canvas.fill(circle(cx, 29.4, 2.2), white, clip)


def information_cell(canvas, left):
    cx, cy, clip = disc(canvas, left, 0x5AA8EC, 0x1A5FB4)
    white = solid(rgb(0xFFFFFF))
    canvas.fill(circle(cx, 11.3, 2.4), white, clip)
    canvas.fill(union(round_rect(cx - 2.0, 16.0, cx + 2.0, 30.0, 0.8),
                      round_rect(cx - 4.0, 16.0, cx + 0.5, 18.0, 0.6),
                      round_rect(cx - 4.0, 28.0, cx + 4.0, 30.0, 0.6)), white, clip)


def check_cell(canvas, left):
    cx, cy, clip = disc(canvas, left, 0x63C766, 0x2A8A30)
    tick = polyline([(cx - 8.0, cy + 0.5), (cx - 2.5, cy + 6.0), (cx + 8.5, cy - 6.0)], 4.2)
    canvas.fill(tick, solid(rgb(0xFFFFFF)), clip)


def draw_icons(scale=1.0):
    canvas = Canvas(ICONS_W, ICON, scale)
    for index, cell in enumerate([error_cell, exclamation_cell, question_cell, information_cell, check_cell]):
        cell(canvas, index * ICON)
    return canvas


def main(argv):
    args = list(argv)
    preview = None
    if "--preview" in args:
        i = args.index("--preview")
        preview = args[i + 1]
        del args[i:i + 2]
    scales = SCALES
    if "--scale" in args:
        i = args.index("--scale")
        scales = (float(args[i + 1]),)
        del args[i:i + 2]
    elif args:
        scales = (1.0,)
    panel_out, icons_out = (args + ["resources/msg_box_panel.png", "resources/msg_box_icons.png"][len(args):])[:2]
    for scale in scales:
        panel, icons = draw_panel(scale), draw_icons(scale)
        panel.write_png(panel_out if len(args) >= 1 else scaled_path(panel_out, scale))
        icons.write_png(icons_out if len(args) >= 2 else scaled_path(icons_out, scale))
        if preview:
            panel.write_preview(scaled_path(preview + "_panel.png", scale), scale=4)
            icons.write_preview(scaled_path(preview + "_icons.png", scale), scale=4)


if __name__ == "__main__":
    main(sys.argv[1:])
