"""Screenshots read from `xwd` and written as PNG files, with the pixel questions the journeys ask.

Standard library only: xwd's 32-bit ZPixmap is kept as it comes (blue, green, red, pad per pixel),
so that comparing and searching stay in C; PNG is written with zlib.
"""
import re
import struct
import zlib


class Picture:
    """A screenshot: width, height and rows of 4-byte pixels (blue, green, red, pad)."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    @staticmethod
    def from_xwd(data):
        if len(data) < 100:
            raise ValueError("no picture: the window is gone or the screen did not answer")
        fields = struct.unpack(">25I", data[:100])
        header_size, _, pixmap_format, depth, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        colours = fields[19]
        if pixmap_format != 2 or bits_per_pixel != 32 or depth < 24 or byte_order != 0:
            raise ValueError("unexpected xwd picture: format %d, %d bits per pixel" % (pixmap_format, bits_per_pixel))
        start = header_size + colours * 12
        rows = [data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4] for y in range(height)]
        return Picture(width, height, rows)

    def pixel(self, x, y):
        """(red, green, blue) of a pixel."""
        b, g, r = self.rows[y][x * 4:x * 4 + 3]
        return r, g, b

    def crop(self, left, top, right, bottom):
        left, top = max(0, left), max(0, top)
        right, bottom = min(self.width, right), min(self.height, bottom)
        return Picture(right - left, bottom - top, [row[left * 4:right * 4] for row in self.rows[top:bottom]])

    def differs_from(self, other):
        """How many rows differ from a picture of the same size (all of them when the sizes differ)."""
        if (self.width, self.height) != (other.width, other.height):
            return max(self.height, other.height)
        return sum(1 for a, b in zip(self.rows, other.rows) if a != b)

    def first_difference(self, other):
        """The first row that differs from a picture of the same size, or None."""
        for y, (a, b) in enumerate(zip(self.rows, other.rows)):
            if a != b:
                return y
        return None

    def count_distinct(self):
        return len({row[x:x + 3] for row in self.rows for x in range(0, len(row), 4)})

    def runs(self, colour, tolerance, length):
        """Runs of at least `length` pixels within `tolerance` of a colour, as (y, left, right)."""
        pattern = run_pattern(colour, tolerance, length)
        found = []
        for y, row in enumerate(self.rows):
            found += [(y, left, right) for left, right in aligned_matches(pattern, row)]
        return found

    def count_like(self, colour, tolerance=24):
        """Pixels within `tolerance` of a colour."""
        pattern = run_pattern(colour, tolerance, 1)
        return sum(right - left for row in self.rows for left, right in aligned_matches(pattern, row))

    def write_png(self, path):
        raw = bytearray()
        for row in self.rows:
            line = bytearray(self.width * 3)
            line[0::3], line[1::3], line[2::3] = row[2::4], row[1::4], row[0::4]
            raw += b"\x00" + line

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            out.write(chunk(b"IEND", b""))


def aligned_matches(pattern, row):
    """The matches of a pixel pattern that start on a pixel, as (left, right) in pixels."""
    position = 0
    while True:
        match = pattern.search(row, position)
        if not match:
            return
        if match.start() % 4:
            position = match.start() + 4 - match.start() % 4
            continue
        yield match.start() // 4, match.end() // 4
        position = match.end()


_patterns = {}


def run_pattern(colour, tolerance, length):
    """A regular expression over 4-byte pixels for runs of a colour."""
    key = (colour, tolerance, length)
    if key not in _patterns:
        r, g, b = colour

        def span(c):
            return b"[" + re.escape(bytes([max(0, c - tolerance)])) + b"-" + re.escape(bytes([min(255, c + tolerance)])) + b"]"

        pixel = span(b) + span(g) + span(r) + b"."
        _patterns[key] = re.compile(b"(?:" + pixel + b"){%d,}" % length, re.DOTALL)
    return _patterns[key]
