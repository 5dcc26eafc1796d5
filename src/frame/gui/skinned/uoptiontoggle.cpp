// The option toggle: one step of its value per press, in the edit bracket where asked.
#include "frame/gui/skinned/uoptiontoggle.h"

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UOptionToggle, 0)

UOptionToggle::UOptionToggle(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin)
    : UTextDisplay(rect, style, value ? value : new UValue, name, margin)
{
    if (!value)
        getValueObject()->release(); // the display holds the one reference it needs
    autoSize(0, 0);
    updateClientRect();
}

bool UOptionToggle::onMouseDown(const UPoint&)
{
    UValue* value = getValueObject();
    if (!value || !value->isEnabled())
        return true;
    FRef<UValue> hold = FRef<UValue>::retain(value);
    const bool bracket = (getStyle() & kEditBracket) != 0 || value->isFlag2000();
    if (bracket) {
        value->beginEdit();
        value->setUserValue(value->getValue());
    }
    if (value->getValue() == value->getMax())
        value->setUserValue(value->getMin());
    else
        value->increment();
    if (bracket) {
        redraw(URect(0, 0, getWidth(), getHeight()));
        UNestedLoop& loop = UNestedLoop::get();
        while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers()) {
        }
        value->endEdit();
        value->setUserValue(value->getValue());
    }
    return true;
}
