#!/usr/bin/env python3
"""Draws the program icon (a cloud with a magnifying glass on a blue tile)
and writes resources/program.ico with 16, 32 and 48 pixel images.
Pure Python so it runs anywhere; shapes are supersampled for smooth edges."""
import math
import struct
import sys

SS = 4  # supersampling factor per axis


def inside_round_rect(x, y, r):
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def sample(x, y):
    """Colour (r, g, b, a) of the artwork at unit coordinates x, y."""
    if not inside_round_rect(x, y, 0.2):
        return (0, 0, 0, 0)
    # Tile: vertical blue gradient.
    t = y
    colour = (int(40 + 30 * t), int(140 - 40 * t), int(235 - 35 * t), 255)
    # Cloud: three circles and a base bar.
    cloud = [((0.36, 0.50), 0.15), ((0.55, 0.42), 0.19), ((0.72, 0.54), 0.12)]
    in_cloud = any((x - cx) ** 2 + (y - cy) ** 2 <= r * r for (cx, cy), r in cloud)
    in_cloud = in_cloud or (0.30 <= x <= 0.76 and 0.50 <= y <= 0.66)
    if in_cloud:
        colour = (255, 255, 255, 255)
    # Magnifier ring and handle, in orange, over the cloud's lower right.
    gx, gy, gr = 0.62, 0.62, 0.14
    d = math.hypot(x - gx, y - gy)
    if gr - 0.045 <= d <= gr:
        colour = (255, 160, 30, 255)
    hx0, hy0, hx1, hy1 = gx + gr * 0.7, gy + gr * 0.7, 0.86, 0.86
    vx, vy = hx1 - hx0, hy1 - hy0
    u = max(0.0, min(1.0, ((x - hx0) * vx + (y - hy0) * vy) / (vx * vx + vy * vy)))
    if math.hypot(x - (hx0 + u * vx), y - (hy0 + u * vy)) <= 0.045:
        colour = (255, 160, 30, 255)
    return colour


def render(size):
    """BGRA rows, bottom-up as a DIB expects."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = sample((px + (sx + 0.5) / SS) / size, (py + (sy + 0.5) / SS) / size)
                    acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a == 0:
                row += bytes(4)
            else:
                row += bytes((round(acc[2] / acc[3]), round(acc[1] / acc[3]), round(acc[0] / acc[3]), round(a)))
        rows.append(bytes(row))
    return b"".join(reversed(rows))


def dib_entry(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = render(size)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def main(out):
    sizes = [16, 32, 48]
    entries = [dib_entry(s) for s in sizes]
    data = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, e in zip(sizes, entries):
        data += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(e), offset)
        offset += len(e)
    data += b"".join(entries)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/program.ico")
