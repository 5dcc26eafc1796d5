// TTimeFieldFormat: how a time of each domain kind splits into the integer fields that displays show
// and typed entries give (hours, minutes, frames, bars, beats, ...), with their digit widths.
#pragma once

#include <cstdint>

// One constant record per kind, 0 to 10 (see TTimeDomain::Kind). Read by any thread.
struct TTimeFieldFormat {
    static constexpr int32_t kMaxFields = 6;
    // Subframes in one frame of the frame formats; ticks in one sixteenth of the musical format.
    static constexpr int32_t kSubframes = 80;
    static constexpr int32_t kTicksPerSixteenth = 120;

    int32_t fieldCount;
    // Each field holds units modulo its range; 0 ends the list (and marks formats that do not
    // split by ranges: musical and samples).
    int32_t fieldRanges[kMaxFields];
    uint8_t widths[kMaxFields];
    // Bit (fieldCount - 1 - i) set: a typed field i is a decimal fraction, padded on the right.
    int32_t rightPadMask;
    // The printf format of the full text: "%s" for the sign, then one conversion per field.
    const char* format;

    // The record of a kind; kinds outside 0 to 10 get the seconds record.
    static const TTimeFieldFormat& of(int32_t kind);

    // A non-negative value of a linear kind as a count of the smallest field's units, and back.
    // Counts are 64-bit: a time may reach a year, which no 32-bit count of milliseconds holds.
    static int64_t toUnits(int32_t kind, double value);
    static double fromUnits(int32_t kind, int64_t units);

    // Drop-frame numbering: a count of real frames (with fraction) to subframe units of the label,
    // and back. Labels 0 and 1 of every minute are skipped except in every tenth minute.
    static int64_t dropFrameToUnits(double frames);
    static double dropFrameFromUnits(int64_t units);
};
