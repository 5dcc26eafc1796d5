#!/usr/bin/env python3
"""The pictures of the program's own skin, drawn by the build as PNG files (standard library only).

  draw-skin.py <skin folder>

Writes <skin folder>/images/<name>.png for every picture that resources/skin/pictures.xml names; the
build copies the skin's XML files beside them, so that the folder is a whole skin.
The look: a dark grey ground, soft light edges, one blue accent; shapes are drawn with 4 x 4 samples
per pixel so that their edges are smooth. Controls draw their pictures without alpha, so every
picture is laid on the ground it sits on before it is written.
"""
import colorsys
import math
import os
import struct
import sys
import zlib

# The palette shared with the scheme in skin.xml.
GROUND = (43, 45, 49)
PANEL = (48, 50, 55)
DIALOG = (47, 49, 54)
FIELD = (26, 27, 30)
FACE = (58, 61, 67)
FACE_LIGHT = (74, 78, 85)
EDGE = (23, 24, 26)
TEXT = (216, 218, 222)
DIM = (120, 124, 131)
ACCENT = (76, 155, 232)
GREEN = (86, 200, 120)
AMBER = (232, 180, 60)
RED = (222, 80, 72)
TEAL = (72, 196, 176)
ON_FACE = (34, 58, 88)
LIST = (35, 36, 40)
EVENT = (74, 110, 150)  # the skin's "eventBack": the name bars the event icons sit on
# The mask colour of pictures laid over changing grounds (pictures.xml names it as their "mask").
MASK = (255, 0, 255)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples with components 0..255."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in pixels)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


class Canvas:
    """A picture in premultiplied floating point RGBA, painted shape by shape with coverage."""

    SAMPLES = 4

    def __init__(self, width, height, ground=None):
        self.width, self.height = width, height
        fill = (0.0, 0.0, 0.0, 0.0) if ground is None else tuple(c / 255.0 for c in ground) + (1.0,)
        self.pixels = [[list(fill) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = (color[3] / 255.0 if len(color) > 3 else 1.0) * min(coverage, 1.0)
        pixel = self.pixels[y][x]
        for i in range(3):
            pixel[i] = color[i] / 255.0 * alpha + pixel[i] * (1 - alpha)
        pixel[3] = alpha + pixel[3] * (1 - alpha)

    def paint(self, inside, box, color):
        """inside(x, y) -> bool for a point; color: a colour or a function of (x, y) giving one."""
        n = self.SAMPLES
        x0, y0, x1, y1 = (max(0, int(math.floor(box[0]))), max(0, int(math.floor(box[1]))),
                          min(self.width, int(math.ceil(box[2]))), min(self.height, int(math.ceil(box[3]))))
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for sy in range(n) for sx in range(n) if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n))
                if hits:
                    self.blend(x, y, color(x + 0.5, y + 0.5) if callable(color) else color, hits / (n * n))

    def rect(self, x0, y0, x1, y1, color, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + 1e-9
        self.paint(inside, (x0, y0, x1, y1), color)

    def circle(self, cx, cy, r, color, inner=0.0):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return inner * inner <= d <= r * r
        self.paint(inside, (cx - r, cy - r, cx + r, cy + r), color)

    def line(self, ax, ay, bx, by, width, color):
        length2 = (bx - ax) ** 2 + (by - ay) ** 2 or 1e-9
        half = width / 2.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
            return (x - ax - t * (bx - ax)) ** 2 + (y - ay - t * (by - ay)) ** 2 <= half * half
        self.paint(inside, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half), color)

    def polygon(self, points, color):
        def inside(x, y):
            hit = False
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[i - 1]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.paint(inside, (min(xs), min(ys), max(xs), max(ys)), color)

    def arc(self, cx, cy, r, width, start, end, color):
        """A stroke along the circle from angle start to end in degrees, clockwise from straight up."""
        half = width / 2.0

        def inside(x, y):
            a = math.degrees(math.atan2(x - cx, cy - y)) % 360.0
            if not (start <= a <= end or start <= a + 360.0 <= end):
                return False
            return abs(math.hypot(x - cx, y - cy) - r) <= half
        self.paint(inside, (cx - r - half, cy - r - half, cx + r + half, cy + r + half), color)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                if 0 <= top + y < self.height and 0 <= left + x < self.width:
                    self.pixels[top + y][left + x] = list(other.pixels[y][x])

    def save(self, path, ground):
        """Written opaque, laid on the ground colour."""
        rows = []
        for row in self.pixels:
            rows.append([tuple(int(round(min(1.0, pixel[i] + ground[i] / 255.0 * (1 - pixel[3])) * 255))
                               for i in range(3)) + (255,) for pixel in row])
        write_png(path, self.width, self.height, rows)

    def save_masked(self, path, fringe):
        """For pictures drawn over grounds of several colours: what the shape barely covers becomes
        the mask colour the skin names for the picture; the shape's soft edge is laid on the fringe
        colour, the ground it mostly sits on."""
        rows = []
        for row in self.pixels:
            out = []
            for pixel in row:
                if pixel[3] < 0.35:
                    out.append(MASK + (255,))
                else:
                    out.append(tuple(int(round(min(1.0, pixel[i] + fringe[i] / 255.0 * (1 - pixel[3])) * 255))
                                     for i in range(3)) + (255,))
            rows.append(out)
        write_png(path, self.width, self.height, rows)


def vertical_gradient(top, bottom, y0, y1):
    def color(_x, y):
        t = min(1.0, max(0.0, (y - y0) / float(y1 - y0 or 1)))
        return tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
    return color


def horizontal_gradient(left, right, x0, x1):
    def color(x, _y):
        t = min(1.0, max(0.0, (x - x0) / float(x1 - x0 or 1)))
        return tuple(int(left[i] + (right[i] - left[i]) * t) for i in range(3))
    return color


def lighter(color, amount):
    return tuple(min(255, c + amount) for c in color[:3])


# ---- the colour picker's wheel ---------------------------------------------------------------------

