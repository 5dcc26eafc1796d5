// PTimeScale, the ruler model of a time editor: maps times to x positions and back at a zoom, and
// snaps times to its grid.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "transport/ttime.h"

// Reference counted; owned by its time edit controller. Main thread.
class PTimeScale : public FShared {
    OX_CLASS(PTimeScale, FShared)
public:
    // The editor draws and snaps to the grid.
    static constexpr uint32_t kGrid = 0x10;

    PTimeScale() = default;
    // x 0 is the time `origin` (in the domain); `pixelsPerUnit` pixels per unit of the domain; the
    // grid lines lie `gridStep` units apart from the domain's zero.
    PTimeScale(const TTimeDomain& domain, double origin, double pixelsPerUnit, double gridStep);

    const TTimeDomain& getDomain() const { return domain_; }
    void setDomain(const TTimeDomain& domain) { domain_ = domain; }
    double getPixelsPerUnit() const { return pixelsPerUnit_; }
    void setPixelsPerUnit(double pixels) { pixelsPerUnit_ = pixels > 0.0 ? pixels : 1.0; }
    double getGridStep() const { return gridStep_; }
    void setGridStep(double step) { gridStep_ = step; }
    uint32_t getFlags() const { return flags_; }
    void setFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }

    double timeToX(const TTime& time) const;
    // The time at x, in the scale's domain.
    void xToTime(double x, TTime& out) const;
    // Moves the time to a grid line (direction 1 down, 2 up, anything else nearest), keeping the
    // time's own domain; false without a grid step.
    bool snapTime(TTime& time, int32_t direction) const;

private:
    TTimeDomain domain_ = TTimeDomain::seconds();
    double origin_ = 0.0;
    double pixelsPerUnit_ = 100.0;
    double gridStep_ = 1.0;
    uint32_t flags_ = kGrid;
};
