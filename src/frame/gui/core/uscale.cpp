// The row scale: default step, zoom, and the conversions between indexes and positions.
#include "frame/gui/core/uscale.h"

#include <cmath>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UScale, 0)

void UScale::setDefaultStep(int32_t step)
{
    step_ = step;
    if (notify_)
        changed(1);
}

int32_t UScale::getDefaultStep() const
{
    const double zoomed = std::lround(step_ * (zoom_ > 0 ? zoom_ : 1.0));
    return zoomed < 1 ? 1 : static_cast<int32_t>(zoomed);
}

int32_t UScale::getIndexAt(int64_t position) const
{
    const int64_t step = getDefaultStep();
    const int64_t index = position >= 0 ? position / step : -((-position + step - 1) / step);
    return static_cast<int32_t>(index < INT32_MIN ? INT32_MIN : index > INT32_MAX ? INT32_MAX : index);
}
