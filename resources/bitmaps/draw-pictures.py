#!/usr/bin/env python3
"""The pictures the program ships, drawn by the build as PNG files (standard library only).

  draw-pictures.py <output folder>

Picture 100: the busy indicator, six 16 x 16 frames stacked top to bottom, a dot circling a ring;
the key colour (magenta) stands for what shows through.
icon-question, icon-exclamation, icon-information: the alert's 32 x 32 icons, with alpha.
program-icon-16, -32, -48: the program's icon for the desktop, with alpha: a rounded deep blue tile
with the splash's light blue wave and an amber note.
Picture 200: the splash, 420 x 260: a wave over a row of notes on a deep blue ground, and a light band
at the bottom where the splash writes the version and the start-up status.
"""
import math
import os
import struct
import sys
import zlib

KEY = (255, 0, 255)


def write_png(path, width, height, rows, alpha=False):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def busy_indicator():
    size, frames = 16, 6
    rows = []
    for frame in range(frames):
        angle = 2 * math.pi * frame / frames
        dot = (7.5 + 5 * math.sin(angle), 7.5 - 5 * math.cos(angle))
        for y in range(size):
            row = []
            for x in range(size):
                ring = math.hypot(x - 7.5, y - 7.5)
                if math.hypot(x - dot[0], y - dot[1]) <= 2.2:
                    row.append((40, 90, 200))
                elif 4.0 <= ring <= 6.0:
                    row.append((170, 175, 185))
                else:
                    row.append(KEY)
            rows.append(row)
    return size, size * frames, rows


# Glyphs of 5 x 7 cells for the icons' signs.
GLYPHS = {
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
}


def icon(shape, fill, sign, ink):
    """32 x 32 straight RGBA: a disc or a triangle with a sign, edges smoothed by 4 x 4 samples."""
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if shape == "disc":
                        inside += math.hypot(px - 16, py - 16) <= 14.5
                    else:
                        inside += py <= 30 and py >= 3 + abs(px - 16) * 1.7
            alpha = round(255 * inside / 16)
            cx, cy = (x - 8) // 3, (y - 7) // 3 + (1 if shape == "triangle" else 0)
            in_sign = 0 <= cx < 5 and 0 <= cy < 7 and GLYPHS[sign][cy][cx] == "1"
            row.append((ink if in_sign else fill) + (alpha,))
        rows.append(row)
    return rows


def program_icon(size):
    """size x size straight RGBA, drawn on a 48-unit grid and smoothed by 4 x 4 samples."""
    scale = 48.0 / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour, cover = [0.0, 0.0, 0.0], 0
            for sy in range(4):
                for sx in range(4):
                    px, py = (x + (sx + 0.5) / 4) * scale, (y + (sy + 0.5) / 4) * scale
                    # The tile: a square with corners rounded by 9 units.
                    dx, dy = max(0.0, abs(px - 24) - 13), max(0.0, abs(py - 24) - 13)
                    if math.hypot(dx, dy) > 9:
                        continue
                    cover += 1
                    pixel = (round(18 + 52 * py / 48), round(32 + 8 * py / 48), round(74 + 46 * py / 48))
                    wave = 30 + 7 * math.sin(px / 5.0)
                    if abs(py - wave) < 2.4:
                        pixel = (120, 200, 255)
                    # The note: a head and a stem.
                    if math.hypot((px - 19) / 1.3, py - 17) < 4.2 or (21.5 < px < 24.5 and 5 < py < 17):
                        pixel = (250, 190, 60)
                    colour = [c + p for c, p in zip(colour, pixel)]
            if cover:
                row.append(tuple(round(c / cover) for c in colour) + (round(255 * cover / 16),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def splash():
    width, height, band = 420, 260, 40
    top, bottom = (18, 32, 74), (70, 40, 120)
    notes = [(40, 60, 150), (75, 110, 140), (120, 150, 128), (160, 200, 150), (215, 240, 118),
             (255, 300, 138), (310, 330, 160), (345, 390, 126)]
    rows = []
    for y in range(height):
        row = []
        t = y / (height - band)
        for x in range(width):
            if y >= height - band:
                row.append((244, 244, 244) if y > height - band else (180, 180, 190))
                continue
            pixel = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            wave = 70 + 28 * math.sin(x / 23.0) * math.cos(x / 71.0)
            if abs(y - wave) < 2.2:
                pixel = (120, 200, 255)
            for left, right, level in notes:
                if left <= x < right and level <= y < level + 7:
                    pixel = (250, 190, 60)
            row.append(pixel)
        rows.append(row)
    return width, height, rows


# The nudge palette: picture 19795 is the button (two 25 x 26 frames, up and pressed, stacked), the
# icons are 25 x 26 arrows on the key colour: 19110 move right, 19111 move left, 19114/19115 the start
# edge left/right, 19116/19117 the end edge left/right.
NUDGE_ICONS = {19110: ("right", None), 19111: ("left", None), 19114: ("left", "start"),
               19115: ("right", "start"), 19116: ("left", "end"), 19117: ("right", "end")}


def nudge_button():
    width, height = 25, 26
    rows = []
    for frame in range(2):
        face = (200, 200, 204) if frame == 0 else (160, 160, 168)
        for y in range(height):
            row = []
            for x in range(width):
                edge = x in (0, width - 1) or y in (0, height - 1)
                row.append((90, 90, 96) if edge else face)
            rows.append(row)
    return width, 2 * height, rows


def nudge_icon(direction, edge):
    width, height = 25, 26
    ink = set()
    tip, tail = (16, 8) if direction == "right" else (8, 16)
    for x in range(min(tip, tail), max(tip, tail) + 1):
        ink.add((x, 13))
    step = -1 if direction == "right" else 1
    for i in range(5):
        for y in range(13 - i, 14 + i):
            ink.add((tip + step * i, y))
    if edge is not None:
        bar = 5 if edge == "start" else 19
        for y in range(6, 21):
            ink.add((bar, y))
            ink.add((bar + 1, y))
    rows = [[(20, 20, 24) if (x, y) in ink else KEY for x in range(width)] for y in range(height)]
    return width, height, rows


def main(folder):
    os.makedirs(folder, exist_ok=True)
    width, height, rows = busy_indicator()
    write_png(os.path.join(folder, "100.png"), width, height, rows)
    width, height, rows = splash()
    write_png(os.path.join(folder, "200.png"), width, height, rows)
    width, height, rows = nudge_button()
    write_png(os.path.join(folder, "19795.png"), width, height, rows)
    for number, (direction, edge) in NUDGE_ICONS.items():
        width, height, rows = nudge_icon(direction, edge)
        write_png(os.path.join(folder, f"{number}.png"), width, height, rows)
    for name, shape, fill, sign, ink in [
        ("icon-question", "disc", (40, 100, 200), "?", (255, 255, 255)),
        ("icon-exclamation", "triangle", (240, 190, 30), "!", (20, 20, 20)),
        ("icon-information", "disc", (40, 100, 200), "i", (255, 255, 255)),
    ]:
        write_png(os.path.join(folder, name + ".png"), 32, 32, icon(shape, fill, sign, ink), alpha=True)
    for size in (16, 32, 48):
        write_png(os.path.join(folder, "program-icon-%d.png" % size), size, size, program_icon(size), alpha=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: draw-pictures.py <output folder>")
    main(sys.argv[1])
