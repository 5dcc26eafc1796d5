// The segmented value box base.
#include "frame/gui/controls/usegmentedvaluebox.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(USegmentedValueBox, 0)

USegmentedValueBox::USegmentedValueBox(const URect& rect, int32_t style, const char* name, UValue* value)
    : UTextDisplay(rect, style, value, name, -1)
{
    USegmentedValueBox::initialize();
}

bool USegmentedValueBox::initialize()
{
    setBrush(getScheme()->getBrush(9));
    updateClientRect();
    if (getName() && *getName())
        setMargin(std::min(100, getSize().getWidth()));
    setWantsFocus(true);
    update(getValueObject(), 1);
    return true;
}

void USegmentedValueBox::update(CmObject* sender, int32_t code)
{
    if (sender == getValueObject()) {
        getValueObject()->getText(text_);
        segmentChanged(segment_, segmentText_);
    }
    UControl::update(sender, code);
}

bool USegmentedValueBox::draw(const URect&)
{
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    port.setBrush(getBackgroundBrush());
    port.fillRect(area);
    drawText(port, area);
    return true;
}

void USegmentedValueBox::onFocusGained()
{
    UPoint mouse;
    getMousePosition(mouse);
    if (URect(0, 0, getWidth(), getHeight()).pointInside(mouse))
        segment_ = static_cast<int16_t>(segmentAt(mouse.y));
    selectSegment(segment_);
}
