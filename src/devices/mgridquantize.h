// MGridQuantize: a grid quantize setting (note value, straight, triplet or dotted, swing, magnetic
// area, tuplet), as a drum map's instruments keep one each.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Counted; whoever keeps the setting holds a reference. Main thread.
class MGridQuantize : public FShared {
    OX_CLASS(MGridQuantize, FShared)
public:
    enum Type : int16_t { kStraight = 0, kTriplet = 1, kDotted = 2 };

    MGridQuantize() = default;
    MGridQuantize(const MGridQuantize& other) = default;
    MGridQuantize& operator=(const MGridQuantize& other);

    // All five settings equal (the doubles exactly).
    bool operator==(const MGridQuantize& other) const;
    bool isEqual(const CmObject* other) const override;

    // "Grid", "Type", "Swing", "MaxDiff", "Tuplet"; a missing attribute leaves its setting.
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;
    // int16 grid, int16 type, double swing, double maxDiff, int16 tuplet.
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;

    int16_t grid = 4; // 1/2^grid of a whole note: 4 is 1/16
    int16_t type = kStraight;
    double swing = 0.0;   // 0..1
    double maxDiff = 0.0; // magnetic area, a fraction of the grid; 0 off
    int16_t tuplet = 1;   // divides the grid when above 1
};
