// The standard scroll bar: its drawn native part, scroll codes, keys, mouse and wheel.
#include "frame/gui/skinned/uscrollbar.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uscrollvalue.h"

OX_REGISTER_CLASS(UScrollBar, 0)

namespace {

constexpr int32_t kMinimumThumb = 8;
constexpr int32_t kFirstRepeatMs = 500;
constexpr int32_t kRepeatMs = 50;

UScrollValue* scrollBarScrollValueOf(UValue* value) { return fCast<UScrollValue>(value); }

} // namespace

int32_t scrollBarWheel(FMessage& message, UValue* value, int32_t orientation)
{
    if (!value->isEnabled() || value->getStyle() == 1)
        return 1;
    int32_t d = message.getInt("Distance");
    if (value->getStyle() == 4)
        d = -d;
    if (orientation == 1)
        d = -d;
    if (int64_t(value->getMax()) - value->getMin() >= 150) {
        float x = value->getNormalized() + static_cast<float>(d) * 0.01f;
        x = std::clamp(x, 0.0f, 1.0f);
        value->setNormalized(x);
        value->setUserValue(value->getValue());
    } else if (d < 0) {
        value->decrement();
    } else {
        value->increment();
    }
    return 1;
}

UScrollBar::UScrollBar(const URect& rect, int32_t orientation, UValue* value)
    : UDialogControl(rect, nullptr, value ? value : new UScrollValue), orientation_(static_cast<int16_t>(orientation))
{
    if (!value)
        getValueObject()->release(); // the control's reference is the only one
    URect r = getSize();
    const int32_t thickness = getScheme()->getMetric(6);
    if (isVertical())
        r.right = r.left + thickness;
    else
        r.bottom = r.top + thickness;
    setSize(r, false);
}

UScrollBar::UScrollBar(const UScrollBar& other) : UDialogControl(other), orientation_(other.orientation_) {}

int32_t UScrollBar::getLineStep() const
{
    UScrollValue* v = scrollBarScrollValueOf(getValueObject());
    return v ? v->getLineStep() : 1;
}

int32_t UScrollBar::getPageStep() const
{
    UScrollValue* v = scrollBarScrollValueOf(getValueObject());
    return v ? v->getPageStep() : 5;
}

int32_t UScrollBar::getPageSize() const
{
    UScrollValue* v = scrollBarScrollValueOf(getValueObject());
    return v ? v->getPageSize() : 1;
}

void UScrollBar::attached(UView* parent)
{
    UDialogControl::attached(parent);
    if (native_ || !getWindow() || !getWindow()->isAttached())
        return;
    native_ = new UNativeControl;
    native_->id = nextControlId();
    native_->rect = windowRect();
    followVisibility();
    update(getValueObject(), 1);
}

void UScrollBar::removed(UView* parent)
{
    delete native_;
    native_ = nullptr;
    UDialogControl::removed(parent);
}

void UScrollBar::update(CmObject* sender, int32_t code)
{
    if (code == 2) {
        UControl::update(sender, code);
        return;
    }
    if (native_) {
        UValue* v = getValueObject();
        // A page size of -1 (not laid out yet) counts as no page, so the range never shrinks below it.
        const int32_t page = std::max(0, getPageSize());
        nativeMin_ = v->getMin();
        nativeMax_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t(v->getMax()) + std::max(1, page) - 1, INT32_MIN, INT32_MAX));
        nativePage_ = page;
        nativePosition_ = v->getValue();
        nativeEnabled_ = int64_t(v->getMax()) - v->getMin() > 0;
        native_->enabled = nativeEnabled_;
        invalidate(URect());
    }
}

int32_t UScrollBar::length() const { return isVertical() ? getHeight() : getWidth(); }

int32_t UScrollBar::arrowLength() const
{
    const int32_t thickness = isVertical() ? getWidth() : getHeight();
    return std::min(thickness, length() / 2);
}

