#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the 32 x 32 logo "Cinetrove.png": a film reel on a rounded blue tile.

Only the standard library is used: the shapes are sampled 4 x 4 times per pixel for smooth
edges and written as an RGBA PNG. Run it from this folder to rebuild the picture.
"""
import math
import struct
import zlib

SIZE = 32
SAMPLES = 4


def in_rounded_square(x, y, margin, radius):
    lo, hi = margin, SIZE - margin
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return lo <= x <= hi and lo <= y <= hi and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The colour (r, g, b, a) of one sample point, or None outside the logo."""
    if not in_rounded_square(x, y, 1, 6):
        return None
    c = SIZE / 2
    d = math.hypot(x - c, y - c)
    if d <= 11.5:
        # The reel: a light disc with five holes around a small hub.
        for k in range(5):
            a = -math.pi / 2 + k * 2 * math.pi / 5
            if math.hypot(x - (c + 6.2 * math.cos(a)), y - (c + 6.2 * math.sin(a))) <= 2.6:
                return (30, 60, 120, 255)
        if d <= 1.6:
            return (30, 60, 120, 255)
        return (200, 200, 190, 255) if d <= 2.6 else (235, 235, 225, 255)
    # The tile fades from a bright blue at the top to a deep blue at the bottom.
    t = y / SIZE
    return (int(60 - 30 * t), int(120 - 60 * t), int(210 - 90 * t), 255)


def pixel(px, py):
    total = [0, 0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            col = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if col:
                for i in range(3):
                    total[i] += col[i] * col[3]
                total[3] += col[3]
    n = SAMPLES * SAMPLES
    if total[3] == 0:
        return (0, 0, 0, 0)
    return tuple(total[i] // total[3] for i in range(3)) + (total[3] // n,)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    with open("Cinetrove.png", "wb") as out:
        out.write(png([[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]))
