#!/usr/bin/python3
"""What a cluster of segments over WAVE files plays, built with libsndfile and numpy: each segment's
frames read from its file, a file of another rate converted by the linear model of ratemodel.py
from the file's first frame, silence for a segment without a file.

  clusteroracle.py <cluster rate> <channels> <ours.raw> <segment> ...

with each segment "path:offset:length" or "-:0:length"; compares with our 16-bit little-endian
interleaved read and exits 1 on the first difference.
"""
import os
import sys

import numpy as np
import soundfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import ratemodel  # noqa: E402


def to_int16(floats):
    # The converter's float to 16-bit step: scaled, rounded to nearest, clipped.
    return np.clip(np.round(floats * 32768.0), -32768, 32767).astype(np.int16)


def segment_frames(segment, rate, channels):
    path, offset, length = segment.rsplit(":", 2)
    offset, length = int(offset), int(length)
    if path == "-":
        return np.zeros((length, channels), dtype=np.int16)
    data, file_rate = soundfile.read(path, dtype="int16", always_2d=True)
    if file_rate == rate:
        return data[offset:offset + length]
    assert offset == 0, "a segment of another rate starts at the file's start here"
    columns = []
    for c in range(channels):
        floats = data[:, c].astype(np.float32) / 32768.0
        converted = np.array(ratemodel.linear(floats, file_rate / rate), dtype=np.float32)
        columns.append(to_int16(converted[:length]))
    return np.stack(columns, axis=1)


def main():
    rate, channels, ours_path = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    expected = np.concatenate([segment_frames(s, rate, channels) for s in sys.argv[4:]])
    ours = np.fromfile(ours_path, dtype="<i2").reshape(-1, channels)
    if ours.shape != expected.shape:
        print("shapes differ: ours %s, expected %s" % (ours.shape, expected.shape))
        return 1
    diff = np.nonzero(np.abs(ours.astype(np.int32) - expected.astype(np.int32)) > 1)[0]
    if len(diff):
        i = diff[0]
        print("frame %d: ours %s, expected %s" % (i, ours[i], expected[i]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
