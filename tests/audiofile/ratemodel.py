#!/usr/bin/python3
"""A numpy model of the sample-rate converter's two algorithms, written from their description:
linear interpolation with a phase carried between blocks, and the band-limited interpolation from
a Kaiser-windowed sinc table of 512 steps per frame with 16 zero crossings a wing.

  ratemodel.py <linear|high> <input rate> <output rate> <input.f32> <output.f32> [flush]

reads mono float32 samples, converts them in one piece (flushing at the end with 'flush') and writes
the float32 result.
"""
import math
import sys

import numpy as np

STEPS = 512
CROSSINGS = 16
SIZE = STEPS * CROSSINGS + 1
BETA = 8.96


def linear(samples, ratio):
    out = []
    left = -1 if ratio < 1.0 else 0
    phase = 0.0
    carried = 0.0
    frames = len(samples)
    x = lambda i: carried if i < 0 else float(samples[i])
    while left + 1 < frames:
        a, b = x(left), x(left + 1)
        out.append(np.float32(a * (1.0 - phase) + phase * b))
        phase += ratio
        whole = math.floor(phase)
        phase -= whole
        left += int(whole)
    return np.array(out, dtype=np.float32)


def bessel_i0(x):
    total, term, k = 1.0, 1.0, 1
    while True:
        factor = x / 2.0 / k
        term *= factor * factor
        total += term
        if term < 1e-21 * total:
            return total
        k += 1


def table(cutoff):
    c = 2.0 * math.pi * cutoff / STEPS
    window = bessel_i0(BETA)
    h = np.zeros(SIZE, dtype=np.float32)
    h[0] = 1.0
    for i in range(1, SIZE):
        position = i / (SIZE - 1)
        h[i] = np.float32(math.sin(c * i) / (c * i) * bessel_i0(BETA * math.sqrt(1.0 - position * position)) / window)
    total = float(sum(float(h[i]) for i in range(STEPS, SIZE, STEPS)))
    scale = np.float32(1.0 / (2.0 * total + float(h[0])))
    h = (h * scale).astype(np.float32)
    d = np.zeros(SIZE, dtype=np.float32)
    d[:-1] = h[1:] - h[:-1]
    d[-1] = -h[-1]
    return h, d


def high(samples, input_rate, output_rate, flush):
    ratio = input_rate / output_rate
    h, d = table(0.5 / ratio if ratio > 1.0 else 0.5)
    step = STEPS * ratio
    history = [float(samples[0])] * CROSSINGS + [float(v) for v in samples]
    if flush:
        history += [float(samples[-1])] * CROSSINGS
    history = np.array(history, dtype=np.float32)
    end = len(history) - CROSSINGS
    current, position, out = CROSSINGS, 0.0, []
    while current < end:
        phase = int(position)
        fraction = np.float32(position - phase)
        mirrored = STEPS - position
        phase2 = int(mirrored)
        fraction2 = np.float32(mirrored - phase2)
        left = np.float32(0.0)
        for k in range(CROSSINGS):
            at = phase + STEPS * k
            left = np.float32(left + np.float32(h[at] + fraction * d[at]) * history[current - k])
        right = np.float32(0.0)
        for k in range(1, CROSSINGS + 1):
            at = phase2 + STEPS * (k - 1)
            right = np.float32(right + np.float32(h[at] + fraction2 * d[at]) * history[current + k])
        out.append(np.float32(left + right))
        position += step
        while int(position) >= STEPS and current < end:
            position -= STEPS
            current += 1
    if flush:
        out = out[: int(len(samples) * output_rate / input_rate)]
    return np.array(out, dtype=np.float32)


def main():
    kind, input_rate, output_rate, source, target = sys.argv[1:6]
    flush = len(sys.argv) > 6 and sys.argv[6] == "flush"
    samples = np.fromfile(source, dtype="<f4")
    if kind == "linear":
        result = linear(samples, float(input_rate) / float(output_rate))
    else:
        result = high(samples, float(input_rate), float(output_rate), flush)
    result.astype("<f4").tofile(target)


if __name__ == "__main__":
    main()
