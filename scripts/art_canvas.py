"""Small RGBA canvas for the artwork generators of the buttons, radios and
message box: shapes are signed-distance functions sampled several times per
pixel, painted with solid colours or gradients, composited "over", and
written as 8-bit RGBA PNG files. Pure Python (zlib and struct only).

Every picture is drawn in logical pixels (96 DPI) and rendered at a scale:
1 for the original file, 1.5 and 2 for the variants the program picks on
denser screens. The scaled canvas samples the same shapes on a finer grid,
so edges stay sharp instead of being stretched.
"""
import math
import os
import struct
import zlib

SS = 6  # samples per pixel along each axis
SCALES = (1.0, 1.5, 2.0)  # the variants every picture is rendered at


def snap(v):
    """A logical coordinate times the scale, to the nearest device pixel (halves
    round up, as the toolkit's std::round does for positive values)."""
    return int(math.floor(v + 0.5))


def scaled_path(path, scale):
    """resources/x.png at scale 1, resources/x@1.5x.png and x@2x.png at the others."""
    if scale == 1.0:
        return path
    stem, ext = os.path.splitext(path)
    return "%s@%gx%s" % (stem, scale, ext)


# --- shapes: signed distance in pixels, negative inside ----------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def round_rect(x0, y0, x1, y1, r):
    """Rectangle [x0, x1] x [y0, y1] with corner radius r."""
    hx, hy = (x1 - x0) / 2.0, (y1 - y0) / 2.0
    cx, cy = x0 + hx, y0 + hy

    def dist(x, y):
        qx, qy = abs(x - cx) - (hx - r), abs(y - cy) - (hy - r)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return dist


def segment(ax, ay, bx, by, width):
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy or 1e-9

    def dist(x, y):
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
        return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) - width / 2.0
    return dist


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def arc(cx, cy, r, start_deg, end_deg, width, steps=24):
    """Stroke along a circle arc; angles in degrees, clockwise on screen (y down)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polyline(pts, width)


def polygon(points, rounding=0.0):
    """Convex or concave polygon (even-odd), optionally with rounded edges."""
    n = len(points)

    def dist(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            vx, vy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)))
            d = min(d, math.hypot(x - (x0 + t * vx), y - (y0 + t * vy)))
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * vx / (y1 - y0):
                inside = not inside
        return (-d if inside else d) - rounding
    return dist


def ring(shape, width):
    """The band of `width` pixels just inside the outline of `shape`."""
    return lambda x, y: max(shape(x, y), -shape(x, y) - width)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


# --- paints: colour (r, g, b, a) in 0..1 at a point ---------------------------

def solid(colour):
    return lambda x, y: colour


def vertical(y0, top, y1, bottom):
    def paint(x, y):
        t = min(1.0, max(0.0, (y - y0) / ((y1 - y0) or 1e-9)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return paint


def radial(cx, cy, r, inner, outer):
    def paint(x, y):
        t = min(1.0, math.hypot(x - cx, y - cy) / r)
        return tuple(a + (b - a) * t for a, b in zip(inner, outer))
    return paint


def rgb(hex_colour, alpha=1.0):
    return ((hex_colour >> 16 & 255) / 255.0, (hex_colour >> 8 & 255) / 255.0, (hex_colour & 255) / 255.0, alpha)


class Canvas:
    """Premultiplied RGBA floats, row by row. Sizes, shapes and clips are in
    logical pixels; the canvas holds width x height times `scale` device pixels."""

    def __init__(self, width, height, scale=1.0):
        self.scale = scale
        self.width, self.height = snap(width * scale), snap(height * scale)
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * self.width for _ in range(self.height)]
        self.anchor(0, 0)

    def anchor(self, x, y):
        """From now on logical (x, y) sits on the corner of device pixel
        (snap(x * scale), snap(y * scale)). A sprite anchors each cell at its
        origin, so every cell starts on a whole pixel, where the program's
        source rectangle for it starts too."""
        self.origin = (x, y, snap(x * self.scale), snap(y * self.scale))

    def logical(self, dx, dy):
        """The logical point at device position (dx, dy)."""
        if self.scale == 1.0:
            return dx, dy
        ox, oy, dox, doy = self.origin
        return ox + (dx - dox) / self.scale, oy + (dy - doy) / self.scale

    def fill(self, shape, paint, clip=None):
        """Composites `paint` over the canvas where `shape` covers, inside `clip`
        (x0, y0, x1, y1, logical pixels)."""
        if clip:
            x0, y0, x1, y1 = (snap(v * self.scale) for v in clip)
        else:
            x0, y0, x1, y1 = 0, 0, self.width, self.height
        step = 1.0 / SS
        for py in range(max(0, y0), min(self.height, y1)):
            row = self.px[py]
            for px in range(max(0, x0), min(self.width, x1)):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        x, y = self.logical(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                        if shape(x, y) <= 0.0:
                            hits += 1
                if not hits:
                    continue
                cover = hits / float(SS * SS)
                r, g, b, a = paint(*self.logical(px + 0.5, py + 0.5))
                a *= cover
                dr, dg, db, da = row[px]
                row[px] = (r * a + dr * (1 - a), g * a + dg * (1 - a), b * a + db * (1 - a), a + da * (1 - a))

    def rgba_rows(self):
        rows = []
        for row in self.px:
            out = bytearray()
            for r, g, b, a in row:
                if a <= 1e-6:
                    out += bytes(4)
                    continue
                out += bytes(min(255, round(v / a * 255)) for v in (r, g, b))
                out.append(min(255, round(a * 255)))
            rows.append(bytes(out))
        return rows

    def write_png(self, path):
        write_png(path, self.width, self.height, self.rgba_rows(), colour_type=6)

    def write_preview(self, path, scale=8, backdrops=((0.16, 0.33, 0.55), (0.86, 0.91, 0.96))):
        """The artwork over a dark and a light backdrop, enlarged without smoothing."""
        rows = []
        for backdrop in backdrops:
            for row in self.px:
                out = bytearray()
                for r, g, b, a in row:
                    mixed = (r + backdrop[0] * (1 - a), g + backdrop[1] * (1 - a), b + backdrop[2] * (1 - a))
                    out += bytes(min(255, round(v * 255)) for v in mixed) * scale
                rows.extend([bytes(out)] * scale)
        write_png(path, self.width * scale, len(rows), rows, colour_type=2)


def write_png(path, width, height, rows, colour_type):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def parse_args(argv, default_out):
    """[out.png] [--scale S] [--preview preview.png]

    Returns the (scale, path) pairs to render and the preview path. Without
    --scale and without out.png every scale of SCALES is rendered beside
    default_out; an out.png alone renders scale 1."""
    args = list(argv)
    preview = _take_option(args, "--preview")
    scale = _take_option(args, "--scale")
    if scale is not None:
        scale = float(scale)
        return [(scale, args[0] if args else scaled_path(default_out, scale))], preview
    if args:
        return [(1.0, args[0])], preview
    return [(s, scaled_path(default_out, s)) for s in SCALES], preview


def _take_option(args, name):
    if name not in args:
        return None
    i = args.index(name)
    value = args[i + 1]
    del args[i:i + 2]
    return value


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def translate(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)
