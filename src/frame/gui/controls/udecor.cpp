// Frames and labels, drawn through the scheme.
#include "frame/gui/controls/udecor.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"

OX_REGISTER_CLASS(UDecor, 0)
OX_REGISTER_CLASS(UFrame, 0)
OX_REGISTER_CLASS(ULabel, 0)

namespace {
bool hasText(const char* text) { return text && *text; }
} // namespace

UFrame::UFrame(const URect& rect, int32_t style, const char* title)
    : UDecor(rect, title), frameStyle_(style), frameBrush_(getScheme()->getBrush(13))
{
    updateClientRect();
}

void UFrame::updateClientRect()
{
    const int32_t w = getSize().getWidth(), h = getSize().getHeight();
    int32_t top = 2;
    if (hasText(getName()) && (frameStyle_ == 2 || frameStyle_ == 3)) {
        URect bounds;
        UOffscreen::getTextBoundsForFont(getScheme()->getFont(1), getName(), bounds);
        top = bounds.getHeight() + 4;
    }
    setClientRect(URect(2, top, w - 2, h - 2));
}

void UFrame::setName(const char* name)
{
    UDecor::setName(name);
    updateClientRect();
}

bool UFrame::drawFrame(const URect&)
{
    UDrawPort port(this);
    port.enterFrame();
    if (frameStyle_ < 0)
        port.setBrush(frameBrush_);
    const char* title = hasText(getName()) ? getName() : nullptr;
    getScheme()->drawFrame(port, URect(0, 0, getSize().getWidth(), getSize().getHeight()), frameStyle_, title);
    return true;
}

void UFrame::setClientSize(const URect& client, bool redraw)
{
    updateClientRect();
    const int32_t dw = client.getWidth() - getClientRect().getWidth();
    const int32_t dh = client.getHeight() - getClientRect().getHeight();
    if (dw == 0 && dh == 0)
        return;
    URect size(getSize());
    size.right += dw;
    size.bottom += dh;
    setSize(size, redraw);
}

ULabel::ULabel(const URect& rect, const char* text, int32_t alignment, int32_t flags)
    : UDecor(rect, text), alignment_(alignment), labelFlags_(flags)
{
    UScheme* dialog = UScheme::getDialogScheme();
    font_ = dialog->getFont(1);
    font_.setColor(dialog->getColor(16));
    if (labelFlags_ & kAutoSize)
        autoSize(0, 0);
}

void ULabel::setFont(const UFont& font)
{
    font_ = font;
    if (labelFlags_ & kAutoSize)
        autoSize(0, 0);
}

void ULabel::setName(const char* name)
{
    const char* current = getName() ? getName() : "";
    if (std::strcmp(current, name ? name : "") == 0)
        return;
    UDecor::setName(name);
    if (labelFlags_ & kAutoSize)
        autoSize(0, 0);
    invalidate();
}

bool ULabel::setSize(const URect& frame, bool invalidateNow)
{
    const bool done = UDecor::setSize(frame, invalidateNow);
    if (done && invalidateNow)
        invalidate();
    return done;
}

void ULabel::autoSize(int32_t, int32_t)
{
    if (!hasText(getName()))
        return;
    URect bounds;
    UOffscreen::getTextBoundsForFont(font_, getName(), bounds);
    const int32_t width = bounds.getWidth() + 2, height = bounds.getHeight();
    const URect& size = getSize();
    if (size.getWidth() == width && size.getHeight() == height)
        return;
    URect rect;
    if (alignment_ & kAlignLeft)
        rect.left = size.left;
    else if (alignment_ & kAlignRight)
        rect.left = size.right - width;
    else
        rect.left = (size.left + size.right - width) / 2;
    if (alignment_ & kAlignTop)
        rect.top = size.top;
    else if (alignment_ & kAlignBottom)
        rect.top = size.bottom - height;
    else
        rect.top = (size.top + size.bottom - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (UView* parent = getParent())
        parent->setChildSize(this, rect, isVisible());
    else
        UDecor::setSize(rect, false);
}

bool ULabel::drawFrame(const URect&)
{
    UDrawPort port(this);
    port.enterFrame();
    port.setFont(font_);
    if (font_.getMode() == 1)
        port.setBrush(getScheme()->getBrush(13));
    port.drawText(getName() ? getName() : "", URect(0, 0, getSize().getWidth(), getSize().getHeight()), alignment_, 0);
    return true;
}

UBlinkLabel::~UBlinkLabel()
{
    if (blinking_)
        if (UController* controller = UController::get())
            controller->removeIdleListener(this);
}

void UBlinkLabel::setBlinking(bool blinking)
{
    if (blinking == blinking_)
        return;
    blinking_ = blinking;
    UController* controller = UController::get();
    if (blinking) {
        if (controller)
            controller->addIdleListener(this);
        return;
    }
    if (controller)
        controller->removeIdleListener(this);
    show();
}

int32_t UBlinkLabel::handleMessage(FMessage& message)
{
    if (!message.isId(UController::kIdleMessage))
        return 0;
    const int32_t period = blinkPeriod_ > 0 ? blinkPeriod_ : 1;
    const int32_t phase = static_cast<int32_t>(static_cast<uint32_t>(UController::getTicks()) % static_cast<uint32_t>(period));
    if (phase > period / 2)
        show();
    else
        hide();
    return 1;
}
