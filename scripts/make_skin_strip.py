#!/usr/bin/env python3
"""Draws the caption-button sprite strip and writes resources/skin_strip.png.

The strip is 729 x 20 pixels, 8-bit RGBA. It holds three looks (normal, hover,
pressed) of each caption button side by side, one transparent column between
cells: the close button's cells are 39 pixels wide, every other cell 28.
Buttons show rows 2 to 20 of a cell, so every glyph is centred on that band.

Pure Python (zlib and struct only) so it runs anywhere. Glyphs are sampled
8 x 8 times per pixel for smooth diagonals and curves; straight edges sit on
pixel boundaries so they stay crisp.

The strip is rendered at 1x, 1.5x and 2x (skin_strip@1.5x.png, 1094 x 30,
and skin_strip@2x.png, 1458 x 40). A scaled strip samples the same glyphs on
a finer grid; each cell starts on the whole device pixel snap(x * scale),
where the program's source rectangle for it starts. --scale renders one.

    scripts/make_skin_strip.py [out.png] [--scale S] [--preview preview.png]

--preview also writes the strip enlarged 8 times over light and dark
backgrounds, for looking at the artwork.
"""
import math
import struct
import sys
import zlib

from art_canvas import parse_args, scaled_path, snap

WIDTH, HEIGHT = 729, 20
SS = 8                   # samples per pixel along each axis
BAND_CENTRE_Y = 11.5     # middle of rows 2..20, the part a button shows

GLYPH = (1.0, 1.0, 1.0)  # white glyphs
GLYPH_ALPHA = {0: 0.94, 1: 1.0, 2: 0.86}
SHADOW_ALPHA = 0.30      # soft drop shadow one pixel below, for light backdrops

# Cell backgrounds per state, as (r, g, b, a) at the top and at the bottom.
PLAIN_BACKGROUNDS = {
    0: None,
    1: ((1.0, 1.0, 1.0, 0.24), (1.0, 1.0, 1.0, 0.16)),
    2: ((0.0, 0.0, 0.0, 0.22), (0.0, 0.0, 0.0, 0.30)),
}
CLOSE_BACKGROUNDS = {
    0: None,
    1: ((0.91, 0.20, 0.20, 0.95), (0.84, 0.13, 0.15, 0.95)),
    2: ((0.66, 0.08, 0.10, 0.97), (0.60, 0.06, 0.08, 0.97)),
}


# --- shape primitives: each is a predicate over cell-local (x, y) -------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def frame(x0, y0, x1, y1, top=1.0, side=1.0):
    """Rectangle outline on pixel boundaries; `top` is the title-bar thickness."""
    outer, inner = rect(x0, y0, x1, y1), rect(x0 + side, y0 + top, x1 - side, y1 - side)
    return lambda x, y: outer(x, y) and not inner(x, y)


def segment(ax, ay, bx, by, width):
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy
    half = width / 2.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
        dx, dy = x - (ax + t * vx), y - (ay + t * vy)
        return dx * dx + dy * dy <= half * half
    return inside


