#!/usr/bin/env python3
"""Writes the small GIF89a files the animated-image tests read.

Every frame covers the whole 8 x 8 canvas with one colour, so a test can tell
which frame is active by reading any pixel: frame 1 red, frame 2 green,
frame 3 blue. Delays are in hundredths of a second, as GIF stores them.

    scripts/make_test_gifs.py [output folder]   (default tests/controls/fixtures)

Files:
  three_frames.gif   3 frames, delays 10, 20, 30, looping
  zero_delays.gif    3 frames, delays 0, 5, 0
  missing_delay.gif  3 frames; the last one has no Graphic Control Extension,
                     so the file itself states only two delays (40, 50)
  static.gif         1 frame, no Graphic Control Extension, no looping block
"""
import os
import struct
import sys

SIZE = 8
PALETTE = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]  # index 0 unused
MIN_CODE_SIZE = 2  # GIF's smallest: enough for a 4-colour palette


def lzw_encode(indices, min_code_size=MIN_CODE_SIZE):
    """GIF-flavoured LZW: variable code width, clear code first, LSB-first bits."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bit_buffer, bit_count = bytearray(), 0, 0

    def emit(code, width):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def fresh_table():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, width = fresh_table()
    emit(clear, width)
    current = ()
    for index in indices:
        extended = current + (index,)
        if extended in table:
            current = extended
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[extended] = next_code
            # The decoder learns each entry one code later, so the width grows
            # only after the entry equal to 2**width has been added.
            if next_code == 1 << width and width < 12:
                width += 1
            next_code += 1
        else:
            emit(clear, width)
            table, next_code, width = fresh_table()
        current = (index,)
    if current:
        emit(table[current], width)
    emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def sub_blocks(data):
    blocks = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks) + b"\x00"


def graphic_control(delay):
    # Disposal 1 (leave in place), no transparency.
    return b"\x21\xF9\x04" + struct.pack("<BHB", 1 << 2, delay, 0) + b"\x00"


def image(colour_index):
    descriptor = b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    data = lzw_encode([colour_index] * (SIZE * SIZE))
    return descriptor + bytes([MIN_CODE_SIZE]) + sub_blocks(data)


def gif(frames, loop=True):
    """frames: list of (colour index, delay or None for no control block)."""
    out = bytearray(b"GIF89a")
    # Global colour table of 2**(1 + 1) = 4 entries, 8 bits per primary.
    out += struct.pack("<HHBBB", SIZE, SIZE, 0xF0 | 1, 0, 0)
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    if loop:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", 0) + b"\x00"
    for colour_index, delay in frames:
        if delay is not None:
            out += graphic_control(delay)
        out += image(colour_index)
    out += b"\x3B"
    return bytes(out)


FIXTURES = {
    "three_frames.gif": gif([(1, 10), (2, 20), (3, 30)]),
    "zero_delays.gif": gif([(1, 0), (2, 5), (3, 0)]),
    "missing_delay.gif": gif([(1, 40), (2, 50), (3, None)]),
    "static.gif": gif([(1, None)], loop=False),
}


def main(argv):
    folder = argv[0] if argv else "tests/controls/fixtures"
    os.makedirs(folder, exist_ok=True)
    for name, data in FIXTURES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
