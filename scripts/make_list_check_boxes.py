#!/usr/bin/env python3
"""Draws the list view's check-box sprite and writes resources/list_check_boxes.png.

The sprite is 68 x 17 pixels, 8-bit RGBA: four 17 x 17 cells side by side,
unchecked, unchecked under the pointer, checked, checked under the pointer.
The list draws the cell at x 0 for an unchecked row and the one at x 34 for a
checked row. The program stores the image without its PNG signature (the
resource build strips it; the image loader puts it back).

Pure Python (zlib and struct only). Shapes are sampled 6 x 6 times per pixel.
Rendered at 1x, 1.5x and 2x (list_check_boxes@1.5x.png, @2x.png): the scaled
sprites sample the same shapes on a finer grid, each cell starting on the
whole pixel snap(17 * index * scale); --scale renders one of them.

    scripts/make_list_check_boxes.py [out.png] [--scale S] [--preview preview.png]
"""
import struct
import sys
import zlib

from art_canvas import parse_args, scaled_path, snap

CELL = 17
WIDTH, HEIGHT = CELL * 4, CELL
SS = 6

BOX = (2.0, 2.0, 15.0, 15.0)     # box bounds inside a cell
RADIUS = 2.5


def inside_round_rect(x, y, box, radius):
    x0, y0, x1, y1 = box
    if x < x0 or x >= x1 or y < y0 or y >= y1:
        return False
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def on_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    dx, dy = x - (ax + t * vx), y - (ay + t * vy)
    return dx * dx + dy * dy <= (width / 2.0) ** 2


TICK = [(5.0, 8.8), (7.6, 11.4), (12.2, 5.6)]


def on_tick(x, y):
    return on_segment(x, y, TICK[0], TICK[1], 2.1) or on_segment(x, y, TICK[1], TICK[2], 2.1)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def cell_colour(x, y, checked, hot):
    """Colour (r, g, b, a) of one sample, or None outside the box."""
    outer = BOX
    inner = (BOX[0] + 1, BOX[1] + 1, BOX[2] - 1, BOX[3] - 1)
    if not inside_round_rect(x, y, outer, RADIUS):
        return None
    t = (y - BOX[1]) / (BOX[3] - BOX[1])
    if not inside_round_rect(x, y, inner, RADIUS - 1):
        # border: dark translucent grey, a blue tint under the pointer or when checked
        if checked:
            return (0.12, 0.36, 0.66, 0.95)
        return (0.20, 0.42, 0.72, 0.90) if hot else (0.25, 0.25, 0.25, 0.70)
    if checked:
        face = mix((0.33, 0.62, 0.93, 1.0), (0.16, 0.45, 0.80, 1.0), t)
        if hot:
            face = mix(face, (1.0, 1.0, 1.0, 1.0), 0.15)
        if on_tick(x, y):
            return (1.0, 1.0, 1.0, 1.0)
        return face
    face = mix((1.0, 1.0, 1.0, 0.96), (0.88, 0.89, 0.91, 0.96), t)
    if hot:
        face = mix(face, (0.80, 0.89, 1.0, 0.98), 0.45)
    return face


def cell_at(px, scale):
    """Index of the cell holding device column px, and the device column where it starts."""
    index = min(3, int(px / (CELL * scale)))
    while index > 0 and snap(CELL * index * scale) > px:
        index -= 1
    while index < 3 and snap(CELL * (index + 1) * scale) <= px:
        index += 1
    return index, snap(CELL * index * scale)


def render(scale=1.0):
    pixels = []
    for py in range(snap(HEIGHT * scale)):
        row = []
        for px in range(snap(WIDTH * scale)):
            if scale == 1.0:
                index, lx = divmod(px, CELL)
            else:
                index, left = cell_at(px, scale)
                lx = px - left
            checked, hot = index >= 2, index % 2 == 1
            acc = [0.0, 0.0, 0.0, 0.0]   # premultiplied sums
            for sy in range(SS):
                for sx in range(SS):
                    if scale == 1.0:
                        x, y = lx + (sx + 0.5) / SS, py + (sy + 0.5) / SS
                    else:
                        x, y = (lx + (sx + 0.5) / SS) / scale, (py + (sy + 0.5) / SS) / scale
                    c = cell_colour(x, y, checked, hot)
                    if c is None:
                        continue
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = SS * SS
            a = acc[3] / n
            if a <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(min(1.0, acc[i] / acc[3]) * 255)) for i in range(3))
                           + (int(round(a * 255)),))
        pixels.append(row)
    return pixels


def png_bytes(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def preview(pixels, scale=8):
    """The sprite enlarged over a light and a dark band, opaque."""
    width, height = len(pixels[0]), len(pixels)
    rows = []
    for band in ((236, 236, 236), (60, 64, 70)):
        for py in range(height * scale):
            row = []
            for px in range(width * scale):
                r, g, b, a = pixels[py // scale][px // scale]
                row.append(tuple(int(band[i] + ((r, g, b)[i] - band[i]) * a / 255) for i in range(3)) + (255,))
            rows.append(row)
    return png_bytes(width * scale, height * scale * 2, rows)


def main(argv):
    jobs, preview_path = parse_args(argv, "resources/list_check_boxes.png")
    for scale, out in jobs:
        pixels = render(scale)
        with open(out, "wb") as f:
            f.write(png_bytes(len(pixels[0]), len(pixels), pixels))
        if preview_path:
            with open(scaled_path(preview_path, scale), "wb") as f:
                f.write(preview(pixels))


if __name__ == "__main__":
    main(sys.argv[1:])
