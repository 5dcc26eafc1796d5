// MMidiQuantize, a grid of note positions that quantizing moves notes onto, and PMidiLengthSnap, the
// snap that note lengths are set with.
#pragma once

#include <cstdint>

// A value held by the MIDI setup and the edit settings; main thread.
class MMidiQuantize {
public:
    static constexpr double kTicksPerQuarter = 480.0;
    // Where a time goes: the nearest grid point (a tie to the earlier), the one at or before it, or
    // the first one after it.
    enum Mode : int32_t { kNearest = 0, kAtOrBefore = 1, kAfter = 2 };

    // A grid of the length in ticks; lengths below one tick count as one tick.
    explicit MMidiQuantize(double gridTicks = kTicksPerQuarter / 4.0);

    // The grid point for a musical time in ticks; a negative time gives 0.
    double quantize(double ticks, int32_t mode = kNearest) const;
    double getGridLength() const { return grid_; }
    void setGridLength(double ticks);

private:
    double grid_;
};

// The length snap of the MIDI edit settings: a fixed note value, or linked to the current quantize.
class PMidiLengthSnap {
public:
    // Linked to the quantize while no note value is set.
    PMidiLengthSnap() = default;

    // With a note value: the length rounded to the nearest multiple of it (at least one). Linked:
    // the end moved to the quantize's first grid point after the start, at or after the end.
    double snapLength(double start, double length) const;
    // The grid the length snaps to: the note value's, or the current quantize's.
    MMidiQuantize getQuantize() const;
    bool isLinked() const { return noteValue_ <= 0.0; }
    // 0 links the snap to the quantize.
    void setNoteValue(double ticks) { noteValue_ = ticks; }

private:
    double noteValue_ = 0.0; // ticks; 0 or less: linked
};
