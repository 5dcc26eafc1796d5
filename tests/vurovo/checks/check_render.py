#!/usr/bin/env python3
"""Independent reference computations for offline renders of the audio engine.

Usage: check_render.py SCENARIO.json
The scenario names raw float32 files (inputs and the engine's outputs) and the parameter values the
test sent; this script computes what the outputs must be with numpy/scipy and compares.
Exit 0 when they match, 1 with a message when not."""
import json
import math
import sys

import numpy as np
from scipy import signal


def load(path):
    return np.fromfile(path, dtype="<f4").astype(np.float64)


def fail(message):
    print(message)
    sys.exit(1)


def close(name, got, want, tol):
    if len(got) != len(want):
        fail(f"{name}: {len(got)} samples, expected {len(want)}")
    diff = np.abs(got - want)
    err = np.max(diff) if len(want) else 0.0
    if not err <= tol:
        i = int(np.argmax(diff > tol))
        fail(f"{name}: max error {err} above {tol}, first at sample {i}: {got[i]} instead of {want[i]}")


# The engine's documented parameter scales, written out again here.
def band_gain_db(v):
    return min(max(v, 0), 32767) * 48.0 / 32767.0 - 24.0


def band_frequency(v):
    return 20.0 + 19980.0 * min(max(v, 0), 32767) / 32767.0


def band_q(v):
    return max(0.1, min(max(v, 0), 32767) * 12.0 / 32767.0)


def band_type(v):
    return int(round(min(max(v, 0), 32767) * 5.0 / 32767.0))


def rbj(kind, fs, f0, db, q):
    """Second-order sections after the audio EQ cookbook: (b, a) normalised."""
    f0 = min(max(f0, 1.0), fs * 0.49)
    A = 10 ** (db / 40)
    w0 = 2 * math.pi * f0 / fs
    cw, sw = math.cos(w0), math.sin(w0)
    if kind not in (0, 1):
        q = 1 / math.sqrt(2)
    al = sw / (2 * q)
    if kind == 0:  # band pass whose peak is the band gain
        g = A * A
        b = [al * g, 0, -al * g]
        a = [1 + al, -2 * cw, 1 - al]
    elif kind == 1:  # peaking
        b = [1 + al * A, -2 * cw, 1 - al * A]
        a = [1 + al / A, -2 * cw, 1 - al / A]
    elif kind == 2:  # high shelf
        s = 2 * math.sqrt(A) * al
        b = [A * ((A + 1) + (A - 1) * cw + s), -2 * A * ((A - 1) + (A + 1) * cw), A * ((A + 1) + (A - 1) * cw - s)]
        a = [(A + 1) - (A - 1) * cw + s, 2 * ((A - 1) - (A + 1) * cw), (A + 1) - (A - 1) * cw - s]
    elif kind == 3:  # low shelf
        s = 2 * math.sqrt(A) * al
        b = [A * ((A + 1) - (A - 1) * cw + s), 2 * A * ((A - 1) - (A + 1) * cw), A * ((A + 1) - (A - 1) * cw - s)]
        a = [(A + 1) + (A - 1) * cw + s, -2 * ((A - 1) + (A + 1) * cw), (A + 1) + (A - 1) * cw - s]
    elif kind == 4:  # high pass
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        a = [1 + al, -2 * cw, 1 - al]
    else:  # low pass
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        a = [1 + al, -2 * cw, 1 - al]
    return np.array(b) / a[0], np.array(a) / a[0]


def check_gains(s):
    for case in s["cases"]:
        x = load(case["input"])
        close(f"left {case}", load(case["left"]), x * case["gl"] / 16384.0, 1e-6)
        close(f"right {case}", load(case["right"]), x * case["gr"] / 16384.0, 1e-6)


def check_eq(s):
    fs = s["rate"]
    for case in s["cases"]:
        kind = band_type(case["type"])
        b, a = rbj(kind, fs, band_frequency(case["freq"]), band_gain_db(case["gain"]), band_q(case["q"]))
        x = load(case["input"])
        y = load(case["output"])
        want = signal.lfilter(b, a, x)
        close(f"time response {case}", y, want, 2e-5 * max(1.0, np.max(np.abs(want))))
        # The frequency response of the engine's impulse response against scipy's.
        freqs = np.geomspace(50, 0.45 * fs, 200)
        _, h = signal.freqz(b, a, worN=freqs, fs=fs)
        n = np.arange(len(y))
        got = np.array([np.sum(y * np.exp(-2j * np.pi * f * n / fs)) for f in freqs])
        ref_db = 20 * np.log10(np.maximum(np.abs(h), 1e-12))
        got_db = 20 * np.log10(np.maximum(np.abs(got), 1e-12))
        mask = ref_db > -60
        err = np.max(np.abs(ref_db[mask] - got_db[mask]))
        if not err < 0.05:
            fail(f"frequency response {case}: {err} dB off")


def check_routing(s):
    x0, x1 = load(s["x0"]), load(s["x1"])
    p = s["params"]
    unit = 16384.0
    # Channel 0: fader to outputs 0/1; post-fader send 0 into the stereo submixer pair 0/1.
    fader0 = 0.5 * (p["g0l"] + p["g0r"]) / unit
    send0 = x0 * (p["send0"] / 32767.0) * fader0
    sub0, sub1 = send0, send0
    # Submixers 0 and 1 to outputs 2/3 with their own gains.
    out2 = sub0 * p["s0l"] / unit + sub1 * p["s1l"] / unit
    out3 = sub0 * p["s0r"] / unit + sub1 * p["s1r"] / unit
    # Channel 1: fader to outputs 0/1, pre-fader send 1 into send effect 1, which returns to 0/1.
    ret = x1 * (p["send1"] / 32767.0) * (p["fx1"] / 32767.0)
    out0 = x0 * p["g0l"] / unit + x1 * p["g1l"] / unit + ret
    out1 = x0 * p["g0r"] / unit + x1 * p["g1r"] / unit + ret
    for i, want in enumerate([out0, out1, out2, out3]):
        close(f"output {i}", load(s["outputs"][i]), want, 1e-6)


def check_schedule(s):
    x = load(s["input"])
    gl = np.full(len(x), s["start"][0] / 16384.0)
    gr = np.full(len(x), s["start"][1] / 16384.0)
    for t, l, r in sorted(s["changes"], key=lambda c: c[0]):
        gl[t:] = l / 16384.0
        gr[t:] = r / 16384.0
    close("left", load(s["left"]), x * gl, 1e-7)
    close("right", load(s["right"]), x * gr, 1e-7)


def main():
    s = json.load(open(sys.argv[1]))
    {"gains": check_gains, "eq": check_eq, "routing": check_routing, "schedule": check_schedule}[s["kind"]](s)
    print("ok")


if __name__ == "__main__":
    main()
