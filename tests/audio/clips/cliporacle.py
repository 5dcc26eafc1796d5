#!/usr/bin/env python3
"""Independent helpers for the clip tests, built on Python's struct, numpy and soundfile.

  cliporacle.py addloop <file.wav> <start> <end>   puts a "cue " chunk of two cue points before the data
  cliporacle.py cues <file.wav>                     prints the sample offsets of the cue points
  cliporacle.py peaks <file.wav>                    prints the peak pairs (max >> 7 per 256 frames)
"""
import struct
import sys


def chunks(data):
    position = 12
    while position + 8 <= len(data):
        ident, size = struct.unpack_from("<4sI", data, position)
        yield ident, position, size
        position += 8 + size + (size & 1)


def add_loop(path, start, end):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    body = struct.pack("<I", 2)
    for ident, offset in ((1, start), (2, end)):
        body += struct.pack("<II4sIII", ident, offset, b"data", 0, 0, offset)
    at = next(position for ident, position, _ in chunks(data) if ident == b"data")
    data[at:at] = b"cue " + struct.pack("<I", len(body)) + body
    struct.pack_into("<I", data, 4, len(data) - 8)
    with open(path, "wb") as f:
        f.write(data)


def cues(path):
    with open(path, "rb") as f:
        data = f.read()
    for ident, position, size in chunks(data):
        if ident == b"cue ":
            (count,) = struct.unpack_from("<I", data, position + 8)
            for i in range(count):
                fields = struct.unpack_from("<II4sIII", data, position + 12 + 24 * i)
                print(fields[5])


def peaks(path):
    import numpy
    import soundfile
    samples, _ = soundfile.read(path, dtype="int16", always_2d=True)
    samples = samples.astype(numpy.int32)
    out = []
    for first in range(0, samples.shape[0], 256):
        block = samples[first:first + 256]
        for channel in range(samples.shape[1]):
            values = block[:, channel]
            positive = max(0, int(values.max()))
            negative = min(32767, max(0, int(-values.min())))
            out.append("%02x%02x" % (positive >> 7, negative >> 7))
    print(" ".join(out))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "addloop":
        add_loop(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif command == "cues":
        cues(sys.argv[2])
    elif command == "peaks":
        peaks(sys.argv[2])
    else:
        sys.exit(__doc__)
