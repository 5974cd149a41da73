#!/usr/bin/env python3
"""Draws the popup menu's check mark and writes resources/menu_check.png.

A 20 x 20 RGBA image: a dark tick with a soft white outline so that it reads
on the menu's white face and on a coloured highlight alike. Pure Python
(zlib and struct only); every pixel is sampled 8 x 8 times for smooth edges.
Rendered at 1x, 1.5x and 2x (menu_check@1.5x.png, 30 x 30, and @2x.png,
40 x 40); --scale renders one of them.

    scripts/make_menu_check.py [out.png] [--scale S]
"""
import math
import struct
import sys
import zlib

from art_canvas import parse_args, snap

SIZE = 20
SS = 8
TICK = [(5.0, 10.5), (8.5, 14.0), (15.0, 6.0)]  # the tick's three points
STROKE = 2.4        # width of the tick
HALO = 1.4          # white outline around it
INK = (0x2B, 0x3A, 0x4A)


def distance_to_segment(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)
    t = max(0.0, min(1.0, t))
    dx, dy = px - (ax + t * vx), py - (ay + t * vy)
    return math.hypot(dx, dy)


def distance_to_tick(px, py):
    return min(distance_to_segment(px, py, *TICK[i], *TICK[i + 1]) for i in range(len(TICK) - 1))


def pixel(x, y, scale=1.0):
    ink = halo = 0
    for sy in range(SS):
        for sx in range(SS):
            if scale == 1.0:
                d = distance_to_tick(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
            else:
                d = distance_to_tick((x + (sx + 0.5) / SS) / scale, (y + (sy + 0.5) / SS) / scale)
            if d <= STROKE / 2:
                ink += 1
            elif d <= STROKE / 2 + HALO:
                halo += 1
    n = SS * SS
    ink_a, halo_a = ink / n, halo / n * 0.55
    a = ink_a + halo_a
    if a <= 0:
        return (0, 0, 0, 0)
    mix = ink_a / a  # share of ink in the covered part
    r, g, b = (round(c * mix + 255 * (1 - mix)) for c in INK)
    return (r, g, b, round(min(1.0, a) * 255))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    jobs, _ = parse_args(sys.argv[1:], "resources/menu_check.png")
    for scale, out in jobs:
        size = snap(SIZE * scale)
        rows = [[pixel(x, y, scale) for x in range(size)] for y in range(size)]
        with open(out, "wb") as f:
            f.write(png(size, size, rows))
        print("wrote", out)


if __name__ == "__main__":
    main()