def colour_circle(size=140):
    """Hue round the rim, grey in the middle, laid out as the round selector reads it back: angle 0
    straight up, growing counter-clockwise, saturation from the centre out."""
    canvas = Canvas(size, size)
    radius = size / 2.0

    def colour(x, y):
        dx, dy = size // 2 - x, size // 2 - y
        angle = math.atan2(dx, dy) % (2 * math.pi)
        saturation = min(1.0, math.hypot(dx, dy) / radius)
        r, g, b = colorsys.hls_to_rgb(angle / (2 * math.pi), 0.5, saturation)
        return (int(r * 255), int(g * 255), int(b * 255))
    canvas.circle(size / 2.0, size / 2.0, radius, colour)
    canvas.circle(size / 2.0, size / 2.0, radius, EDGE + (160,), inner=radius - 1.0)
    return canvas


# ---- expandable views --------------------------------------------------------------------------------

def expand_button(size=18):
    canvas = Canvas(size, size)
    canvas.rect(0, 0, size, size, EDGE, radius=3)
    canvas.rect(1, 1, size - 1, size - 1, vertical_gradient(FACE_LIGHT, FACE, 1, size - 1), radius=2.5)
    return canvas


def expand_icon(size=10):
    canvas = Canvas(size, size)
    canvas.polygon([(1, 3), (size - 1, 3), (size / 2.0, size - 2)], TEXT)
    return canvas


def list_arrow(size=10):
    canvas = Canvas(size, size)
    canvas.polygon([(1, 1), (size - 1, size / 2.0), (1, size - 1)], ACCENT)
    return canvas


def expand_header(width=480, height=22):
    canvas = Canvas(width, height, PANEL)
    canvas.rect(0, 0, width, height, vertical_gradient(FACE_LIGHT, FACE, 0, height))
    canvas.rect(0, height - 1, width, height, EDGE)
    canvas.rect(0, 0, width, 1, lighter(FACE_LIGHT, 12))
    return canvas


def expand_body(width=480, height=8):
    canvas = Canvas(width, height, PANEL)
    canvas.rect(0, 0, 1, height, lighter(PANEL, 10))
    return canvas


# ---- the transport panel -------------------------------------------------------------------------

def transport_panel(width=640, height=84):
    canvas = Canvas(width, height, GROUND)
    canvas.rect(0, 0, width, height, EDGE, radius=6)
    canvas.rect(1, 1, width - 1, height - 1, vertical_gradient(FACE, PANEL, 1, height - 1), radius=5)
    canvas.rect(2, 1, width - 2, 2, lighter(FACE_LIGHT, 10))
    # The time display's recess and the button row's.
    canvas.rect(200, 12, 440, 72, EDGE, radius=4)
    canvas.rect(201, 13, 439, 71, FIELD, radius=3.5)
    canvas.rect(14, 46, 186, 72, EDGE, radius=4)
    canvas.rect(15, 47, 185, 71, vertical_gradient(GROUND, PANEL, 47, 71), radius=3.5)
    canvas.rect(454, 12, 626, 72, EDGE, radius=4)
    canvas.rect(455, 13, 625, 71, vertical_gradient(GROUND, PANEL, 13, 71), radius=3.5)
    return canvas


# ---- tool icons ----------------------------------------------------------------------------------

def tool_icon(kind, size=20):
    canvas = Canvas(size, size)
    if kind == "arrow":
        canvas.polygon([(5, 2), (5, 16), (8.5, 12.5), (11, 18), (13, 17), (10.5, 11.5), (15, 11.5)], TEXT)
    elif kind == "trim":
        canvas.line(4, 10, 16, 10, 2, TEXT)
        canvas.polygon([(2, 10), (6, 6.5), (6, 13.5)], TEXT)
        canvas.polygon([(18, 10), (14, 6.5), (14, 13.5)], TEXT)
        canvas.line(10, 3, 10, 17, 1.5, ACCENT)
    elif kind == "draw":
        canvas.line(5, 15, 14, 6, 3.2, TEXT)
        canvas.polygon([(3, 17), (4, 13.5), (6.5, 16)], ACCENT)
        canvas.line(14, 6, 16, 4, 3.2, DIM)
    elif kind == "line":
        canvas.line(4, 16, 16, 4, 1.8, TEXT)
        canvas.circle(4, 16, 2.2, ACCENT)
        canvas.circle(16, 4, 2.2, ACCENT)
    elif kind == "erase":
        canvas.polygon([(3, 13), (10, 6), (17, 13), (13, 17), (7, 17)], TEXT)
        canvas.polygon([(3, 13), (7, 9), (11, 13), (7, 17)], ACCENT)
    elif kind == "zoom":
        canvas.circle(8.5, 8.5, 5.5, TEXT, inner=3.8)
        canvas.line(12.5, 12.5, 17, 17, 3, TEXT)
        canvas.line(6, 8.5, 11, 8.5, 1.5, ACCENT)
        canvas.line(8.5, 6, 8.5, 11, 1.5, ACCENT)
    elif kind == "glue":
        canvas.polygon([(4, 4), (12, 4), (12, 7), (7, 7), (7, 16), (4, 16)], TEXT)
        canvas.line(9, 10, 16, 10, 2, TEXT)
        canvas.line(9, 14, 16, 14, 2, TEXT)
        canvas.circle(14, 5, 2.2, ACCENT)
    elif kind == "hitpoint":
        canvas.line(10, 3, 10, 17, 1.5, TEXT)
        canvas.polygon([(6, 3), (14, 3), (10, 7)], TEXT)
        canvas.line(5, 15, 15, 5, 1.8, ACCENT)
    elif kind == "mute":
        canvas.polygon([(3, 8), (7, 8), (11, 4), (11, 16), (7, 12), (3, 12)], TEXT)
        canvas.line(13, 7, 18, 13, 1.8, ACCENT)
        canvas.line(18, 7, 13, 13, 1.8, ACCENT)
    elif kind == "speaker":
        canvas.polygon([(3, 8), (7, 8), (11, 4), (11, 16), (7, 12), (3, 12)], TEXT)
        canvas.line(14, 7, 15.5, 10, 1.5, ACCENT)
        canvas.line(15.5, 10, 14, 13, 1.5, ACCENT)
        canvas.line(16.5, 5, 18.5, 10, 1.5, ACCENT)
        canvas.line(18.5, 10, 16.5, 15, 1.5, ACCENT)
    elif kind == "scrub":
        canvas.polygon([(3, 8), (6, 8), (9, 5), (9, 15), (6, 12), (3, 12)], TEXT)
        canvas.line(11, 10, 18, 10, 1.5, ACCENT)
        canvas.polygon([(11, 10), (13.5, 7.5), (13.5, 12.5)], ACCENT)
        canvas.polygon([(18, 10), (15.5, 7.5), (15.5, 12.5)], ACCENT)
    elif kind == "split":
        canvas.circle(6, 14, 2.6, TEXT, inner=1.4)
        canvas.circle(14, 14, 2.6, TEXT, inner=1.4)
        canvas.line(7.5, 12, 14, 3, 1.6, TEXT)
        canvas.line(12.5, 12, 6, 3, 1.6, TEXT)
        canvas.line(10, 2, 10, 18, 1, ACCENT)
    elif kind == "stroke":
        for x in (4, 10, 16):
            canvas.polygon([(x, 13), (x + 2.5, 10.5), (x + 5, 13), (x + 2.5, 15.5)], TEXT)
        canvas.line(3, 6, 17, 6, 1.8, ACCENT)
        canvas.polygon([(18, 6), (15, 3.5), (15, 8.5)], ACCENT)
    elif kind == "range":
        canvas.polygon([(5, 5), (15, 5), (15, 15), (5, 15)], ACCENT)
        canvas.line(4, 3, 4, 17, 1.8, TEXT)
        canvas.line(16, 3, 16, 17, 1.8, TEXT)
    elif kind == "paint":
        canvas.rect(3, 4, 15, 9, TEXT, radius=1.5)
        canvas.line(15, 6.5, 17, 6.5, 1.5, TEXT)
        canvas.line(17, 6.5, 17, 11, 1.5, TEXT)
        canvas.line(17, 11, 10, 11, 1.5, TEXT)
        canvas.line(10, 11, 10, 17, 2.4, ACCENT)
    elif kind == "parabola":
        for i in range(12):
            x0, x1 = 3 + i * 14 / 12, 3 + (i + 1) * 14 / 12
            canvas.line(x0, 17 - ((x0 - 3) / 14) ** 2 * 14, x1, 17 - ((x1 - 3) / 14) ** 2 * 14, 1.8, TEXT)
        canvas.circle(3, 17, 1.8, ACCENT)
    elif kind in ("sine", "triangle", "square"):
        points = wave_points(kind, 2, 18, 10, 6)
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            canvas.line(ax, ay, bx, by, 1.6, TEXT)
    return canvas


