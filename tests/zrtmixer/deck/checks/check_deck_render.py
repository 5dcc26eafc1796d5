#!/usr/bin/env python3
"""Checks what the deck played against its sources, read independently (libsndfile).

Usage: check_deck_render.py scenario.json

The scenario names the rendered outputs (raw 32-bit float files, one per output), the first engine
frame they hold, and the segments: for each its file (or a raw 16-bit memory block), the engine frame
it starts at, the source frame it starts from, its length in frames and its gain. Mono sources
sound on the left output; stereo ones on both, their first channel left. Past "endLimit" nothing
sounds. Where no segment plays the output must be silent. Exits 1 with the first difference.
"""
import json
import sys

import numpy as np
import soundfile


def source(segment):
    if segment.get("raw16"):
        data = np.fromfile(segment["raw16"], dtype="<i2").astype(np.float64) / 32768.0
        return data.reshape(-1, 1)
    data, _ = soundfile.read(segment["file"], dtype="float64", always_2d=True)
    return data


def main():
    scenario = json.load(open(sys.argv[1]))
    outputs = [np.fromfile(name, dtype="<f4").astype(np.float64) for name in scenario["outputs"]]
    first = scenario["first"]
    frames = len(outputs[0])
    expected = [np.zeros(frames) for _ in outputs]
    end_limit = scenario.get("endLimit", -1)
    for segment in scenario["segments"]:
        data = source(segment)
        for k in range(segment["length"]):
            at = segment["start"] + k - first
            if at < 0 or at >= frames or (end_limit >= 0 and segment["start"] + k >= end_limit):
                continue
            row = data[segment["offset"] + k]
            for side, out in enumerate(expected):
                channel = min(side, len(row) - 1)
                if len(row) == 1 and side > 0:
                    continue
                out[at] += row[channel] * segment["gain"]
    for side, (got, want) in enumerate(zip(outputs, expected)):
        difference = np.abs(got - want)
        if difference.max(initial=0.0) > 2e-6:
            at = int(difference.argmax())
            print(f"output {side}, engine frame {first + at}: played {got[at]:.8f}, expected {want[at]:.8f}")
            return 1
    print("played as expected:", frames, "frames,", len(scenario["segments"]), "segments")
    return 0


if __name__ == "__main__":
    sys.exit(main())
