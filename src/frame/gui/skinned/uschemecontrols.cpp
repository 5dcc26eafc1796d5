// The standard controls that schemes make, installed at static initialisation.
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uscrollbar.h"

namespace {
UControl* makeStandardControl(int32_t kind, const URect& rect, int32_t number, UValue* value, const char* title)
{
    switch (kind) {
    case UScheme::kPushButton:
        return new UTextButton(rect, number, value, title);
    case UScheme::kScrollBar:
        return new UScrollBar(rect, number, value);
    default:
        // The help button belongs to the online help, the check box, radio button and slider to
        // the skinned control set: none of them exists in this program yet.
        return nullptr;
    }
}

const bool gStandardControlsInstalled = (UScheme::setControlMaker(&makeStandardControl), true);
} // namespace
