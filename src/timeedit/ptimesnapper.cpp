// PTimeSnapper: grid snapping through the controller's time scale.
#include "timeedit/ptimesnapper.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/graphed/edit/geditunit.h"
#include "timeedit/ptimeeditcontroller.h"
#include "timeedit/ptimescale.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(PTimeSnapper, 0)

PTimeEditController* PTimeSnapper::getTimeController() const
{
    return owner_ ? fCast<PTimeEditController>(owner_->getController()) : nullptr;
}

bool PTimeSnapper::snap(TTime& time, CmObject*, int32_t direction)
{
    PTimeEditController* controller = getTimeController();
    if (controller && controller->isSnapOn() && controller->getTimeScale())
        controller->getTimeScale()->snapTime(time, direction);
    return true;
}

bool PTimeSnapper::snapX(double& x, int32_t direction)
{
    PTimeEditController* controller = getTimeController();
    if (!controller || !controller->isSnapOn() || !controller->getTimeScale())
        return true;
    PTimeScale* scale = controller->getTimeScale();
    TTime time;
    scale->xToTime(x, time);
    snap(time, nullptr, direction);
    x = scale->timeToX(time);
    return true;
}
