// The program-wide automation mode value.
#include "automation/pautomationmode.h"

#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/values/ustringvalue.h"

namespace {

UTranslatableString gTouchFader("Touch Fader");
UTranslatableString gAutolatch("Autolatch");
UTranslatableString gCrossOver("X-Over");

UStringListValue* gMode = nullptr;

bool releaseMode()
{
    if (gMode)
        gMode->release();
    gMode = nullptr;
    return true;
}
FTerminator gModeTerminator(releaseMode, "gAutomationModeValue");

} // namespace

UStringListValue* getAutomationModeValue()
{
    if (!gMode) {
        const char* const modes[] = {gTouchFader.getText(), gAutolatch.getText(), gCrossOver.getText(), nullptr};
        gMode = new UStringListValue(modes);
        gMode->setValue(0);
    }
    return gMode;
}
