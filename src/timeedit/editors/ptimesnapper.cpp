// PTimeSnapper: grid snapping through the controller's time scale.
#include "timeedit/editors/ptimesnapper.h"

#include <algorithm>
#include <cmath>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/graphed/edit/geditunit.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(PTimeSnapper, 0)

PTimeEditController* PTimeSnapper::getTimeController() const
{
    return owner_ ? fCast<PTimeEditController>(owner_->getController()) : nullptr;
}

bool PTimeSnapper::snap(TTime& time, CmObject*, int32_t direction)
{
    PTimeEditController* controller = getTimeController();
    PTimeScale* scale = controller ? controller->getTimeScale() : nullptr;
    if (scale)
        scale->snapToSnapValue(time, direction == PTimeScale::kSnapDown || direction == PTimeScale::kSnapUp
                                         ? direction
                                         : PTimeScale::kSnapNearest);
    return true;
}

bool PTimeSnapper::snapX(double& x, int32_t direction)
{
    if (isShuffle())
        return false;
    PTimeEditController* controller = getTimeController();
    if (!controller || !controller->isSnapOn() || !controller->getTimeScale())
        return true;
    PTimeScale* scale = controller->getTimeScale();
    TTime time(scale->getDisplayDomain(), 0.0);
    const double clamped = std::clamp(std::floor(x + 0.5), double(PTimeScale::kMinX), double(PTimeScale::kMaxX));
    scale->xToTime(int32_t(clamped), time);
    snap(time, nullptr, direction);
    int32_t snapped = 0;
    scale->timeToX(time, snapped);
    x = snapped;
    return true;
}
