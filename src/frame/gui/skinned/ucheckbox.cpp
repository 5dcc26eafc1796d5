// Check boxes: the press and Space key that toggle the value, the engraved title, the focus mark,
// auto-size, and the tick, cross and bitmap boxes.
#include "frame/gui/skinned/ucheckbox.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uswitch.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UCheckBoxBase, 0)
OX_REGISTER_CLASS(UCustomCheckBox, 0)
OX_REGISTER_CLASS(UCustomRadioButton, 0)
OX_REGISTER_CLASS(UCheckBox, 0)

namespace {
constexpr uint8_t kSpaceKey = 7;
constexpr int32_t kFrameEnabled = 6, kFrameDisabled = 7;
constexpr int16_t kOpaqueMode = 4;
} // namespace

UCheckBoxBase::UCheckBoxBase() { setWantsFocus(true); }

UCheckBoxBase::UCheckBoxBase(const URect& rect, UValue* value, const char* title) : UControl(rect, title, value)
{
    setWantsFocus(true);
    updateClientRect();
}

bool UCheckBoxBase::isOn() const { return getValueObject()->getValue() != getValueObject()->getMin(); }

void UCheckBoxBase::toggle()
{
    UValue* value = getValueObject();
    value->setUserValue(value->getValue() == value->getMin() ? value->getMax() : value->getMin());
}

bool UCheckBoxBase::onMouseDown(const UPoint&)
{
    if (!getValueObject()->isEnabled())
        return true;
    retain();
    const bool inside = USwitchBase::trackPress(*this);
    if (!inside || (onOnly_ && isOn()))
        redraw(URect(0, 0, getWidth(), getHeight()));
    else
        toggle();
    release();
    return true;
}

bool UCheckBoxBase::onKeyDown(const UKeyCode& key)
{
    if (key.code != kSpaceKey)
        return false;
    if (!getValueObject()->isEnabled())
        return true;
    if (!(onOnly_ && isOn()))
        toggle();
    return true;
}

URect UCheckBoxBase::boxRect() const
{
    const int32_t top = (getHeight() - kBoxSize) / 2;
    return URect(0, top, kBoxSize, top + kBoxSize);
}

void UCheckBoxBase::drawSchemeBox(UDrawPort& port)
{
    getScheme()->drawFrame(port, boxRect(), (!getValueObject()->isEnabled() || isHilited()) ? kFrameDisabled : kFrameEnabled, nullptr);
}

bool UCheckBoxBase::draw(const URect&)
{
    UDrawPort port(this);
    drawBox(port);
    const char* title = getName();
    if (!title || !*title)
        return true;
    UScheme* scheme = getScheme();
    const bool enabled = getValueObject()->isEnabled();
    UFont font = scheme->getFont(1);
    font.mode = 0;
    font.setColor(scheme->getColor(enabled ? 16 : 4));
    port.setFont(font);
    UFontInfo info;
    port.getFontInfo(info);
    const UPoint at(getBoxWidth() + kTitleGap, (getHeight() - (info.ascent + info.descent)) / 2 + info.ascent);
    if (enabled) {
        port.drawText(title, at);
    } else {
        port.drawText(title, UPoint(at.x + 1, at.y + 1));
        font.setColor(scheme->getColor(17));
        port.setFont(font);
        port.drawText(title, at);
    }
    return true;
}

bool UCheckBoxBase::redraw(const URect& rect)
{
    if (isVisible())
        invalidate(rect); // the parent's background is painted under the box first
    return true;
}

void UCheckBoxBase::onFocusGained() { invalidate(URect(0, 0, getWidth(), getHeight())); }
void UCheckBoxBase::onFocusLost() { invalidate(URect(0, 0, getWidth(), getHeight())); }

bool UCheckBoxBase::showFocus(bool show)
{
    if (!show || !getValueObject()->isEnabled())
        return true;
    UDrawPort port(this);
    port.setFont(getScheme()->getFont(1));
    URect bounds;
    port.getTextBounds(getName() ? getName() : "", bounds);
    bounds.offset(getBoxWidth() + kTitleGap - bounds.left, (getHeight() - bounds.getHeight()) / 2 - bounds.top);
    UPen pen(0);
    pen.style = 1; // dotted
    port.setPen(pen);
    port.frameRect(bounds);
    return true;
}