URect UScrollBar::getThumbRect() const
{
    const int32_t a = arrowLength();
    const int32_t track = length() - 2 * a;
    const int64_t total = int64_t(nativeMax_) - nativeMin_ + 1;
    const int64_t movable = total - nativePage_;
    if (!nativeEnabled_ || movable <= 0 || track <= kMinimumThumb)
        return URect();
    const int32_t thumb = static_cast<int32_t>(std::max<int64_t>(kMinimumThumb, track * int64_t(std::max(1, nativePage_)) / total));
    if (thumb >= track)
        return URect();
    const int64_t at = std::clamp<int64_t>(int64_t(nativePosition_) - nativeMin_, 0, movable);
    const int32_t start = a + static_cast<int32_t>(at * (track - thumb) / movable);
    return isVertical() ? URect(0, start, getWidth(), start + thumb) : URect(start, 0, start + thumb, getHeight());
}

int32_t UScrollBar::findPart(const UPoint& where) const
{
    if (!isInsideClient(where))
        return kNoPart;
    const int32_t a = arrowLength();
    const int32_t c = along(where);
    if (c < a)
        return kFirstArrow;
    if (c >= length() - a)
        return kSecondArrow;
    const URect thumb = getThumbRect();
    if (thumb.isEmpty())
        return kNoPart;
    const int32_t start = isVertical() ? thumb.top : thumb.left;
    const int32_t end = isVertical() ? thumb.bottom : thumb.right;
    return c < start ? kTrackBefore : c >= end ? kTrackAfter : kThumb;
}

bool UScrollBar::drawFrame(const URect&)
{
    if (!native_ || !native_->visible)
        return true;
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    const int32_t w = getWidth(), h = getHeight(), a = arrowLength();
    // The track: a light hatch colour of the scheme.
    port.setBrush(scheme->getBrush(4));
    port.fillRect(URect(0, 0, w, h));
    const URect first = isVertical() ? URect(0, 0, w, a) : URect(0, 0, a, h);
    const URect second = isVertical() ? URect(0, h - a, w, h) : URect(w - a, 0, w, h);
    auto drawArrow = [&](const URect& r, bool forward, bool pressed) {
        port.setBrush(scheme->getBrush(0));
        port.fillRect(r);
        scheme->drawFrame3D(port, r, !pressed);
        // A small triangle pointing along the bar.
        const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, s = std::max(2, std::min(r.getWidth(), r.getHeight()) / 4);
        UPolygon tri;
        if (isVertical()) {
            const int32_t tip = forward ? cy + s / 2 : cy - s / 2, base = forward ? cy - s / 2 : cy + s / 2;
            tri.moveTo(UPoint(cx - s, base));
            tri.lineTo(UPoint(cx + s, base));
            tri.lineTo(UPoint(cx, tip));
        } else {
            const int32_t tip = forward ? cx + s / 2 : cx - s / 2, base = forward ? cx - s / 2 : cx + s / 2;
            tri.moveTo(UPoint(base, cy - s));
            tri.lineTo(UPoint(base, cy + s));
            tri.lineTo(UPoint(tip, cy));
        }
        const UColor glyph = scheme->getColor(nativeEnabled_ ? 16 : 17);
        port.setPen(UPen(glyph));
        port.setBrush(UBrush(glyph));
        port.fillPolygon(tri);
    };
    drawArrow(first, false, pressedPart_ == kFirstArrow);
    drawArrow(second, true, pressedPart_ == kSecondArrow);
    const URect thumb = getThumbRect();
    if (!thumb.isEmpty()) {
        port.setBrush(scheme->getBrush(0));
        port.fillRect(thumb);
        scheme->drawFrame3D(port, thumb, true);
    }
    return true;
}

void UScrollBar::tellWindow()
{
    if (UView* window = getWindow()) {
        FMessage message(isVertical() ? "VerticalScroll" : "HorizontalScroll");
        window->handleMessage(message);
    }
}

