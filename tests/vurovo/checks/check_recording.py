#!/usr/bin/env python3
"""Reads a record file the engine wrote and checks it holds exactly the samples the test fed in.

Usage: check_recording.py FILE HEADER_BYTES BYTES FLOAT(0/1) BIG(0/1) PORT [PORT]
The test's input ports carry m(k) = (k * 7919 + port * 104729) mod 65536 - 32768, in units of 1/32768,
where k counts the driver's frames; the file must hold one unbroken run of them, interleaved by port."""
import struct
import sys

import numpy as np


def main():
    path, header, size, is_float, big = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1", sys.argv[5] == "1"
    ports = [int(p) for p in sys.argv[6:]]
    data = open(path, "rb").read()
    if data[:header] != bytes(range(header)):
        print("the header before the samples was changed")
        return 1
    body = data[header:]
    frame = size * len(ports)
    if len(body) == 0 or len(body) % frame:
        print(f"{len(body)} bytes of samples do not make whole frames of {frame} bytes")
        return 1
    order = ">" if big else "<"
    if size == 3:
        raw = np.frombuffer(body, dtype=np.uint8).reshape(-1, 3).astype(np.int64)
        words = raw[:, 0] << 16 | raw[:, 1] << 8 | raw[:, 2] if big else raw[:, 2] << 16 | raw[:, 1] << 8 | raw[:, 0]
        values = np.where(words >= 1 << 23, words - (1 << 24), words).astype(np.float64)
    else:
        kind = "f" if is_float else "i"
        values = np.frombuffer(body, dtype=np.dtype(f"{order}{kind}{size}")).astype(np.float64)
    # Back to units of 1/32768: integer formats keep the input's 16 bits in their top bits.
    scale = 32768.0 if is_float else float(1 << (8 * size - 16))
    m = values * scale if is_float else values / scale
    if not np.all(m == np.round(m)):
        print("samples are not whole units of 1/32768: the conversion lost precision")
        return 1
    m = m.astype(np.int64).reshape(-1, len(ports))
    inverse = pow(7919, -1, 65536)
    k0 = ((m[0, 0] + 32768 - ports[0] * 104729) * inverse) % 65536
    k = k0 + np.arange(len(m))
    for column, port in enumerate(ports):
        want = (k * 7919 + port * 104729) % 65536 - 32768
        bad = np.nonzero(m[:, column] != want)[0]
        if len(bad):
            i = bad[0]
            print(f"port {port}: frame {i} holds {m[i, column]}, the input was {want[i]}")
            return 1
    print(f"ok: {len(m)} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
