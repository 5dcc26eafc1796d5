// Grid quantize and the length snap.
#include "midi/mmidiquantize.h"

#include <algorithm>
#include <cmath>

#include "midi/pmidisetup.h"

MMidiQuantize::MMidiQuantize(double gridTicks) : grid_(std::max(gridTicks, 1.0)) {}

void MMidiQuantize::setGridLength(double ticks) { grid_ = std::max(ticks, 1.0); }

double MMidiQuantize::quantize(double ticks, int32_t mode) const
{
    if (ticks < 0.0)
        return 0.0;
    const double below = std::floor(ticks / grid_) * grid_;
    switch (mode) {
    case kAtOrBefore: return below;
    case kAfter: return below + grid_;
    default: return ticks - below > grid_ / 2.0 ? below + grid_ : below;
    }
}

MMidiQuantize PMidiLengthSnap::getQuantize() const
{
    return isLinked() ? PMidiSetup::get().getQuantize() : MMidiQuantize(noteValue_);
}

double PMidiLengthSnap::snapLength(double start, double length) const
{
    if (!isLinked())
        return std::max(std::round(length / noteValue_), 1.0) * noteValue_;
    const MMidiQuantize grid = getQuantize();
    const double end = std::max(grid.quantize(start + length), grid.quantize(start, MMidiQuantize::kAfter));
    return end - start;
}
