#!/usr/bin/env python3
"""Checks the notes the MIDI function tests dump, independently of the program's code.

usage: notechecks.py POLYPHONY.csv MONO.csv RANGE.csv VOICES BOTTOM TOP
  POLYPHONY.csv  after Restrict Polyphony: never more than VOICES notes sound at once
  MONO.csv       after Delete Overlaps (mono): no two notes of one key and channel overlap
  RANGE.csv      after Transpose with a range: every key lies in BOTTOM..TOP
"""
import csv
import sys


def notes(path):
    with open(path, newline="") as f:
        return [(float(r["start"]), float(r["length"]), int(r["key"]), int(r["channel"])) for r in csv.DictReader(f)]


def most_sounding(rows):
    # Ends before starts at one time: a note ending where another begins does not overlap it.
    edges = sorted([(s + l, 0) for s, l, _, _ in rows if l > 0] + [(s, 1) for s, l, _, _ in rows if l > 0])
    sounding = most = 0
    for _, kind in edges:
        sounding += 1 if kind else -1
        most = max(most, sounding)
    return most


def overlapping_same_key(rows):
    by_key = {}
    for s, l, k, c in rows:
        by_key.setdefault(k, []).append((s, s + l))
    for spans in by_key.values():
        spans.sort()
        for (s1, e1), (s2, _) in zip(spans, spans[1:]):
            if s2 < e1:
                return (s1, e1, s2)
    return None


def main():
    poly, mono, ranged = notes(sys.argv[1]), notes(sys.argv[2]), notes(sys.argv[3])
    voices, bottom, top = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
    failures = []
    if not poly or most_sounding(poly) > voices:
        failures.append("polyphony: %d notes sound at once" % most_sounding(poly))
    clash = overlapping_same_key(mono)
    if not mono or clash:
        failures.append("mono overlap: %s" % (clash,))
    outside = [k for _, _, k, _ in ranged if not bottom <= k <= top]
    if not ranged or outside:
        failures.append("keys outside the barriers: %s" % outside[:10])
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