def wave_points(kind, x0, x1, middle, height):
    """Two periods of a wave from x0 to x1 around a middle line, as a list of points."""
    if kind == "triangle":
        step = (x1 - x0) / 4
        return [(x0 + i * step, middle + (height if i % 2 else -height)) for i in range(5)]
    if kind == "square":
        step = (x1 - x0) / 4
        points = []
        for i in range(4):
            y = middle - height if i % 2 == 0 else middle + height
            points += [(x0 + i * step, y), (x0 + (i + 1) * step, y)]
        return points
    return [(x0 + i * (x1 - x0) / 32, middle - height * math.sin(i / 32 * 4 * math.pi)) for i in range(33)]


# The skin's cursors, 32 x 32 monochrome cursor files: a small cross at the hot spot (4, 4) and the
# tool's shape beside it, black with a white outline.
CURSORS = {"curPaint": "paint", "curParab": "parabola", "curSine": "sine", "curTriangle": "triangle",
           "curSquare": "square"}


def cursor_ink(kind):
    ink = set()

    def dot_line(ax, ay, bx, by):
        steps = int(max(abs(bx - ax), abs(by - ay), 1))
        for i in range(steps + 1):
            ink.add((round(ax + (bx - ax) * i / steps), round(ay + (by - ay) * i / steps)))

    dot_line(0, 4, 8, 4)
    dot_line(4, 0, 4, 8)
    if kind == "paint":
        for y in range(12, 17):
            dot_line(12, y, 26, y)
        dot_line(26, 14, 29, 14)
        dot_line(29, 14, 29, 20)
        dot_line(29, 20, 20, 20)
        for x in (19, 20):
            dot_line(x, 20, x, 29)
    elif kind == "parabola":
        points = [(12 + i, 28 - (i / 16) ** 2 * 16) for i in range(17)]
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dot_line(ax, ay, bx, by)
    else:
        points = wave_points(kind, 11, 29, 20, 6)
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dot_line(ax, ay, bx, by)
    return {(x, y) for (x, y) in ink if 0 <= x < 32 and 0 <= y < 32}


