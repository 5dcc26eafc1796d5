#!/usr/bin/env python3
"""Seconds at tick positions of a tempo curve, integrated independently of the program.

usage: tempocurve.py POINTS QUERIES
  POINTS   "ticks:bpm:kind,..." in position order; kind 0 holds the previous tempo up to the point and
           steps there, kind 1 ramps linearly in ticks from the previous point's tempo to this one
  QUERIES  "ticks,..."
Prints, per query, the seconds from 0 (480 ticks to the quarter note, BPM quarters per minute), then
the tempo in force there.
"""
import sys

from scipy import integrate


def tempo_at(points, ticks):
    previous = points[0]
    for point in points[1:]:
        if ticks < point[0]:
            if point[2] == 1:
                share = (ticks - previous[0]) / (point[0] - previous[0])
                return previous[1] + share * (point[1] - previous[1])
            return previous[1]
        previous = point
    return previous[1]


def seconds_at(points, ticks):
    # Integrate piece by piece, so that every jump is an edge of a piece and quad sees smooth parts.
    edges = sorted({0.0, ticks} | {p[0] for p in points if 0.0 < p[0] < ticks})
    total = 0.0
    for a, b in zip(edges, edges[1:]):
        part, _ = integrate.quad(lambda t: 60.0 / (480.0 * tempo_at(points, t)), a, b, epsabs=1e-12, epsrel=1e-12)
        total += part
    return total


def main():
    points = [tuple(float(v) for v in item.split(":")) for item in sys.argv[1].split(",")]
    points = [(t, bpm, int(kind)) for t, bpm, kind in points]
    for item in sys.argv[2].split(","):
        ticks = float(item)
        print(f"{seconds_at(points, ticks):.12f} {tempo_at(points, ticks):.9f}")


if __name__ == "__main__":
    main()
