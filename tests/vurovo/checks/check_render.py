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


# The engine's documented parameter scales, written out again here: the values the EQ window's
# filter designer is given for a band.
def unit(v):
    return min(max(v, 0), 32767) / 32767.0


def band_type(v):
    return int(round(unit(v) * 5.0))


def band_frequency(v, fs):
    return min(20.0 + 19980.0 * unit(v), fs / 2)


def band_gain_db(v):
    return 6.0 * (unit(v) - 0.5) * 8.0


def band_q(v):
    return unit(v) * 35.67 + 0.33


def peaking(fs, db, f, q):
    if -0.8 < db < 0.8:
        return [1, 0, 0], [1, 0, 0]
    T = 1 / fs
    h = math.sqrt(1 / q + 1)
    W0 = 2 / T * math.tan(math.pi * f * T)
    W1 = 2 / T * math.tan(math.pi * f / h * T)
    G = 10 ** (abs(db) / 20)
    GB = 0.95 * G
    beta = W0 * W1 * math.sqrt(G * G - GB * GB) / ((W0 * W0 - W1 * W1) * math.sqrt(GB * GB - 1))
    gamma = beta / G
    P = W0 * W0 * T * T
    S, M, N = 4 + P, P - 4, 2 * W0 * T
    upper = [beta * (gamma * S + N), 2 * beta * gamma * M, beta * (gamma * S - N)]
    lower = [gamma * (beta * S + N), 2 * beta * gamma * M, gamma * (beta * S - N)]
    return (lower, upper) if db < 0 else (upper, lower)


def shelving(fs, db, fc, factor):
    if -0.3 < db < 0.3:
        return [1, 0, 0], [1, 0, 0]
    T = 1 / fs
    Wc = 2 / T * math.tan(math.pi * fc * T)
    Wb = factor * Wc
    G = 10 ** (abs(db) / 20)
    GB = 1.402 if abs(db) > 3 else 0.98 * G
    E, O, L, t = Wc * Wc, Wb * Wb, G * G, GB * GB
    if factor > 1:
        D = E * O * (t * (L + 2 * G - 1) - 2 * G ** 3) + E * E * L * (L - t) - O * O * L * (t - 1)
    else:
        D = O * O * L * (L - t) + E * O * (t * (L - 2 * G - 1) - 2 * G ** 3) + E * E * L * (1 - t)
    u = E * O * (t - L) / D
    v = math.sqrt(L / ((G - 1) ** 2 + 1 / u))
    w = math.sqrt(u)
    m = 2 * Wb * T
    P = O * T * T
    if factor > 1:
        A, B = (P + 4 * G) * w, (P + 4) * v
        upper = [(m + A) * v, 2 * v * w * (P - 4 * G), (A - m) * v]
        lower = [(m + B) * w, 2 * v * w * (P - 4), (B - m) * w]
    else:
        B, C = (P * G + 4) * w, (P + 4) * v
        upper = [(m + B) * v, 2 * v * w * (P * G - 4), (B - m) * v]
        lower = [(m + C) * w, 2 * v * w * (P - 4), (C - m) * w]
    return (lower, upper) if db < 0 else (upper, lower)


def design(kind, fs, f, db, q):
    """The EQ window's band designs: (b, a), normalised."""
    if kind == 0:  # resonator over the band's own frequency range, its peak at the gain
        width = q / 36
        bw = f * (1 - (width * 0.4925 + 0.5))
        r = math.exp(-2 * math.pi * bw / fs)
        w = 2 * math.pi * f / fs
        c = math.cos(w) * (-4 * r / (1 + r))
        z = np.exp(-1j * w)
        g = 10 ** (db / 20) / (abs(1 - z * z) / abs(1 + c * z + r * z * z))
        b, a = [g, 0, -g], [1, c, r]
    elif kind == 1:
        b, a = peaking(fs, db, f, max(q, 0.33))
    elif kind == 2:
        b, a = shelving(fs, db, max(f, 50), 30)
    elif kind == 3:
        b, a = shelving(fs, db, f, 0.1)
    else:  # 4 high pass, 5 low pass, their bandwidth following the gain
        edge = fs / 2 - 50
        f = max(f, 50)
        f = min(f, edge if kind == 4 else 12000, edge)
        bw = 7600 * (1 + 0.8 * (fs - 44100) / 44100) - 3000 * ((db + 24) / 48 - 0.5)
        f1, f2 = f - bw, f + bw
        w0 = 2 * math.pi / fs * f
        bwr = 2 * math.pi / fs * (f2 - f1)
        cw, sw = math.cos(w0), math.sin(w0)
        al = sw * math.sinh(math.log(2) * bwr * w0 / (2 * sw))
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2] if kind == 4 else [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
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
        b, a = design(kind, fs, band_frequency(case["freq"], fs), band_gain_db(case["gain"]), band_q(case["q"]))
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
