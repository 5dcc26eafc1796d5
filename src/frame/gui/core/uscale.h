// UScale: maps row indexes to pixel positions with one default step (the row height) and an
// optional zoom factor.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Shared (reference counted); main thread. Announces change 1 when the step changes and its
// notify flag is set.
class UScale : public FShared {
    OX_CLASS(UScale, FShared)
public:
    UScale() = default;
    // The zoom factor, an origin offset and a second factor kept for callers that store them; this
    // scale positions indexes with the default step and the zoom alone.
    UScale(double zoom, double origin, double factor) : zoom_(zoom), origin_(origin), factor_(factor) {}

    void setDefaultStep(int32_t step);
    // The step as drawn: zoom applied, at least 1.
    int32_t getDefaultStep() const;
    // The top of an index: the sum of the heights before it.
    int64_t getPosition(int64_t index) const { return index * getDefaultStep(); }
    // The index whose span holds the position (negative positions give negative indexes).
    int32_t getIndexAt(int64_t position) const;
    void setNotify(bool notify) { notify_ = notify; }
    void setZoom(double zoom) { zoom_ = zoom; }

private:
    int32_t step_ = 20;
    double zoom_ = 1.0;
    [[maybe_unused]] double origin_ = 0.0;
    [[maybe_unused]] double factor_ = 1.0;
    bool notify_ = false;
};
