// PTimeScale: time to x and back, and snapping to the grid.
#include "timeedit/ptimescale.h"

#include <cmath>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PTimeScale, 0)

PTimeScale::PTimeScale(const TTimeDomain& domain, double origin, double pixelsPerUnit, double gridStep)
    : domain_(domain), origin_(origin), pixelsPerUnit_(pixelsPerUnit > 0.0 ? pixelsPerUnit : 1.0), gridStep_(gridStep)
{
}

double PTimeScale::timeToX(const TTime& time) const { return (time.getValueIn(domain_) - origin_) * pixelsPerUnit_; }

void PTimeScale::xToTime(double x, TTime& out) const { out = TTime(domain_, origin_ + x / pixelsPerUnit_); }

bool PTimeScale::snapTime(TTime& time, int32_t direction) const
{
    if (!(gridStep_ > 0.0))
        return false;
    const double value = time.getValueIn(domain_);
    const double steps = value / gridStep_;
    const double line = direction == 1 ? std::floor(steps) : direction == 2 ? std::ceil(steps) : std::round(steps);
    time.setValue(TTime(domain_, line * gridStep_).getValueIn(time.getDomain()));
    return true;
}
