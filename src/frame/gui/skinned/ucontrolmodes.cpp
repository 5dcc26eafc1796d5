// The slider and knob modes shared by every control of the two families.
#include "frame/gui/skinned/ucontrolmodes.h"

namespace {
int16_t gSliderMode = UControlModes::kJump;
int16_t gKnobMode = UControlModes::kCircular;
} // namespace

int16_t UControlModes::getSliderMode() { return gSliderMode; }
void UControlModes::setSliderMode(int16_t mode) { gSliderMode = mode; }
int16_t UControlModes::getKnobMode() { return gKnobMode; }
void UControlModes::setKnobMode(int16_t mode) { gKnobMode = mode; }
