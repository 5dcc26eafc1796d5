// Native child controls over views, and the push button.
#include "frame/gui/controls/udialogcontrol.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_UNREGISTERED_CLASS(UDialogControl)
OX_REGISTER_CLASS(UTextButton, 0)

namespace {
constexpr int32_t kFirstControlId = 10;
constexpr int32_t kControlIdLimit = 0x7fffffff;
constexpr uint8_t kReturnKey = 4;
// The room a button's title needs beside its text.
constexpr int32_t kTitlePadding = 25;
int32_t gLastControlId = kFirstControlId;
} // namespace

int32_t UDialogControl::nextControlId()
{
    if (gLastControlId >= kControlIdLimit - 1)
        gLastControlId = kFirstControlId - 1;
    return ++gLastControlId;
}

URect UDialogControl::windowRect() const
{
    UPoint offset;
    localToWindowOffset(offset);
    return URect(offset.x, offset.y, offset.x + getWidth(), offset.y + getHeight());
}

void UDialogControl::followVisibility()
{
    if (!native_)
        return;
    URect visible;
    const bool some = getVisibleRect(visible) && !visible.isEmpty();
    native_->visible = some;
}

bool UDialogControl::invalidate(const URect&)
{
    return native_ ? UView::invalidate(URect(0, 0, getWidth(), getHeight())) : true;
}

bool UDialogControl::redraw(const URect&)
{
    // The native control paints itself: it is painted with its window's next paint.
    return invalidate(URect());
}

void UDialogControl::onFocusGained()
{
    if (native_ && getValueObject()->isEnabled())
        native_->focused = true;
}

void UDialogControl::onFocusLost()
{
    if (native_)
        native_->focused = false;
}

void UDialogControl::setName(const char* name)
{
    UView::setName(name);
    if (native_)
        native_->text = getName() ? getName() : "";
}

bool UDialogControl::moved()
{
    if (!native_)
        return true;
    native_->rect = windowRect();
    invalidate(URect());
    followVisibility();
    return true;
}

void UDialogControl::sizeChanged(const URect& oldClientRect)
{
    if (!native_)
        return;
    if (!oldClientRect.isEqual(getClientRect())) {
        native_->rect = windowRect();
        invalidate(URect());
    }
    followVisibility();
}

void UDialogControl::setEnabled(bool enabled)
{
    UControl::setEnabled(enabled);
    if (native_)
        native_->enabled = enabled;
}

// ---- The push button ----------------------------------------------------------------------------

UTextButton::UTextButton() { setWantsFocus(true); }

UTextButton::UTextButton(const URect& rect, int32_t buttonNumber, UValue* value, const char* title)
    : UDialogControl(rect, title, value), buttonNumber_(buttonNumber)
{
    setWantsFocus(true);
}

UTextButton::UTextButton(const UTextButton& other)
    : UDialogControl(other), isDefault_(other.isDefault_), buttonNumber_(other.buttonNumber_)
{
}

void UTextButton::update(CmObject* sender, int32_t code)
{
    if (native_ && sender == getValueObject() && code == 1)
        setEnabled(getValueObject()->isEnabled());
    else if (sender == getValueObject() && code == 2)
        UControl::update(sender, code);
}

int32_t UTextButton::handleMessage(FMessage& message)
{
    if (message.isName("Wheel"))
        return 0;
    return UControl::handleMessage(message);
}

bool UTextButton::drawFrame(const URect&)
{
    if (!native_ || !native_->visible)
        return true;
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    port.enterFrame();
    const URect r(0, 0, getSize().getWidth(), getSize().getHeight());
    port.setBrush(scheme->getBrush(0));
    port.fillRect(r);
    scheme->drawFrame(port, r, native_->pressed ? 5 : 4, nullptr);
    UFont font(scheme->getFont(0));
    font.setColor(scheme->getColor(native_->enabled ? 16 : 17));
    port.setFont(font);
    port.setClipRect(r);
    port.drawText(native_->text.c_str(), r, 0, 0);
    if (native_->enabled) {
        if (isDefault_) {
            port.setPen(scheme->getPen(6));
            port.frameRect(r);
        }
        if (native_->focused) {
            UPen dotted(scheme->getPen(6));
            dotted.style = 1;
            port.setPen(dotted);
            port.frameRect(URect(r.left + 4, r.top + 4, r.right - 4, r.bottom - 4));
        }
    }
    return true;
}

void UTextButton::press()
{
    UValue* value = getValueObject();
    if (value->isEnabled())
        value->setUserValue(value->getMax());
}

bool UTextButton::onMouseDown(const UPoint&)
{
    if (native_ && getValueObject()->isEnabled()) {
        // The press shows until the mouse comes up; the click counts at once.
        native_->pressed = true;
        invalidate(URect());
    }
    press();
    return true;
}

bool UTextButton::onMouseUp(const UPoint& where)
{
    if (native_ && native_->pressed) {
        native_->pressed = false;
        invalidate(URect());
    }
    return UDialogControl::onMouseUp(where);
}

bool UTextButton::onKeyDown(const UKeyCode& key)
{
    if (key.code != kReturnKey)
        return false;
    press();
    return true;
}

void UTextButton::sizeChanged(const URect& oldClientRect)
{
    if (native_ && !oldClientRect.isEqual(getClientRect())) {
        native_->rect = windowRect();
        invalidate(URect());
    }
    followVisibility();
}

void UTextButton::autoSize(int32_t, int32_t)
{
    const char* title = getName();
    if (!title || !*title)
        return;
    const int32_t minimum = UOffscreen::getTextWidthForFont(getScheme()->getFont(0), title) + kTitlePadding;
    const URect& size = getSize();
    if (size.getWidth() >= minimum)
        return;
    URect rect(size);
    switch (getAttachment() & 0x500) {
    case kAttachLeft: rect.right = rect.left + minimum; break;
    case kAttachRight: rect.left = rect.right - minimum; break;
    default:
        rect.left = (size.left + size.right - minimum) / 2;
        rect.right = rect.left + minimum;
        break;
    }
    if (UView* parent = getParent())
        parent->setChildSize(this, rect, isVisible());
    else
        setSize(rect, false);
}

void UTextButton::attached(UView* parent)
{
    UDialogControl::attached(parent);
    if (native_ || !getWindow() || !getWindow()->isAttached())
        return;
    native_ = new UNativeControl;
    native_->id = nextControlId();
    native_->rect = windowRect();
    native_->text = getName() ? getName() : "";
    followVisibility();
    if (!getValueObject()->isEnabled()) {
        native_->enabled = false;
        setWantsFocus(false);
    }
}

void UTextButton::removed(UView* parent)
{
    delete native_;
    native_ = nullptr;
    UDialogControl::removed(parent);
}

void UTextButton::setDefault(bool isDefault)
{
    isDefault_ = isDefault;
    if (native_)
        invalidate(URect());
}

void UTextButton::setEnabled(bool enabled)
{
    UDialogControl::setEnabled(enabled);
    setWantsFocus(enabled);
}