def write_cursor(path, ink, hot=(4, 4)):
    outline = {(x + dx, y + dy) for (x, y) in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - ink
    xor_mask, and_mask = bytearray(128), bytearray(128)
    for y in range(32):
        row = 31 - y  # stored bottom row first
        for x in range(32):
            byte, bit = row * 4 + x // 8, 7 - x % 8
            if (x, y) in ink:
                continue  # AND 0, XOR 0: black
            if (x, y) in outline:
                xor_mask[byte] |= 1 << bit  # AND 0, XOR 1: white
            else:
                and_mask[byte] |= 1 << bit  # AND 1, XOR 0: transparent
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + bytes(xor_mask) + bytes(and_mask)
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 2, 0, hot[0], hot[1], len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


def event_icon(kind):
    """The small marks in an event's name bar: a padlock for edit-locked events, two linked frames
    for shared copies."""
    canvas = Canvas(9, 10)
    if kind == "lock":
        canvas.circle(4.5, 4, 3, TEXT, inner=1.8)
        canvas.rect(0.5, 4.5, 8.5, 10, TEXT, radius=1)
        canvas.rect(3.8, 6, 5.2, 8.5, EVENT)
    else:
        canvas.rect(0.5, 0.5, 6, 6, TEXT, radius=0.5)
        canvas.rect(1.7, 1.7, 4.8, 4.8, EVENT)
        canvas.rect(3, 4, 8.5, 9.5, TEXT, radius=0.5)
        canvas.rect(4.2, 5.2, 7.3, 8.3, EVENT)
    return canvas


def track_background(kind, width=8, height=376):
    """Strips that track control areas tile across their rows: the selected and record-armed states,
    and the indent strip of tracks inside folders."""
    canvas = Canvas(width, height, GROUND)
    if kind == "select":
        canvas.rect(0, 0, width, height, vertical_gradient(lighter(FACE, 30), FACE, 0, 40))
    elif kind == "record":
        canvas.rect(0, 0, width, height, vertical_gradient((150, 62, 58), (104, 44, 42), 0, 40))
    else:
        canvas.rect(0, 0, width, height, LIST)
    return canvas


def on_off_button(option, size=30):
    """A tool button's four looks above each other, one pixel wider than the button: off, off
    pressed, on, on pressed; an option button has a small corner mark that opens its options. On is
    a deep blue face in an accent rim, so that the icons' own blue marks still show on it."""
    canvas = Canvas(size + 1, 4 * size)
    for frame, face in enumerate((FACE, FACE_LIGHT, ON_FACE, lighter(ON_FACE, 14))):
        top = frame * size
        canvas.rect(0, top, size, top + size, EDGE, radius=4)
        if frame >= 2:
            canvas.rect(1, top + 1, size - 1, top + size - 1, ACCENT, radius=3.5)
            canvas.rect(2.5, top + 2.5, size - 2.5, top + size - 2.5,
                        vertical_gradient(lighter(face, 12), face, top + 2, top + size - 2), radius=2.5)
        else:
            canvas.rect(1, top + 1, size - 1, top + size - 1,
                        vertical_gradient(lighter(face, 16), face, top + 1, top + size - 1), radius=3.5)
        if option:
            canvas.polygon([(size - 9, top + size - 3), (size - 3, top + size - 3), (size - 3, top + size - 9)], TEXT)
    return canvas


def lane_switch(kind, width=29, height=16):
    """The solo and mute switches of an editor lane's header, four looks above each other: off, off
    pressed, on, on pressed. Solo lights amber with a dot, mute red with a bar."""
    lit = AMBER if kind == "solo" else RED
    canvas = Canvas(width, 4 * height)
    for frame in range(4):
        top = frame * height
        on = frame >= 2
        face = lit if on else (FACE_LIGHT if frame == 1 else FACE)
        if frame == 3:
            face = lighter(lit, 20)
        canvas.rect(0, top, width, top + height, EDGE, radius=3)
        canvas.rect(1, top + 1, width - 1, top + height - 1,
                    vertical_gradient(lighter(face, 16), face, top + 1, top + height - 1), radius=2.5)
        mark = EDGE if on else TEXT
        if kind == "solo":
            canvas.circle(width / 2, top + height / 2, 3.2, mark)
        else:
            canvas.rect(width / 2 - 6, top + height / 2 - 1.5, width / 2 + 6, top + height / 2 + 1.5, mark, radius=1)
    return canvas


# ---- knobs, switches, sliders, meters and scroll bars --------------------------------------------------

def knob_strip(size=32, frames=31):
    """A film strip of knob positions, top to bottom, from 7 to 5 o'clock."""
    strip = Canvas(size, size * frames)
    c = size / 2.0
    for frame in range(frames):
        one = Canvas(size, size)
        one.circle(c, c, c - 1, EDGE)
        one.circle(c, c, c - 2, vertical_gradient(FACE_LIGHT, FACE, 2, size - 2))
        one.circle(c, c, c - 6, vertical_gradient(lighter(FACE, 6), GROUND, 6, size - 6))
        angle = math.radians(-135 + 270.0 * frame / (frames - 1))
        # The lit arc from the start to the position.
        start = math.radians(-135)

        def on_arc(x, y, angle=angle):
            a = math.atan2(x - c, c - y)
            r = math.hypot(x - c, y - c)
            return start <= a <= angle and c - 3.6 <= r <= c - 2.2
        one.paint(on_arc, (0, 0, size, size), ACCENT)
        one.line(c + math.sin(angle) * 4, c - math.cos(angle) * 4, c + math.sin(angle) * (c - 7),
                 c - math.cos(angle) * (c - 7), 2.2, TEXT)
        strip.paste(one, 0, frame * size)
    return strip


def switch_strip(width=36, height=18):
    """Off and on of a toggle switch, top to bottom."""
    strip = Canvas(width, 2 * height)
    for frame in range(2):
        top = frame * height
        strip.rect(0, top, width, top + height, EDGE, radius=height / 2.0)
        strip.rect(1, top + 1, width - 1, top + height - 1, ACCENT if frame else FIELD, radius=height / 2.0 - 1)
        knob_x = width - height / 2.0 if frame else height / 2.0
        strip.circle(knob_x, top + height / 2.0, height / 2.0 - 3, TEXT)
    return strip


def slider_back(vertical, length=144, thickness=14):
    w, h = (thickness, length) if vertical else (length, thickness)
    canvas = Canvas(w, h)
    if vertical:
        canvas.rect(w / 2.0 - 2, 1, w / 2.0 + 2, h - 1, EDGE, radius=2)
        canvas.rect(w / 2.0 - 1, 2, w / 2.0 + 1, h - 2, FIELD, radius=1)
    else:
        canvas.rect(1, h / 2.0 - 2, w - 1, h / 2.0 + 2, EDGE, radius=2)
        canvas.rect(2, h / 2.0 - 1, w - 2, h / 2.0 + 1, FIELD, radius=1)
    return canvas


def slider_handle(vertical, thickness=14, grip=10):
    w, h = (thickness, grip) if vertical else (grip, thickness)
    canvas = Canvas(w, h)
    canvas.rect(0, 0, w, h, EDGE, radius=3)
    canvas.rect(1, 1, w - 1, h - 1, vertical_gradient(lighter(FACE_LIGHT, 20), FACE_LIGHT, 1, h - 1), radius=2.5)
    if vertical:
        canvas.rect(2, h / 2.0 - 0.5, w - 2, h / 2.0 + 0.5, ACCENT)
    else:
        canvas.rect(w / 2.0 - 0.5, 2, w / 2.0 + 0.5, h - 2, ACCENT)
    return canvas


def meter(lit, width=8, height=120):
    """A level meter's segments, green through amber to red from the bottom up; lit or dark."""
    canvas = Canvas(width, height, FIELD)
    segment = 4
    for top in range(1, height - 1, segment):
        level = 1.0 - (top + segment / 2.0) / height
        base = GREEN if level < 0.7 else AMBER if level < 0.9 else RED
        color = base if lit else tuple(int(c * 0.25 + f * 0.75) for c, f in zip(base, FIELD))
        canvas.rect(1, top, width - 1, top + segment - 1, color)
    return canvas


def scroll_pictures(thickness=14, arrow=14):
    """The twelve pictures of a bitmap scroll bar: vertical first arrow, second arrow, track, thumb
    middle, thumb start cap, thumb end cap, then the same six horizontally. An arrow holds its normal
    and its pressed look one after the other along the bar."""
    pictures = {}
    for vertical in (True, False):
        suffix = "V" if vertical else "H"

        def sized(along, across):
            return (across, along) if vertical else (along, across)

        for second in (False, True):
            w, h = sized(2 * arrow, thickness)
            canvas = Canvas(w, h)
            for pressed in (0, 1):
                ox, oy = (0, pressed * arrow) if vertical else (pressed * arrow, 0)
                face = FACE_LIGHT if pressed else FACE
                canvas.rect(ox, oy, ox + sized(arrow, thickness)[0], oy + sized(arrow, thickness)[1], face)
                cx, cy = ox + sized(arrow, thickness)[0] / 2.0, oy + sized(arrow, thickness)[1] / 2.0
                d = 3.5 * (1 if second else -1)
                if vertical:
                    points = [(cx - 4, cy - d / 1.5), (cx + 4, cy - d / 1.5), (cx, cy + d)]
                else:
                    points = [(cx - d / 1.5, cy - 4), (cx - d / 1.5, cy + 4), (cx + d, cy)]
                canvas.polygon(points, TEXT if pressed else DIM)
            pictures["bmScroll%s%s" % (suffix, "Down" if second else "Up")] = canvas
        w, h = sized(8, thickness)
        track = Canvas(w, h, FIELD)
        pictures["bmScroll%sTrack" % suffix] = track
        middle = Canvas(w, h)
        if vertical:
            middle.rect(2, 0, w - 2, h, FACE_LIGHT)
        else:
            middle.rect(0, 2, w, h - 2, FACE_LIGHT)
        pictures["bmScroll%sThumb" % suffix] = middle
        for end in (False, True):
            w, h = sized(4, thickness)
            cap = Canvas(w, h)
            if vertical:
                cap.rect(2, -4 if end else 0, w - 2, h if end else h + 4, FACE_LIGHT, radius=3)
            else:
                cap.rect(-4 if end else 0, 2, w if end else w + 4, h - 2, FACE_LIGHT, radius=3)
            pictures["bmScroll%s%s" % (suffix, "End" if end else "Start")] = cap
    return pictures


# ---- the standard tool-bar buttons: push button ground and icons ---------------------------------

def push_button(size=30):
    """A push button's two looks above each other, one pixel wider than the button: up, pressed."""
    canvas = Canvas(size + 1, 2 * size)
    for frame, face in enumerate((FACE, FACE_LIGHT)):
        top = frame * size
        canvas.rect(0, top, size, top + size, EDGE, radius=4)
        canvas.rect(1, top + 1, size - 1, top + size - 1,
                    vertical_gradient(lighter(face, 16 if frame == 0 else 4), face, top + 1, top + size - 1), radius=3.5)
        if frame == 1:
            canvas.rect(2, top + 1, size - 2, top + 2, EDGE + (120,))
    return canvas


def wave(canvas, x0, x1, cy, amplitude, color, width=1.4, cycles=2.0, decay=0.0):
    """A sine wave drawn as short strokes from x0 to x1 around cy."""
    steps = int((x1 - x0) * 2)
    previous = None
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / float(steps)
        t = (x - x0) / float(x1 - x0)
        y = cy - amplitude * math.exp(-decay * t) * math.sin(2 * math.pi * cycles * t)
        if previous:
            canvas.line(previous[0], previous[1], x, y, width, color)
        previous = (x, y)


def std_icon(kind, size=20):
    """The icons of the standard tool-bar buttons: light shapes with blue marks, laid centred over
    the on/off or push button, which may be grey or blue beneath them."""
    canvas = Canvas(size, size)
    if kind == "info":
        canvas.circle(10, 10, 8, TEXT, inner=6.6)
        canvas.circle(10, 6, 1.4, TEXT)
        canvas.rect(9, 8.5, 11, 14.5, TEXT, radius=0.6)
    elif kind == "solo":
        # An editor window with its title bar and a single lit note: the editor on its own.
        canvas.rect(2, 3, 18, 17, TEXT, radius=1.5)
        canvas.rect(3.5, 6.5, 16.5, 15.5, FACE)
        canvas.rect(6, 9.5, 14, 12.5, ACCENT, radius=1)
    elif kind == "snap":
        # A magnet, its poles lit.
        canvas.arc(10, 9, 5.5, 3.2, 90, 270, TEXT)
        canvas.rect(2.9, 2, 6.1, 9.2, TEXT)
        canvas.rect(13.9, 2, 17.1, 9.2, TEXT)
        canvas.rect(2.9, 2, 6.1, 5, ACCENT)
        canvas.rect(13.9, 2, 17.1, 5, ACCENT)
    elif kind == "audiosnap":
        canvas.line(10, 2, 10, 18, 1.6, ACCENT)
        wave(canvas, 2, 18, 10, 5.5, TEXT, cycles=1.0)
        canvas.circle(10, 10, 2.2, ACCENT)
    elif kind == "loopmarker":
        canvas.rect(3, 3, 4.8, 17, TEXT)
        canvas.rect(15.2, 3, 17, 17, TEXT)
        canvas.polygon([(4.8, 3), (9, 5.5), (4.8, 8)], TEXT)
        canvas.polygon([(15.2, 3), (11, 5.5), (15.2, 8)], TEXT)
        canvas.rect(4.8, 12, 15.2, 14, ACCENT)
    elif kind == "hitpoint":
        wave(canvas, 2, 18, 12, 4.5, TEXT, cycles=2.0, decay=1.5)
        for x in (3.5, 11.5):
            canvas.polygon([(x - 2.5, 2), (x + 2.5, 2), (x, 5.5)], ACCENT)
            canvas.line(x, 5, x, 18, 1.0, ACCENT)
    elif kind == "pitch":
        canvas.circle(7, 14.5, 3.2, TEXT)
        canvas.line(9.7, 14.5, 9.7, 3, 1.6, TEXT)
        canvas.line(9.7, 3.5, 13, 6.5, 1.6, TEXT)
        canvas.polygon([(15.5, 3), (18.5, 7), (12.5, 7)], ACCENT)
        canvas.polygon([(15.5, 17), (18.5, 13), (12.5, 13)], ACCENT)
    elif kind == "region":
        canvas.rect(6, 3, 14, 17, ACCENT + (150,))
        canvas.rect(6, 3, 7, 17, ACCENT)
        canvas.rect(13, 3, 14, 17, ACCENT)
        wave(canvas, 2, 18, 10, 5, TEXT, cycles=2.5)
    elif kind == "event":
        canvas.rect(2, 4, 18, 16, TEXT, radius=2)
        canvas.rect(3.4, 5.4, 16.6, 14.6, FACE, radius=1)
        wave(canvas, 4, 16, 10, 3.2, ACCENT, cycles=2.0)
    elif kind == "play":
        canvas.polygon([(6, 3.5), (16, 10), (6, 16.5)], TEXT)
    elif kind == "loop":
        canvas.arc(10, 10, 6, 2.2, 30, 330, TEXT)
        canvas.polygon([(12.5, 1.5), (17.5, 5.2), (11.5, 8.2)], ACCENT)
    elif kind == "autoscroll":
        # The page follows the song position: the position line, and an arrow moving on.
        canvas.line(7, 2, 7, 18, 2.0, ACCENT)
        canvas.polygon([(4.5, 2), (9.5, 2), (7, 5)], ACCENT)
        canvas.line(9, 10, 15, 10, 2.0, TEXT)
        canvas.polygon([(13, 6), (18, 10), (13, 14)], TEXT)
    return canvas


# ---- the project browser's object icons ------------------------------------------------------------

def object_icon(kind, size=16):
    """The icons of the project's objects in tree and list rows, on the list's dark ground: tracks
    grey with a coloured mark, what they hold in the colour of its kind."""
    canvas = Canvas(size, size)
    if kind == "audiotrack":
        for i, h in enumerate((3, 6, 10, 7, 12, 5, 8, 3)):
            x = 1.5 + i * 1.7
            canvas.rect(x, 8 - h / 2.0, x + 1.2, 8 + h / 2.0, ACCENT)
        canvas.rect(15, 2, 16, 14, DIM)
    elif kind == "miditrack":
        canvas.rect(1, 2, 15, 14, TEXT, radius=1)
        for x in (4.5, 8, 11.5):
            canvas.rect(x, 2, x + 1, 14, EDGE)
        for x in (3.2, 6.7, 10.2):
            canvas.rect(x, 2, x + 2.6, 9, EDGE, radius=0.5)
        canvas.rect(1, 12.5, 15, 14, TEAL)
    elif kind == "automation":
        points = [(1.5, 12), (5.5, 5), (10, 9), (14.5, 3)]
        for a, b in zip(points, points[1:]):
            canvas.line(a[0], a[1], b[0], b[1], 1.5, AMBER)
        for x, y in points:
            canvas.circle(x, y, 1.8, TEXT)
    elif kind in ("folderclosed", "folderopen"):
        canvas.polygon([(1, 3), (6, 3), (7.5, 5), (15, 5), (15, 14), (1, 14)], DIM)
        if kind == "folderopen":
            # The front flap tipped forward, its edge lit.
            canvas.polygon([(4, 7.5), (16, 7.5), (13.5, 14), (0.5, 14)], FACE_LIGHT)
            canvas.line(4, 7.8, 16, 7.8, 1.2, ACCENT)
        else:
            canvas.rect(1, 6.5, 15, 14, FACE_LIGHT, radius=0.5)
    elif kind in ("videotrack", "videoevent"):
        canvas.rect(1, 3, 15, 13, TEXT, radius=1)
        for x in range(2, 15, 3):
            canvas.rect(x, 4, x + 1.5, 5.5, EDGE)
            canvas.rect(x, 10.5, x + 1.5, 12, EDGE)
        if kind == "videoevent":
            canvas.polygon([(6, 6), (10.5, 8), (6, 10)], ACCENT)
        else:
            canvas.rect(2, 6.3, 14, 9.7, FACE)
            canvas.rect(3, 7, 13, 9, ACCENT)
    elif kind == "marker":
        canvas.rect(3, 2, 4.5, 15, TEXT)
        canvas.polygon([(4.5, 2), (13.5, 5), (4.5, 8.5)], AMBER)
    elif kind == "rangemarker":
        canvas.rect(2, 2, 3.5, 15, TEXT)
        canvas.rect(12.5, 2, 14, 15, TEXT)
        canvas.polygon([(3.5, 2), (8, 4), (3.5, 6)], AMBER)
        canvas.polygon([(12.5, 2), (8, 4), (12.5, 6)], AMBER)
        canvas.rect(3.5, 9, 12.5, 12, AMBER + (150,))
    elif kind == "unknown":
        canvas.polygon([(8, 1.5), (14.5, 8), (8, 14.5), (1.5, 8)], DIM)
        canvas.polygon([(8, 4), (12, 8), (8, 12), (4, 8)], LIST)
        canvas.circle(8, 8, 1.6, TEXT)
    elif kind == "tempo":
        # A metronome: its case and the swinging arm.
        canvas.polygon([(5.5, 2), (10.5, 2), (14, 15), (2, 15)], TEXT)
        canvas.polygon([(6.5, 4), (9.5, 4), (11.6, 12), (4.4, 12)], LIST)
        canvas.line(8, 12, 12, 4, 1.5, ACCENT)
        canvas.circle(10.8, 6.4, 1.5, ACCENT)
    elif kind == "signature":
        # A time signature: two numbers over each other, drawn as bars.
        canvas.rect(4, 2, 12, 6.5, TEXT, radius=1)
        canvas.rect(4, 9.5, 12, 14, TEXT, radius=1)
        canvas.rect(2, 7.5, 14, 8.5, ACCENT)
        canvas.rect(6.5, 3.2, 9.5, 5.3, LIST)
        canvas.rect(6.5, 10.7, 9.5, 12.8, LIST)
    elif kind == "midipart":
        canvas.rect(1, 2, 15, 14, TEAL, radius=2)
        canvas.rect(2, 3, 14, 13, (38, 82, 76), radius=1.5)
        for x, y, w in ((3, 10, 4), (6, 7, 3), (9, 5, 4), (11, 9, 2)):
            canvas.rect(x, y, x + w, y + 1.6, TEXT)
    elif kind == "audiopart":
        canvas.rect(1, 2, 15, 14, ACCENT, radius=2)
        canvas.rect(2, 3, 14, 13, (36, 66, 100), radius=1.5)
        wave(canvas, 2.5, 13.5, 8, 3.5, TEXT, width=1.2, cycles=2.0)
    elif kind == "audioevent":
        canvas.rect(1, 3, 15, 13, DIM, radius=1)
        canvas.rect(2, 4, 14, 12, LIST)
        wave(canvas, 2.5, 13.5, 8, 3, ACCENT, width=1.3, cycles=2.0, decay=1.2)
    elif kind == "region":
        canvas.rect(1, 3, 15, 13, DIM, radius=1)
        canvas.rect(2, 4, 14, 12, LIST)
        canvas.rect(5, 3, 11, 13, ACCENT)
        canvas.rect(6, 4, 10, 12, (36, 66, 100))
    elif kind in ("audioclip", "rexfile", "slicefile"):
        # A sheet of audio: a page with a folded corner and its wave; a loop file's in amber with
        # its slices marked, a clip with slice data in teal.
        ink = {"audioclip": ACCENT, "rexfile": AMBER, "slicefile": TEAL}[kind]
        canvas.polygon([(2, 1.5), (10.5, 1.5), (14, 5), (14, 14.5), (2, 14.5)], TEXT)
        canvas.polygon([(10.5, 1.5), (14, 5), (10.5, 5)], DIM)
        canvas.rect(3, 6, 13, 13.5, LIST)
        wave(canvas, 3.5, 12.5, 9.75, 2.5, ink, width=1.2, cycles=2.0)
        if kind != "audioclip":
            for x in (5.5, 8, 10.5):
                canvas.line(x, 6.5, x, 13, 0.8, ink)
    elif kind == "note":
        canvas.circle(6, 12, 3, TEXT)
        canvas.line(8.6, 12, 8.6, 2, 1.4, TEXT)
        canvas.line(8.6, 2.5, 12.5, 5.5, 1.6, TEAL)
    return canvas


# ---- radio buttons ------------------------------------------------------------------------------

def radio_button(size=16):
    """Six looks above each other: off, off pressed, off disabled, on, on pressed, on disabled."""
    canvas = Canvas(size, 6 * size)
    c = size / 2.0
    for frame in range(6):
        top = frame * size
        on, pressed, disabled = frame >= 3, frame % 3 == 1, frame % 3 == 2
        canvas.circle(c, top + c, c - 1, EDGE)
        face = FACE_LIGHT if pressed else FACE
        canvas.circle(c, top + c, c - 2, vertical_gradient(FIELD, face, top + 2, top + size - 2) if not disabled else PANEL)
        if on:
            canvas.circle(c, top + c, 3.5, DIM if disabled else lighter(ACCENT, 30 if pressed else 0))
    return canvas


STD_ICONS = {"bmInfoIcon": "info", "bmEditSoloIcon": "solo", "bmSnapIcon": "snap", "bmAudioSnap": "audiosnap",
             "bmLoopMarkerIcon": "loopmarker", "bmHitpointIcon": "hitpoint", "bmPitchIcon": "pitch",
             "bmRegionIcon": "region", "bmEventIcon": "event", "bmPlayIcon": "play", "bmLoopIcon": "loop",
             "bmAutoScrollIcon": "autoscroll"}
OBJECT_ICONS = {"bmAudioTrack": "audiotrack", "bmMidiTrack": "miditrack", "bmAutomationTrack": "automation",
                "bmFolderTrackClosed": "folderclosed", "bmFolderTrackOpen": "folderopen",
                "bmVideoTrack": "videotrack", "bmMarkerObject": "marker", "bmRangeMarkerObject": "rangemarker",
                "bmUnkownObject": "unknown", "bmTempoTrack": "tempo", "bmSignatureTrack": "signature",
                "bmMidiPart": "midipart", "bmAudioPart": "audiopart", "bmAudioEvent": "audioevent",
                "bmRegionObject": "region", "bmVideoEvent": "videoevent", "bmMidiNote": "note",
                "AudioClip": "audioclip", "RexFile": "rexfile", "SliceFile": "slicefile"}


# ---- the project window's tool bar ---------------------------------------------------------------

ARRANGE_ICONS = {"bmPoolIcon": "pool", "bmMarkerIcon": "marker", "bmMixerIcon": "mixer",
                 "bmInspectorIcon": "inspector", "bmOverviewIcon": "overview", "bmActivateIcon": "activate",
                 "bmSizingMoveContextsMode": "sizemoves", "bmTimeStrechTool": "stretch"}


def arrange_icon(kind, size=20):
    """The project window's own tool-bar icons and the selection tool's sizing options, drawn like
    the standard icons: light shapes with blue marks."""
    canvas = Canvas(size, size)
    if kind == "pool":
        canvas.rect(3, 6, 17, 17, TEXT, radius=1.5)
        canvas.rect(4.5, 8.5, 15.5, 15.5, FACE)
        canvas.rect(3, 3.5, 9, 7, TEXT, radius=1)
        wave(canvas, 5, 15, 12, 2.5, ACCENT, cycles=1.5)
    elif kind == "marker":
        canvas.line(5, 3, 5, 18, 1.8, TEXT)
        canvas.polygon([(6, 3), (16, 6), (6, 9)], ACCENT)
    elif kind == "mixer":
        for x, knob in ((5, 12), (10, 6), (15, 10)):
            canvas.line(x, 3, x, 17, 1.4, TEXT)
            canvas.rect(x - 2.5, knob - 1.5, x + 2.5, knob + 1.5, ACCENT, radius=0.6)
    elif kind == "inspector":
        canvas.rect(2, 3, 18, 17, TEXT, radius=1.5)
        canvas.rect(7, 4.5, 16.5, 15.5, FACE)
        canvas.rect(3.5, 5, 5.5, 7, ACCENT)
        canvas.rect(3.5, 9, 5.5, 11, ACCENT)
    elif kind == "overview":
        canvas.rect(2, 6, 18, 14, TEXT, radius=1)
        canvas.rect(3.2, 7.2, 16.8, 12.8, FACE)
        canvas.rect(7, 7.2, 12, 12.8, ACCENT)
    elif kind == "activate":
        canvas.circle(10, 10, 7, TEXT, inner=5.4)
        canvas.circle(10, 10, 3.2, ACCENT)
    elif kind == "sizemoves":
        canvas.rect(3, 6, 13, 14, TEXT, radius=1)
        wave(canvas, 4, 12, 10, 2.2, ACCENT, cycles=1.5)
        canvas.polygon([(14, 6.5), (18, 10), (14, 13.5)], ACCENT)
    elif kind == "stretch":
        canvas.line(3, 10, 17, 10, 1.6, TEXT)
        canvas.polygon([(2, 10), (6, 6.5), (6, 13.5)], TEXT)
        canvas.polygon([(18, 10), (14, 6.5), (14, 13.5)], TEXT)
        canvas.circle(10, 10, 2.6, ACCENT)
    return canvas


def pictures():
    drawn = {
        "bmColorCircle": colour_circle(),
        "bmExpandBitmap": expand_button(),
        "bmExpandIcon": expand_icon(),
        "bmExpandViewBack": expand_header(),
        "bmExpandViewBackR": expand_body(),
        "bmTransportMain": transport_panel(),
        "bmArrowIcon": tool_icon("arrow"),
        "bmTrimIcon": tool_icon("trim"),
        "bmDrawIcon": tool_icon("draw"),
        "bmLineIcon": tool_icon("line"),
        "bmEraseTool": tool_icon("erase"),
        "bmZoomTool": tool_icon("zoom"),
        "bmGlueTool": tool_icon("glue"),
        "bmHitpointDisableIcon": tool_icon("hitpoint"),
        "bmRangeTool": tool_icon("range"),
        "bmPaintIcon": tool_icon("paint"),
        "bmCurveIcon": tool_icon("parabola"),
        "bmSineIcon": tool_icon("sine"),
        "bmTriangleIcon": tool_icon("triangle"),
        "bmSquareIcon": tool_icon("square"),
        "bmMuteTool": tool_icon("mute"),
        "bmScrubTool": tool_icon("scrub"),
        "bmSpeakerTool": tool_icon("speaker"),
        "bmSplitTool": tool_icon("split"),
        "bmStrokeIcon": tool_icon("stroke"),
        "bmOnOffButton": on_off_button(False),
        "bmOnOffOptionButton": on_off_button(True),
        "bmSoloButton": lane_switch("solo"),
        "bmMuteButton": lane_switch("mute"),
        "bmKnob": knob_strip(),
        "bmToggleSwitch": switch_strip(),
        "bmSliderBackV": slider_back(True),
        "bmSliderHandleV": slider_handle(True),
        "bmSliderBackH": slider_back(False),
        "bmSliderHandleH": slider_handle(False),
        "bmMeterLit": meter(True),
        "bmMeterUnlit": meter(False),
        "bmEventLock": event_icon("lock"),
        "bmEventShared": event_icon("shared"),
        "bmTrackBackgroundSelect": track_background("select"),
        "bmTrackBackgroundRecord": track_background("record"),
        "bmTrackBackgroundIndent": track_background("indent"),
    }
    drawn["bmListArrow"] = list_arrow()
    drawn.update(scroll_pictures())
    drawn["bmPushButton"] = push_button()
    drawn["bmRadioButton"] = radio_button()
    drawn.update({name: std_icon(kind) for name, kind in STD_ICONS.items()})
    drawn.update({name: object_icon(kind) for name, kind in OBJECT_ICONS.items()})
    drawn.update({name: arrange_icon(kind) for name, kind in ARRANGE_ICONS.items()})
    return drawn


# What a picture sits on where it is not the dialog's ground: icons on button faces, the scroll bar's
# thumb on its track.
GROUNDS = {
    "bmExpandIcon": FACE, "bmArrowIcon": FACE, "bmTrimIcon": FACE, "bmDrawIcon": FACE, "bmLineIcon": FACE,
    "bmEraseTool": FACE, "bmZoomTool": FACE,
    "bmGlueTool": FACE, "bmHitpointDisableIcon": FACE,
    "bmRangeTool": FACE,
    "bmPaintIcon": FACE, "bmCurveIcon": FACE, "bmSineIcon": FACE, "bmTriangleIcon": FACE, "bmSquareIcon": FACE,
    "bmMuteTool": FACE, "bmScrubTool": FACE, "bmSpeakerTool": FACE, "bmSplitTool": FACE,
    "bmStrokeIcon": FACE,
    "bmScrollVThumb": FIELD, "bmScrollVStart": FIELD, "bmScrollVEnd": FIELD,
    "bmScrollHThumb": FIELD, "bmScrollHStart": FIELD, "bmScrollHEnd": FIELD,
    "bmEventLock": EVENT, "bmEventShared": EVENT,
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw-skin.py <skin folder>")
    folder = sys.argv[1]
    images = os.path.join(folder, "images")
    os.makedirs(images, exist_ok=True)
    for name, canvas in pictures().items():
        path = os.path.join(images, name + ".png")
        if name in STD_ICONS or name in ARRANGE_ICONS:
            canvas.save_masked(path, FACE)
        elif name in OBJECT_ICONS:
            canvas.save_masked(path, LIST)
        else:
            canvas.save(path, GROUNDS.get(name, DIALOG))
    cursors = os.path.join(folder, "cursors")
    os.makedirs(cursors, exist_ok=True)
    for name, kind in CURSORS.items():
        write_cursor(os.path.join(cursors, name + ".cur"), cursor_ink(kind))
    for name, draw in SKIN_CURSORS.items():
        ink, hot = draw()
        write_cursor(os.path.join(cursors, name + ".cur"), ink, hot)


# The skin's own cursors: 32 x 32 monochrome cursor files, black ink with a white rim, hot spot given.
def scrub_cursor():
    ink = set()
    for y in range(11, 21):
        for x in range(4, 8):
            ink.add((x, y))
    for i in range(6):
        for y in range(9 - i, 23 + i):
            ink.add((8 + i, y))
    for x in range(17, 29):
        ink.add((x, 16))
    for i in range(4):
        for d in (-i, i):
            ink.add((17 + i, 16 + d))
            ink.add((28 - i, 16 + d))
    return ink, (16, 16)


def stroke_cursor():
    ink = set()
    for i in range(20):
        for w in range(3):
            ink.add((4 + i, 25 - i + w))
    for cx in (8, 16, 24):
        for dx in range(-2, 3):
            for dy in range(-2 + abs(dx), 3 - abs(dx)):
                ink.add((cx + dx, 28 + dy))
    return ink, (4, 26)


SKIN_CURSORS = {"curScrub": scrub_cursor, "curStroke": stroke_cursor}


if __name__ == "__main__":
    main()