void UScrollBar::onScroll(int32_t code, int32_t)
{
    if (!getWindow())
        return;
    tellWindow();
    UValue* value = getValueObject();
    const int64_t v = value->getValue();
    int64_t next = v;
    switch (code) {
    case kLineUp: next = v - getLineStep(); break;
    case kLineDown: next = v + getLineStep(); break;
    case kPageUp: next = v - getPageStep(); break;
    case kPageDown: next = v + getPageStep(); break;
    case kThumbPosition:
    case kThumbTrack: next = trackPosition_; break;
    case kTop: next = getMin(); break;
    case kBottom: next = getMax(); break;
    default: break;
    }
    next = std::clamp<int64_t>(next, getMin(), std::max(getMin(), getMax()));
    if (next != v)
        value->setUserValue(static_cast<int32_t>(next));
}

int32_t UScrollBar::handleMessage(FMessage& message)
{
    if (!message.isName("Wheel"))
        return UControl::handleMessage(message);
    return scrollBarWheel(message, getValueObject(), orientation_);
}

bool UScrollBar::onKeyDown(const UKeyCode& key)
{
    // The keys of a focused native bar: arrows step, page keys page, Home and End go to the ends.
    int32_t code = -1;
    switch (key.code) {
    case 11: case 12: code = kLineUp; break;
    case 13: case 14: code = kLineDown; break;
    case 15: code = kPageUp; break;
    case 16: code = kPageDown; break;
    case 10: code = kTop; break;
    case 9: code = kBottom; break;
    default: break;
    }
    if (code >= 0 && nativeEnabled_) {
        onScroll(code, 0);
        onScroll(kEndScroll, 0);
    }
    return true;
}

void UScrollBar::trackThumb(int32_t grab)
{
    UController* controller = UController::get();
    const int32_t a = arrowLength();
    const int32_t track = length() - 2 * a;
    UPoint mouse;
    while (controller && (getMouseButtons() & 7) != 0) {
        const URect thumb = getThumbRect();
        if (thumb.isEmpty())
            break;
        const int32_t thumbLength = isVertical() ? thumb.getHeight() : thumb.getWidth();
        const int64_t movable = int64_t(nativeMax_) - nativeMin_ + 1 - nativePage_;
        const int64_t room = std::max(1, track - thumbLength);
        const int64_t at = std::clamp<int64_t>(along(getMousePosition(mouse)) - grab - a, 0, room);
        // 64-bit arithmetic: ranges beyond 65535 reach every position.
        trackPosition_ = static_cast<int32_t>(nativeMin_ + (at * movable + room / 2) / room);
        onScroll(kThumbTrack, 0);
        controller->flushPaintAndTimers();
    }
    onScroll(kThumbPosition, 0);
    onScroll(kEndScroll, 0);
}

bool UScrollBar::onMouseDown(const UPoint& where)
{
    if (!native_ || !nativeEnabled_)
        return true;
    const int32_t part = findPart(where);
    if (part == kNoPart)
        return true;
    if (part == kThumb) {
        const URect thumb = getThumbRect();
        pressedPart_ = kThumb;
        trackThumb(along(where) - (isVertical() ? thumb.top : thumb.left));
        pressedPart_ = kNoPart;
        invalidate(URect());
        return true;
    }
    static const int32_t codes[] = {0, kLineUp, kLineDown, kPageUp, kPageDown};
    pressedPart_ = part;
    onScroll(codes[part], 0);
    invalidate(URect());
    UController* controller = UController::get();
    int32_t last = UController::getTicks();
    int32_t delay = kFirstRepeatMs;
    UPoint mouse;
    while (controller && (getMouseButtons() & 7) != 0) {
        controller->flushPaintAndTimers();
        if (UController::getTicks() - last < delay)
            continue;
        last = UController::getTicks();
        delay = kRepeatMs;
        // A page press stops once the thumb has reached the mouse.
        if ((part == kTrackBefore || part == kTrackAfter) && findPart(getMousePosition(mouse)) != part)
            continue;
        onScroll(codes[part], 0);
    }
    onScroll(kEndScroll, 0);
    pressedPart_ = kNoPart;
    invalidate(URect());
    return true;
}