void UCheckBoxBase::autoSize(int32_t, int32_t)
{
    int32_t width = getBoxWidth() + 1;
    const char* title = getName();
    if (title && *title)
        width += UOffscreen::getTextWidthForFont(UScheme::getDefaultScheme()->getFont(1), title) + kTitleGap;
    URect r = getSize();
    if (r.getWidth() == width)
        return;
    r.right = r.left + width;
    if (UView* parent = getParent())
        parent->setChildSize(this, r, isVisible());
    else
        setSize(r, true);
}

// ---- boxes

void UCustomCheckBox::drawBox(UDrawPort& port)
{
    drawSchemeBox(port);
    if (!isOn())
        return;
    URect box = boxRect();
    box.inset(3);
    const int32_t L = box.left, T = box.top, R = box.right, B = box.bottom;
    // (3L + R) / 4 and ((T - 1) + (B - 3)) / 2, rounded half up.
    const int32_t x1 = (3 * L + R + 2) / 4;
    const int32_t y1 = ((T - 1) + (B - 3) + 1) / 2;
    port.setPen(getScheme()->getPen(10));
    for (int32_t i = 0; i < 3; ++i) {
        port.moveTo(UPoint(R, T - 1 + i));
        port.lineTo(UPoint(x1, B - 3 + i));
        port.lineTo(UPoint(L, y1 + i));
    }
}

UCheckBox::UCheckBox(const URect& rect, UValue* value, const char* title) : UCustomCheckBox(rect, value, title)
{
    autoSize(0, 0);
}

void UCrossCheckBox::drawBox(UDrawPort& port)
{
    drawSchemeBox(port);
    if (!isOn())
        return;
    URect box = boxRect();
    box.inset(3);
    box.right -= 1;
    box.bottom -= 1;
    UPen pen = getScheme()->getPen(10);
    pen.width = 2;
    port.setPen(pen);
    port.moveTo(UPoint(box.left, box.top));
    port.lineTo(UPoint(box.right, box.bottom));
    port.moveTo(UPoint(box.right, box.top));
    port.lineTo(UPoint(box.left, box.bottom));
}

UBitmapCheckBox::UBitmapCheckBox(const URect& rect, UValue* value, const char* title, UBitmap* bitmap)
    : UCheckBoxBase(rect, value, title), bitmap_(FRef<UBitmap>::retain(bitmap))
{
}

UBitmapCheckBox::UBitmapCheckBox(const UBitmapCheckBox& other) : UCheckBoxBase(other), bitmap_(other.bitmap_)
{
}

UBitmapCheckBox::~UBitmapCheckBox() = default;

int32_t UBitmapCheckBox::getBoxWidth() const { return bitmap_ ? bitmap_->getWidth() : 0; }

int32_t UBitmapCheckBox::getFrameIndex() const
{
    const bool on = isOn();
    if (!getValueObject()->isEnabled())
        return on ? 5 : 2;
    return (on ? 3 : 0) + (isHilited() ? 1 : 0);
}

void UBitmapCheckBox::drawBox(UDrawPort& port)
{
    if (!bitmap_)
        return;
    const int32_t h = bitmap_->getHeight() / 6, w = bitmap_->getWidth();
    const int32_t top = (getHeight() - h) / 2;
    const int32_t y = getFrameIndex() * h;
    port.drawBitmap(bitmap_.get(), URect(0, y, w, y + h), URect(0, top, w, top + h), kOpaqueMode);
}

bool UBitmapCheckBox::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred() || (bitmap_ && bitmap_->hasTransparentColor())) {
        invalidate(rect);
        return true;
    }
    draw(rect);
    invalidate(rect); // the window shows the new pixels at its next paint
    return true;
}

UBitmapRadioButton::UBitmapRadioButton(const URect& rect, UValue* value, const char* title, UBitmap* bitmap)
    : UBitmapCheckBox(rect, value, title, bitmap)
{
    onOnly_ = true;
    autoSize(0, 0);
}