def polyline(points, width, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    parts = [segment(*pts[i], *pts[i + 1], width) for i in range(len(pts) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    """Filled polygon, even-odd rule."""
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                result = not result
        return result
    return inside


def round_rect_outline(x0, y0, x1, y1, radius, width):
    """Outline of a rounded rectangle, `width` thick, inside the given bounds."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0, (y1 - y0) / 2.0

    def distance(x, y):  # signed distance to the rounded outline
        qx, qy = abs(x - cx) - (hx - radius), abs(y - cy) - (hy - radius)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return lambda x, y: -width <= distance(x, y) <= 0.0


def gear(cx, cy, teeth, outer, body, hole, tooth_width):
    directions = [(math.cos(2 * math.pi * k / teeth - math.pi / 2), math.sin(2 * math.pi * k / teeth - math.pi / 2))
                  for k in range(teeth)]

    def inside(x, y):
        dx, dy = x - cx, y - cy
        r2 = dx * dx + dy * dy
        if r2 <= hole * hole:
            return False
        if r2 <= body * body:
            return True
        if r2 > outer * outer:
            return False
        for ux, uy in directions:
            along, across = dx * ux + dy * uy, -dx * uy + dy * ux
            if along > 0 and abs(across) <= tooth_width / 2:
                return True
        return False
    return inside


class PixelMask:
    """A glyph given pixel by pixel: '#' full, '1'..'9' tenths, anything else empty."""

    def __init__(self, left, top, rows):
        self.left, self.top, self.rows = left, top, rows

    def coverage_at(self, px, py):
        r, c = int(math.floor(py)) - self.top, int(math.floor(px)) - self.left
        if 0 <= r < len(self.rows) and 0 <= c < len(self.rows[r]):
            ch = self.rows[r][c]
            if ch == "#":
                return 1.0
            if ch.isdigit():
                return int(ch) / 10.0
        return 0.0


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


# --- the glyphs, in cell-local coordinates ----------------------------------

def close_glyph():
    # A 9 x 9 cross centred on column 19.5 of the 39-pixel cell; the
    # diagonals run through pixel centres so each step is one whole pixel.
    x0, x1, y0, y1 = 15.5, 23.5, 7.5, 15.5
    return union(segment(x0, y0, x1, y1, 1.45), segment(x1, y0, x0, y1, 1.45))


def maximise_glyph():
    return frame(9, 7, 19, 16, top=2)


def restore_glyph():
    back = frame(11, 7, 19, 14)
    front_area = rect(9, 9, 17, 16)
    return union(minus(back, front_area), frame(9, 9, 17, 16, top=2))


def minimise_glyph():
    return rect(9, 12, 19, 13.5)


def menu_glyph():
    arrow = polygon([(10.5, 9.5), (17.5, 9.5), (14.0, 13.0)])
    return union(frame(9, 7, 19, 16), arrow)


def skin_glyph():
    # A T-shirt drawn pixel by pixel: small outlines read best on the grid.
    return PixelMask(8, 7, [
        "..###..###..",
        ".#4..##..4#.",
        "#4........4#",
        "###......###",
        "..#......#..",
        "..#......#..",
        "..#......#..",
        "..#......#..",
        "..########..",
    ])


def message_glyph():
    # A speech bubble with three dots and a tail at the lower left.
    return PixelMask(8, 7, [
        "5##########5",
        "#..........#",
        "#..........#",
        "#.##.##.##.#",
        "#..........#",
        "#..........#",
        "5##########5",
        "..###.......",
        "..##........",
        "..#.........",
    ])


def settings_glyph():
    return gear(14.0, BAND_CENTRE_Y, 8, 5.4, 3.7, 1.8, 1.8)


# caption kind: (glyph, cell width, normal x, hover x, pressed x, backgrounds)
CELLS = [
    (close_glyph, 39, (0, 40, 80), CLOSE_BACKGROUNDS),
    (maximise_glyph, 28, (120, 149, 178), PLAIN_BACKGROUNDS),
    (restore_glyph, 28, (207, 236, 265), PLAIN_BACKGROUNDS),
    (minimise_glyph, 28, (294, 323, 352), PLAIN_BACKGROUNDS),
    (menu_glyph, 28, (381, 410, 439), PLAIN_BACKGROUNDS),
    (skin_glyph, 28, (468, 497, 526), PLAIN_BACKGROUNDS),
    (message_glyph, 28, (555, 584, 613), PLAIN_BACKGROUNDS),
    (settings_glyph, 28, (642, 671, 700), PLAIN_BACKGROUNDS),
]


# --- rendering --------------------------------------------------------------

def coverage(shape, width, scale=1.0, shift=0.0):
    """Fraction of each device pixel of a cell `width` logical pixels wide
    (width x HEIGHT times `scale` device pixels, one spare column) that
    `shape`, moved down `shift` logical pixels, covers."""
    if scale == 1.0:
        if isinstance(shape, PixelMask):
            return [[shape.coverage_at(px, py) for px in range(width)] for py in range(HEIGHT)]
        offsets = [(i + 0.5) / SS for i in range(SS)]
        cov = [[0.0] * width for _ in range(HEIGHT)]
        for py in range(HEIGHT):
            for px in range(width):
                hits = sum(1 for oy in offsets for ox in offsets if shape(px + ox, py + oy))
                cov[py][px] = hits / (SS * SS)
        return cov
    # Scaled: every sample is taken at its logical position; a pixel mask
    # contributes its value at the logical pixel each sample falls in.
    offsets = [(i + 0.5) / SS for i in range(SS)]
    device_width, device_height = int(math.ceil(width * scale)) + 1, snap(HEIGHT * scale)
    if isinstance(shape, PixelMask):
        sample = shape.coverage_at
    else:
        sample = lambda x, y: 1.0 if shape(x, y) else 0.0
    cov = [[0.0] * device_width for _ in range(device_height)]
    for py in range(device_height):
        for px in range(device_width):
            total = sum(sample((px + ox) / scale, (py + oy) / scale - shift) for oy in offsets for ox in offsets)
            cov[py][px] = total / (SS * SS)
    return cov


def over(dst, src):
    """Premultiplied source-over of (r, g, b, a) tuples."""
    k = 1.0 - src[3]
    return tuple(s + d * k for s, d in zip(src, dst))


def premultiplied(colour, alpha):
    return (colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha)


def render(scale=1.0):
    device_height = snap(HEIGHT * scale)
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * snap(WIDTH * scale) for _ in range(device_height)]
    for glyph, width, xs, backgrounds in CELLS:
        cov = coverage(glyph(), width, scale)
        # The drop shadow is the glyph one logical pixel lower.
        shadow_cov = None if scale == 1.0 else coverage(glyph(), width, scale, shift=1.0)
        for state, cell_x in enumerate(xs):
            background = backgrounds[state]
            left = snap(cell_x * scale)
            for py in range(device_height):
                for px in range(snap((cell_x + width) * scale) - left):
                    p = (0.0, 0.0, 0.0, 0.0)
                    if background:
                        if scale == 1.0:
                            t = py / (HEIGHT - 1)
                        else:
                            t = min(1.0, max(0.0, ((py + 0.5) / scale - 0.5) / (HEIGHT - 1)))
                        top, bottom = background
                        c = tuple(a + (b - a) * t for a, b in zip(top, bottom))
                        p = premultiplied(c[:3], c[3])
                    if shadow_cov is None:
                        shadow = cov[py - 1][px] if py > 0 else 0.0
                    else:
                        shadow = shadow_cov[py][px]
                    if shadow:
                        p = over(p, premultiplied((0.0, 0.0, 0.0), SHADOW_ALPHA * shadow))
                    if cov[py][px]:
                        p = over(p, premultiplied(GLYPH, GLYPH_ALPHA[state] * cov[py][px]))
                    pixels[py][left + px] = p
    return pixels


def to_rgba_rows(pixels):
    rows = []
    for row in pixels:
        out = bytearray()
        for r, g, b, a in row:
            if a <= 0.0:
                out += bytes(4)
                continue
            out += bytes(min(255, round(v / a * 255)) for v in (r, g, b))
            out.append(min(255, round(a * 255)))
        rows.append(bytes(out))
    return rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_preview(path, pixels, scale=8):
    """The strip over a dark and a light backdrop, enlarged without smoothing."""
    backdrops = [(0.16, 0.33, 0.55), (0.80, 0.86, 0.92)]
    rows = []
    for backdrop in backdrops:
        for row in pixels:
            out = bytearray()
            for r, g, b, a in row:
                mixed = (r + backdrop[0] * (1 - a), g + backdrop[1] * (1 - a), b + backdrop[2] * (1 - a))
                out += bytes(round(v * 255) for v in mixed) * scale
            rows.extend([bytes(out)] * scale)
    # Plain RGB for the preview: colour type 2.
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    width, height = len(pixels[0]) * scale, len(rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(argv):
    jobs, preview = parse_args(argv, "resources/skin_strip.png")
    for scale, out in jobs:
        pixels = render(scale)
        write_png(out, len(pixels[0]), len(pixels), to_rgba_rows(pixels))
        if preview:
            write_preview(scaled_path(preview, scale), pixels)


if __name__ == "__main__":
    main(sys.argv[1:])
