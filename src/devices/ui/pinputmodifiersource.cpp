// The device layer reads the modifier keys of the last input event from the controller.
#include "devices/pinputmodifiers.h"
#include "frame/gui/core/uctrler.h"

namespace {

int32_t controllerModifiers()
{
    UController* controller = UController::get();
    return controller ? controller->getEventModifiers() : 0;
}

[[maybe_unused]] const bool gModifierSourceInstalled = (pinput::setModifierSource(&controllerModifiers), true);

} // namespace
