// MPoint: one control point (x, y) of an interpolator.
#pragma once

#include "frame/base/cmobject.h"

class FStream;
class UPoint;

// A plain object (not reference counted): owned by the interpolator whose list holds it, or by
// whoever made it. Used on its owner's thread.
class MPoint : public CmObject {
    OX_CLASS(MPoint, CmObject)
public:
    MPoint() = default;
    MPoint(double x, double y) : x(x), y(y) {}
    // The pixel coordinates become the doubles.
    explicit MPoint(const UPoint& point);
    MPoint(const MPoint&) = default;
    MPoint& operator=(const MPoint&) = default;
    ~MPoint() override;

    // x then y as doubles.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // Attributes "X" and "Y"; restore keeps a coordinate whose attribute is missing.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // x then y straight on a stream, without an archive.
    bool readFromStream(FStream& stream);
    bool writeToStream(FStream& stream) const;

    double x = 0.0;
    double y = 0.0;
};
