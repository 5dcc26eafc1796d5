// The timer handle; the timers themselves are run by the platform controller.
#include "frame/gui/core/utimer.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"

OX_REGISTER_CLASS(UTimer, 0)

void UTimer::stop()
{
    if (UController* controller = UController::get())
        controller->stopTimer(this);
    else
        release();
}

int32_t UTimer::handleMessage(FMessage&) { return 0; }
