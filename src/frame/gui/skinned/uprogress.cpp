// Progress reporting: the reporter's value operations, the breathing progress value and the bar.
#include "frame/gui/skinned/uprogress.h"

#include <cstdio>
#include <string>

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uvaluechange.h"

OX_REGISTER_CLASS(UProgressIntValue, 0)
OX_REGISTER_CLASS(UProgressBar, 0)

void UProgressReporter::setMin(int32_t n)
{
    if (value_)
        value_->setMin(n);
}

void UProgressReporter::setMax(int32_t n)
{
    if (value_)
        value_->setMax(n);
}

void UProgressReporter::setProgress(int32_t n)
{
    if (value_)
        value_->setValue(n);
}

int32_t UProgressReporter::getProgress() { return value_ ? value_->getValue() : 0; }

void UProgressReporter::advance(int32_t n)
{
    if (value_)
        value_->setValue(value_->getValue() + n);
}

void UProgressIntValue::setValue(int32_t value)
{
    UIntValue::setValue(value);
    processUIEvents();
}

UProgressBar::UProgressBar() { updateClientRect(); }

UProgressBar::UProgressBar(const URect& rect, int32_t style) : UControl(rect, nullptr, nullptr), style_(style)
{
    // The bar holds the only reference of its progress value.
    auto* value = new UProgressIntValue(0, 1);
    setValueObject(value);
    value->release();
    updateClientRect();
}

void UProgressBar::setText(const char* text)
{
    text_.assign(text);
    if (isAttached())
        redraw(URect(0, 0, getWidth(), getHeight()));
}

void UProgressBar::getShownText(CmCString& out) const
{
    out.assign("");
    const UValue* value = getValueObject();
    if (value->getMax() == value->getMin() || !value->isEnabled())
        return;
    const bool hasText = text_.getText() && *text_.getText();
    char percent[32] = "";
    if (!(style_ & kNoPercent)) {
        const int32_t p = static_cast<int32_t>(value->getNormalized() * 100.0f);
        std::snprintf(percent, sizeof percent, hasText ? " (%d %%)" : "%d %%", p);
    }
    std::string shown = hasText ? text_.getText() : "";
    shown += percent;
    out.assign(shown.c_str());
}

bool UProgressBar::draw(const URect&)
{
    UDrawPort port(this);
    UScheme* scheme = getScheme();
    const UValue* value = getValueObject();
    const URect area(0, 0, getWidth(), getHeight());
    // An empty range or a disabled value shows the empty bar without text.
    if (value->getMax() == value->getMin() || !value->isEnabled()) {
        scheme->drawValueBar(port, area, 0.0f, "");
        return true;
    }
    CmCString shown;
    getShownText(shown);
    scheme->drawValueBar(port, area, value->getNormalized(), shown.getText() ? shown.getText() : "");
    return true;
}

bool UProgressBar::drawFrame(const URect&)
{
    if (!(style_ & kFramed))
        return true;
    UDrawPort port(this);
    port.enterFrame();
    URect outer(getClientRect());
    outer.inset(-2);
    getScheme()->drawFrame3D(port, outer, false);
    return true;
}

bool UProgressBar::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    // Drawn over its whole area at once: the bar paints even while paint messages wait.
    draw(rect);
    presentNow(*this);
    return true;
}

void UProgressBar::updateClientRect()
{
    URect client(0, 0, getSize().getWidth(), getSize().getHeight());
    if (style_ & kFramed)
        client.inset(2);
    setClientRect(client);
}
