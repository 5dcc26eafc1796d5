#!/usr/bin/env python3
"""Checks what the deck played against its sources, read independently (libsndfile).

Usage: check_deck_render.py scenario.json

The scenario names the segments: for each its file (or "raw16", a raw 16-bit memory block), the
engine frame it starts at, the source frame it starts from, its length in frames and its gain.
Mono sources sound on the left output; stereo ones on both, their first channel left. Past
"endLimit" nothing sounds; where no segment plays the output is silent.

Either "outputs" names rendered outputs (raw 32-bit float files, one per output) that hold the
engine frames from "first" on and must match exactly; or "recorded" names a file that a recorder
took from the outputs while they played: its start is found by correlation, and it must match
within the recorder's resolution ("tolerance"). Exits 1 with the first difference.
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


def expected_outputs(scenario, first, frames, sides):
    expected = [np.zeros(frames) for _ in range(sides)]
    end_limit = scenario.get("endLimit", -1)
    for segment in scenario["segments"]:
        data = source(segment)
        for k in range(segment["length"]):
            at = segment["start"] + k - first
            if at < 0 or at >= frames or (end_limit >= 0 and segment["start"] + k >= end_limit):
                continue
            row = data[segment["offset"] + k]
            for side in range(sides):
                if len(row) == 1 and side > 0:
                    continue
                expected[side][at] += row[min(side, len(row) - 1)] * segment["gain"]
    return expected


def compare(outputs, expected, first, tolerance):
    for side, (got, want) in enumerate(zip(outputs, expected)):
        difference = np.abs(got - want)
        if difference.max(initial=0.0) > tolerance:
            at = int(difference.argmax())
            print(f"output {side}, engine frame {first + at}: played {got[at]:.8f}, expected {want[at]:.8f}")
            return False
    return True


def check_rendered(scenario):
    outputs = [np.fromfile(name, dtype="<f4").astype(np.float64) for name in scenario["outputs"]]
    first = scenario["first"]
    expected = expected_outputs(scenario, first, len(outputs[0]), len(outputs))
    return compare(outputs, expected, first, 2e-6)


def check_recorded(scenario):
    recorded, _ = soundfile.read(scenario["recorded"], dtype="float64", always_2d=True)
    sides = recorded.shape[1]
    span = max(s["start"] + s["length"] for s in scenario["segments"])
    expected = expected_outputs(scenario, 0, span, sides)
    if len(recorded) < span:
        print("the recording is shorter than what was played")
        return False
    # Where the engine's frame 0 lies in the recording: the lag at which the left sides agree best.
    correlation = np.correlate(recorded[:, 0], expected[0], mode="valid")
    lag = int(np.argmax(correlation))
    window = [recorded[lag:lag + span, side] for side in range(sides)]
    if not compare(window, expected, 0, scenario["tolerance"]):
        return False
    if np.any(np.abs(recorded[:lag]) > scenario["tolerance"]):
        print("something sounded before engine frame 0")
        return False
    return True


def main():
    scenario = json.load(open(sys.argv[1]))
    ok = check_recorded(scenario) if "recorded" in scenario else check_rendered(scenario)
    if ok:
        print("played as expected:", len(scenario["segments"]), "segments")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
