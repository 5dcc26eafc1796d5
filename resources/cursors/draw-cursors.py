#!/usr/bin/env python3
# The program's 32 x 32 cursor pictures (black shapes with a white outline), drawn by the build into
# <folder>/<resource id>.png: the shapes below are the source, the pictures are never committed.
import os, struct, sys, zlib

SIZE = 32

def png(path, pixels):
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def line(ink, x0, y0, x1, y1, width=1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        y = y0 + (y1 - y0) * i / steps
        for dx in range(width):
            for dy in range(width):
                ink.add((round(x) + dx, round(y) + dy))

def box(ink, x0, y0, x1, y1):
    for x in range(x0, x1):
        for y in range(y0, y1):
            ink.add((x, y))

def circle(ink, cx, cy, r, filled=False):
    for x in range(SIZE):
        for y in range(SIZE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r and (filled or d >= r - 1.5):
                ink.add((x, y))

def split(ink, horizontal):
    a = lambda x, y: (x, y) if horizontal else (y, x)
    for off in (13, 17):
        line(ink, *a(off, 4), *a(off, 27))
    for sign, x in ((-1, 10), (1, 20)):
        line(ink, *a(x, 15), *a(x + sign * 7, 15))
        line(ink, *a(x + sign * 7, 15), *a(x + sign * 4, 12))
        line(ink, *a(x + sign * 7, 15), *a(x + sign * 4, 18))

def speaker(ink):
    box(ink, 6, 12, 11, 20)
    for i in range(8):
        line(ink, 11 + i, 12 - i, 11 + i, 19 + i)

def draw(name):
    ink = set()
    if name == "split-horizontal":
        split(ink, True)
    elif name == "split-vertical":
        split(ink, False)
    elif name == "pencil":
        line(ink, 4, 27, 24, 7, 3)
        line(ink, 2, 29, 4, 27, 1)
    elif name == "erasor":
        for i in range(8):
            line(ink, 4 + i, 24 - i, 16 + i, 12 - i, 1)
        box(ink, 4, 25, 14, 27)
    elif name == "scissor":
        line(ink, 15, 2, 10, 20, 2)
        line(ink, 15, 2, 20, 20, 2)
        circle(ink, 9, 24, 4)
        circle(ink, 21, 24, 4)
    elif name == "brush":
        line(ink, 10, 21, 26, 5, 3)
        box(ink, 3, 24, 8, 29)
        line(ink, 7, 24, 10, 21, 2)
    elif name == "magnifier":
        circle(ink, 12, 12, 8)
        line(ink, 18, 18, 27, 27, 3)
    elif name == "paint":
        for i in range(10):
            line(ink, 8 + i, 8 + i, 20 - i + 8, 8 + i)
        line(ink, 5, 20, 5, 28, 2)
    elif name == "mute":
        speaker(ink)
        line(ink, 21, 11, 28, 20, 2)
        line(ink, 28, 11, 21, 20, 2)
    elif name == "speaker":
        speaker(ink)
        for r in (5, 9):
            for y in range(16 - r, 17 + r):
                x = 19 + int((r * r - (y - 16) ** 2) ** 0.5)
                ink.add((x, y))
    elif name == "scrub":
        speaker(ink)
        line(ink, 21, 16, 29, 16, 2)
        line(ink, 21, 16, 24, 13)
        line(ink, 21, 16, 24, 19)
        line(ink, 29, 16, 26, 13)
        line(ink, 29, 16, 26, 19)
    elif name == "glue":
        box(ink, 6, 6, 18, 9)
        box(ink, 6, 9, 9, 26)
        line(ink, 12, 14, 26, 14, 2)
        line(ink, 12, 20, 26, 20, 2)
    elif name == "lock-arrow":
        for i in range(12):
            line(ink, 2, 2 + i, 2 + i, 2 + i)
        line(ink, 6, 12, 10, 20, 2)
        box(ink, 16, 21, 27, 29)
        circle(ink, 21, 20, 4)
    outline = {(x + dx, y + dy) for (x, y) in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - ink
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if (x, y) in ink:
                row.append((0, 0, 0, 255))
            elif (x, y) in outline:
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels

NAMES = {1008: "split-horizontal", 1009: "split-vertical", 1011: "pencil", 1012: "erasor",
         1013: "scissor", 1014: "brush", 1015: "magnifier", 1016: "paint", 1017: "mute", 1018: "speaker",
         1021: "glue", 1022: "scrub", 1026: "lock-arrow"}

if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: draw-cursors.py <output folder>")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for rid, name in NAMES.items():
        png(os.path.join(folder, f"{rid}.png"), draw(name))
