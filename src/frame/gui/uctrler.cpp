// The platform controller's idle step.
#include "frame/gui/uctrler.h"

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"

OX_REGISTER_CLASS(UController, 0)

namespace {
UController* gController = nullptr;
} // namespace

UController::UController(int32_t singleWindowMode) : singleWindowMode_(singleWindowMode) { gController = this; }

UController::~UController()
{
    if (gController == this)
        gController = nullptr;
}

UController* UController::get() { return gController; }

bool UController::idle()
{
    if (idleBusy_)
        return true;
    // Deferred changes are delivered outside the busy section: their handlers may run nested
    // loops that call the idle step again.
    FDependencies::flushDeferred(nullptr);
    return true;
}

bool UController::setIdleSuspended(bool suspended)
{
    const bool previous = idleBusy_;
    idleBusy_ = suspended;
    return previous;
}
