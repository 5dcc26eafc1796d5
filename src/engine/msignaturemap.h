// MSignatureMap: the bar arithmetic of a list of time signatures: tick positions to bars, beats and
// ticks and back, and snapping to bar lines. All arithmetic is 64-bit.
#pragma once

#include <cstdint>
#include <vector>

// Where a tick position lies in the bars.
struct TBarPosition {
    int32_t barStart = 0;          // ticks at the start of the bar holding the position
    int32_t nextSignature = 0;     // position of the next signature change; kNoPosition without
    int32_t bar = 0;               // counted from 0 at position 0, negative before it
    int32_t beat = 0;              // within the bar, from 0
    int32_t tick = 0;              // within the beat
    int32_t signaturePosition = 0; // of the signature in force
    int16_t numerator = 0;
    int16_t denominator = 0;
};

// One signature of the map.
struct MSignaturePoint {
    int32_t position = 0;
    int16_t numerator = 4;
    int16_t denominator = 4;
};

namespace msignature {

constexpr int32_t kWholeNote = 1920;
constexpr int32_t kNoPosition = 0x7FFFFFFF;

// Snap modes.
enum SnapMode : int32_t { kNearest = 0, kDown = 1, kUpPastTolerance = 2 };

// A numerator and denominator that give a bar of at least one tick.
bool isValidSignature(int32_t numerator, int32_t denominator);
// Beat and bar lengths in ticks; a signature that is not valid counts as a 4/4 bar (a whole note).
int64_t beatLength(int32_t numerator, int32_t denominator);
int64_t barLength(int32_t numerator, int32_t denominator);
// The value saturated to the 32-bit range below kNoPosition.
int32_t toTicks(int64_t value);

} // namespace msignature

// A value built from the signature track's events for one question; used on the asking thread.
class MSignatureMap {
public:
    // In position order.
    explicit MSignatureMap(std::vector<MSignaturePoint> points) : points_(std::move(points)) {}

    // False without signatures. `index` receives the index of the signature in force.
    bool getBarPosition(int32_t ticks, TBarPosition& position, int32_t* index = nullptr) const;
    // The tick position of a bar, beat and tick; kNoPosition without signatures. Beats and ticks
    // beyond the bar simply add their ticks.
    int32_t getMusicalPosition(int32_t bar, int32_t beat, int32_t tick) const;
    // The nearest, previous or next bar line; 0 for negative positions.
    int32_t snapToBar(int32_t ticks, int32_t mode, int32_t tolerance) const;
    // The bar length of the signature in force at the position; a whole note without signatures.
    int32_t getBarLength(int32_t ticks) const;

private:
    std::vector<MSignaturePoint> points_;
};
