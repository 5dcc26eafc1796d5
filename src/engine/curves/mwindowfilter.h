// MWindowFilter: multiplies blocks of samples by a window function (rectangular, Hamming, Hann,
// triangular, Blackman, Blackman-Harris) from a table kept for the current kind and length.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"

// Owned by one owner (a plain CmObject); used on one thread at a time.
class MWindowFilter : public CmObject {
    OX_CLASS(MWindowFilter, CmObject)
public:
    enum Kind : uint32_t { kRectangular = 0, kHamming, kHann, kTriangular, kBlackman, kBlackmanHarris };

    MWindowFilter() : MWindowFilter(kHamming, 2048) {}
    MWindowFilter(uint32_t kind, int32_t length);
    ~MWindowFilter() override;

    void setLength(int32_t newLength) { length = newLength; }
    int32_t getLength() const { return length; }
    void setKind(uint32_t newKind) { kind = newKind; }
    uint32_t getKind() const { return kind; }

    // False when the kind is the current one; otherwise rebuilds the table for `length`.
    bool changeKind(uint32_t newKind);
    // Replaces the table by `count` values of the current kind.
    bool buildTable(int32_t count);
    // output[i] = input[i] × w[i]; a count other than `length` gets a table of its own size
    // (`length` keeps its value). Input and output may be the same array. False for null arrays.
    bool apply(const float* input, float* output, int32_t count);

    const std::vector<float>& getTable() const { return table; }

private:
    std::vector<float> table;
    int32_t length = 0;
    uint32_t kind = kHamming;
};
