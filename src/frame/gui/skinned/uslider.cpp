// Sliders: geometry of the handle and travel, drawing of track, handle and light strip, the mouse
// modes (jump, touch, ramp) with fine adjustment and the default value, and the keys.
#include "frame/gui/skinned/uslider.h"

#include <cmath>
#include <cstdlib>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/ucontrolmodes.h"
#include "frame/gui/skinned/uvaluechange.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(USlider, 0)
OX_REGISTER_CLASS(UBitmapSlider, 0)

namespace {
constexpr int32_t kSliderShift = 1, kAlt = 2, kCtrl = 4;
constexpr uint8_t kSpace = 7, kEnd = 9, kHome = 10, kLeftArrow = 11, kUpArrow = 12, kRightArrow = 13, kDownArrow = 14,
                  kPageUp = 15, kPageDown = 16;
constexpr int32_t kFirstRepeat = 500, kRepeat = 50;

UPoint sliderLocalMouse(const UView* view)
{
    UPoint p = UNestedLoop::get().getMousePosition();
    view->screenToLocal(p);
    return p;
}
} // namespace

USlider::USlider(const URect& rect, int32_t style, UValue* value) : UControl(rect, nullptr, value), style_(style)
{
    USlider::initialize();
}

USlider::USlider(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max)
    : UControl(rect, nullptr, initial, min, max), style_(style)
{
    USlider::initialize();
}

bool USlider::initialize()
{
    handleSize_ = (style_ & (kVertical | kVerticalMinAtTop | kSmallHandle)) ? 10 : 16;
    updateClientRect();
    const UValue* value = getValueObject();
    defaultValue_ = value->getMin() + (value->getMax() - value->getMin()) / 2;
    drawnPosition_ = 0.0f;
    return true;
}

bool USlider::isReversed() const { return (getValueObject()->getStyle() & 4) != 0; }

bool USlider::isMinAtTop() const
{
    return (style_ & kVerticalMinAtTop) || (isReversed() && !(style_ & kIgnoreReversed));
}

bool USlider::isMinAtRight() const { return isReversed() && !(style_ & kIgnoreReversed); }

void USlider::getHandleRect(URect& out, float position, int32_t* travel)
{
    const int32_t zones = hasEndZones() ? 2 * kEndZone : 0;
    const bool vertical = isVertical();
    const int32_t length = (vertical ? getHeight() : getWidth()) - handleSize_ - zones;
    const float t = static_cast<float>(length);
    const bool minFirst = vertical ? isMinAtTop() : !isMinAtRight();
    int32_t start = static_cast<int32_t>(std::floor(minFirst ? t * position : t - t * position));
    if (zones)
        start += kEndZone;
    if (vertical)
        out = URect(0, start, getWidth(), start + handleSize_);
    else
        out = URect(start, 0, start + handleSize_, getHeight());
    if (travel)
        *travel = length;
}

void USlider::updateClientRect()
{
    URect client(0, 0, getSize().getWidth(), getSize().getHeight());
    if (style_ & kBorder)
        client.inset(2);
    setClientRect(client);
}

void USlider::attached(UView* parent)
{
    const UValue* value = getValueObject();
    drawnPosition_ = value->isEnabled() ? value->getNormalized() : -1.0f;
    UControl::attached(parent);
}

// ---- drawing

void USlider::update(CmObject* sender, int32_t code)
{
    UControl::update(sender, code);
    if (sender == getValueObject() && code == 1)
        showValueChange(*this);
}

bool USlider::draw(const URect& update)
{
    UDrawPort port(this);
    drawTrack(port, update, false);
    if (getValueObject()->isEnabled()) {
        URect handle;
        getHandleRect(handle, drawnPosition_ < 0.0f ? getValueObject()->getNormalized() : drawnPosition_, nullptr);
        drawHandle(port, handle, false);
    }
    return true;
}

bool USlider::drawFrame(const URect&)
{
    if (!(style_ & kBorder))
        return true;
    UDrawPort port(this);
    port.enterFrame();
    const URect all(0, 0, getSize().getWidth(), getSize().getHeight());
    UScheme* scheme = getScheme();
    port.setBrush(scheme->getBrush(13));
    port.fillRect(all);
    scheme->drawFrame(port, all, 1, nullptr);
    return true;
}

void USlider::drawTrack(UDrawPort& port, const URect& rect, bool)
{
    UScheme* scheme = getScheme();
    port.setBrush(UBrush(scheme->getColor(13)));
    port.fillRect(rect);
    port.setClipRect(rect);
    const int32_t w = getWidth(), h = getHeight();
    URect groove(0, 0, w, h);
    const bool zones = hasEndZones();
    if (isVertical()) {
        groove.left += w / 2 - 1;
        groove.right -= w / 2 - 1;
        groove.top += handleSize_ / 2;
        groove.bottom -= handleSize_ / 2;
        if (zones) {
            groove.top += 6;
            groove.bottom -= 7;
        }
    } else {
        groove.left += handleSize_ / 2;
        groove.right -= handleSize_ / 2;
        groove.top += h / 2 - 1;
        groove.bottom -= h / 2 - 1;
        if (zones) {
            groove.left += 6;
            groove.right -= 7;
        }
    }
    scheme->drawFrame3D(port, groove, false);
    port.setClipRect(URect(0, 0, w, h));
    if (!zones)
        return;
    port.setPen(0);
    port.setBrush(0);
    const auto triangle = [&port](std::initializer_list<UPoint> points, const UPoint& at) {
        UPolygon polygon;
        bool first = true;
        for (const UPoint& p : points) {
            const UPoint q(p.x + at.x, p.y + at.y);
            if (first)
                polygon.moveTo(q);
            else
                polygon.lineTo(q);
            first = false;
        }
        port.fillPolygon(polygon);
        port.framePolygon(polygon);
    };
    if (isVertical()) {
        const int32_t a = w / 5, x = (w - 2 * a) / 2 - 1;
        triangle({UPoint(a, 0), UPoint(2 * a, a), UPoint(0, a)}, UPoint(x, 2));
        triangle({UPoint(a, a), UPoint(2 * a, 0), UPoint(0, 0)}, UPoint(x, h - 4 - a));
    } else {
        const int32_t a = h / 5, y = (h - 2 * a) / 2 - 1;
        triangle({UPoint(0, a), UPoint(a, 0), UPoint(a, 2 * a)}, UPoint(3, y));
        triangle({UPoint(0, 0), UPoint(a, a), UPoint(0, 2 * a)}, UPoint(w - 4 - a, y));
    }
}

void USlider::drawHandle(UDrawPort& port, const URect& handle, bool)
{
    UScheme* scheme = getScheme();
    port.setBrush(scheme->getBrush(0));
    port.fillRect(handle);
    scheme->drawFrame(port, handle, 4, nullptr);
    URect grip(handle);
    grip.inset(2);
    grip.right -= 1;
    grip.bottom -= 1;
    const int32_t pairs = (handleSize_ - 2) / 3;
    for (int32_t i = 0; i < pairs; ++i) {
        if (isVertical()) {
            port.setPen(scheme->getPen(3));
            port.moveTo(UPoint(grip.left, grip.top));
            port.lineTo(UPoint(grip.right, grip.top));
            port.setPen(scheme->getPen(4));
            port.moveTo(UPoint(grip.left, grip.top + 1));
            port.lineTo(UPoint(grip.right, grip.top + 1));
            grip.top += 3;
        } else {
            port.setPen(scheme->getPen(3));
            port.moveTo(UPoint(grip.left, grip.top));
            port.lineTo(UPoint(grip.left, grip.bottom));
            port.setPen(scheme->getPen(4));
            port.moveTo(UPoint(grip.left + 1, grip.top));
            port.lineTo(UPoint(grip.left + 1, grip.bottom));
            grip.left += 3;
        }
    }
}

bool USlider::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    UValue* value = getValueObject();
    if (isDrawingDeferred()) {
        if (value->isEnabled())
            drawnPosition_ = value->getNormalized();
        invalidate(rect);
        return true;
    }
    UDrawPort port(this);
    if (!value->isEnabled()) {
        drawnPosition_ = -1.0f;
        drawTrack(port, rect, true);
        return true;
    }
    const float position = value->getNormalized();
    URect now;
    getHandleRect(now, position, nullptr);
    if (drawnPosition_ < 0.0f) {
        drawHandle(port, now, true);
        drawnPosition_ = position;
        return true;
    }
    URect old;
    getHandleRect(old, drawnPosition_, nullptr);
    if (old.isEqual(now))
        return true;
    // Only the part of the old handle that the new one leaves uncovered is repainted.
    if (isVertical()) {
        if (old.top < now.top)
            old.bottom = std::min(old.bottom, now.top);
        else if (old.bottom > now.bottom && old.top < now.bottom)
            old.top = now.bottom;
    } else {
        if (old.left < now.left)
            old.right = std::min(old.right, now.left);
        else if (old.right > now.right && old.left < now.right)
            old.left = now.right;
    }
    if (!old.isEmpty()) {
        drawTrack(port, old, true);
        drawHandle(port, now, true);
    }
    drawnPosition_ = position;
    return true;
}

// ---- mouse

int32_t USlider::positionAt(const UPoint& where, int32_t offset, int32_t travel) const
{
    const UValue* value = getValueObject();
    const int64_t range = static_cast<int64_t>(value->getMax()) - value->getMin();
    if (isVertical()) {
        const int64_t y = where.y - offset;
        if (style_ & kVerticalMinAtTop)
            return static_cast<int32_t>(y * range / travel);
        if (isMinAtTop())
            return static_cast<int32_t>((y + 1) * range / travel);
        return static_cast<int32_t>((travel - y) * range / travel);
    }
    const float f = static_cast<float>(where.x - offset) / static_cast<float>(travel) * 2.0f * static_cast<float>(range) + 1.0f;
    const int32_t position = static_cast<int32_t>(f) / 2;
    return isMinAtRight() ? static_cast<int32_t>(range) - position : position;
}

void USlider::dragLoop(int32_t offset, int32_t travel)
{
    UNestedLoop& loop = UNestedLoop::get();
    UValue* value = getValueObject();
    const int32_t min = value->getMin();
    int32_t last = value->getValue() - min;
    int32_t reference = last;
    do {
        int32_t position = positionAt(sliderLocalMouse(this), offset, travel);
        // A fine drag moves a tenth as fast; letting go of Shift snaps back under the pointer.
        if (loop.getModifiers() & kSliderShift)
            position = reference + (position - reference) / 10;
        else
            reference = position;
        position = value->clamp(min + position) - min;
        if (position != last) {
            value->setUserValue(min + position);
            last = position;
        }
    } while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers());
}

void USlider::rampLoop(const UPoint& press, const URect& startHandle, int32_t offset, bool inEndZone)
{
    UNestedLoop& loop = UNestedLoop::get();
    UValue* value = getValueObject();
    const int32_t min = value->getMin(), range = value->getMax() - min;
    const bool vertical = isVertical();
    const bool down = vertical ? press.y >= startHandle.bottom : press.x < startHandle.left;
    int32_t step = std::max(1, static_cast<int32_t>(static_cast<double>(range) * 0.01 / 3.0));
    if (range < 30)
        step = 1;
    if (down)
        step = -step;
    const int32_t largeStep = range < 30 ? step : 3 * step;
    // Visual positions count from the bottom (vertical) or the left end.
    const bool flipped = vertical ? isMinAtTop() : isMinAtRight();
    const auto toVisual = [&](int32_t position) { return flipped ? range - position : position; };
    int32_t visual = toVisual(value->getValue() - min);
    int32_t due = loop.getTicks();
    bool first = true;
    URect handle(startHandle);
    UPoint pointer(press);
    while (loop.getMouseButtons() != 0) {
        const int32_t now = loop.getTicks();
        if (UNestedLoop::ticksBetween(due, now) >= 0) {
            if (!inEndZone) {
                const bool reached = vertical ? (step > 0 ? pointer.y > handle.bottom - offset : pointer.y <= handle.bottom - offset)
                                              : (step > 0 ? pointer.x < handle.left + offset : pointer.x >= handle.left + offset);
                if (reached)
                    break;
            }
            visual += (loop.getModifiers() & kSliderShift) ? step : largeStep;
            visual = std::max(0, std::min(range, visual));
            value->setUserValue(min + toVisual(visual));
            due = now + (first ? kFirstRepeat : kRepeat);
            first = false;
        }
        if (!loop.flushPaintAndTimers())
            break;
        pointer = sliderLocalMouse(this);
        getHandleRect(handle, value->getNormalized(), nullptr);
    }
}

bool USlider::onMouseDown(const UPoint& where)
{
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return true;
    UNestedLoop& loop = UNestedLoop::get();
    const int32_t modifiers = loop.getModifiers();
    if (modifiers & kCtrl) {
        if (defaultValue_ != value->getValue()) {
            value->beginEdit();
            value->setUserValue(value->getValue());
            value->endEdit();
            value->setUserValue(defaultValue_);
        }
        return true;
    }
    URect handle;
    int32_t travel = 0;
    getHandleRect(handle, value->getNormalized(), &travel);
    // A slider no longer than its handle has no travel to divide the drag by: it ignores drags.
    if (travel <= 0)
        return true;

    const bool vertical = isVertical();
    int32_t mode = UControlModes::getSliderMode();
    if (style_ & kJumpMode)
        mode = UControlModes::kJump;
    else if (style_ & kTouchMode)
        mode = UControlModes::kTouch;
    else if (style_ & kRampMode)
        mode = UControlModes::kRamp;
    const int32_t along = vertical ? where.y : where.x, length = vertical ? getHeight() : getWidth();
    const bool inEndZone = hasEndZones() && (along < kEndZone || along >= length - kEndZone);
    if (mode == UControlModes::kRamp && hasEndZones() && !inEndZone)
        mode = UControlModes::kJump;
    const bool alt = (modifiers & kAlt) != 0;
    const bool onHandle = handle.pointInside(where);
    if (mode == UControlModes::kTouch && !alt && handleSize_ > 4 && !onHandle)
        return true;

    int32_t offset = handleSize_ / 2;
    if (onHandle)
        offset = vertical ? where.y - handle.top : where.x - handle.left;
    else if (!vertical)
        offset = handleSize_ / 2 - 1;
    if (hasEndZones())
        offset += kEndZone;

    retain(); // a handler of the value may drop the slider's last outside reference
    value->retain();
    value->beginEdit();
    value->setUserValue(value->getValue());
    if (mode == UControlModes::kRamp && !alt && !onHandle)
        rampLoop(where, handle, offset, inEndZone);
    else
        dragLoop(offset, travel);
    value->endEdit();
    value->setUserValue(value->getValue());
    value->release();
    release();
    return true;
}

// ---- keys

bool USlider::onKeyDown(const UKeyCode& key)
{
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return true;
    if (!(getFlags() & kWantsFocus))
        return false;
    switch (key.code) {
    case kSpace:
        value->setUserValue(defaultValue_);
        return true;
    case kEnd:
        value->setUserValue(value->getMin());
        return true;
    case kHome:
        value->setUserValue(value->getMax());
        return true;
    case kLeftArrow:
    case kDownArrow:
        value->decrement();
        return true;
    case kUpArrow:
    case kRightArrow:
        value->increment();
        return true;
    case kPageUp:
        for (int32_t i = 0; i < 10; ++i)
            value->increment();
        return true;
    case kPageDown:
        for (int32_t i = 0; i < 10; ++i)
            value->decrement();
        return true;
    default:
        return false;
    }
}

// ---- bitmap slider

UBitmapSlider::UBitmapSlider(const URect& rect, int32_t style, UValue* value, UBitmap* handle, UBitmap* background,
                             const UPoint& origin)
    : USlider(rect, style, value)
{
    takeBitmaps(handle, background, origin);
}

UBitmapSlider::UBitmapSlider(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max,
                             UBitmap* handle, UBitmap* background, const UPoint& origin)
    : USlider(rect, style, initial, min, max)
{
    takeBitmaps(handle, background, origin);
}

UBitmapSlider::UBitmapSlider(const UBitmapSlider& other)
    : USlider(other), handleBitmap_(other.handleBitmap_), backgroundBitmap_(other.backgroundBitmap_),
      origin_(other.origin_), stripColor_(other.stripColor_)
{
}

UBitmapSlider::~UBitmapSlider() = default;

void UBitmapSlider::takeBitmaps(UBitmap* handle, UBitmap* background, const UPoint& origin)
{
    handleBitmap_ = FRef<UBitmap>::retain(handle);
    backgroundBitmap_ = FRef<UBitmap>::retain(background);
    if (handleBitmap_)
        setHandleSize(isVertical() ? handleBitmap_->getHeight() : handleBitmap_->getWidth());
    origin_ = origin;
    getScheme()->findColorOrStandard("lightstrip", 15, stripColor_);
}

void UBitmapSlider::drawTrack(UDrawPort& port, const URect& rect, bool)
{
    if (!backgroundBitmap_)
        return;
    URect source(rect);
    source.offset(origin_);
    port.drawBitmap(backgroundBitmap_.get(), source, rect, 4);
}

void UBitmapSlider::drawHandle(UDrawPort& port, const URect& handle, bool)
{
    if (getStyle() & (kStripFromMin | kStripFromCentre)) {
        URect strip;
        getLightStripRect(handle, strip);
        fillLightStrip(port, strip);
    }
    if (handleBitmap_)
        port.drawBitmapAt(handleBitmap_.get(), UPoint(handle.left, handle.top), 4);
}

void UBitmapSlider::getLightStripRect(const URect& handle, URect& out) const
{
    out = getClientRect();
    out.offset(-out.left, -out.top);
    const int32_t style = getStyle();
    const int32_t handleWidth = handleBitmap_ ? handleBitmap_->getWidth() : getHandleSize();
    const int32_t handleHeight = handleBitmap_ ? handleBitmap_->getHeight() : getHandleSize();
    if (style & (kHorizontal | kSmallHandle)) {
        if (style & kStripFromMin)
            out.right = handle.left;
        else if (style & kStripFromCentre) {
            const int32_t c = out.left + out.getWidth() / 2;
            if (handle.left >= c) {
                out.left = c;
                out.right = handle.left;
            } else {
                out.left = handle.left + handleWidth;
                out.right = c;
            }
        }
        out.top += 2;
        out.bottom -= 2;
    } else if (style & (kVertical | kVerticalMinAtTop)) {
        if (style & kStripFromMin)
            out.top = handle.top + handleHeight;
        else if (style & kStripFromCentre) {
            const int32_t c = out.top + out.getHeight() / 2;
            if (handle.top >= c) {
                out.top = c;
                out.bottom = handle.top;
            } else {
                out.top = handle.top + handleHeight;
                out.bottom = c;
            }
        }
        out.left += 2;
        out.right -= 2;
    }
}

void UBitmapSlider::fillLightStrip(UDrawPort& port, const URect& rect)
{
    port.setBrush(UBrush(stripColor_));
    port.fillRect(rect);
}

bool UBitmapSlider::redraw(const URect& rect)
{
    USlider::redraw(rect);
    // A partial repaint cannot restore what lies under the transparent parts of the moving handle.
    if (handleBitmap_ && handleBitmap_->hasTransparentColor() && isAttached()) {
        invalidate(rect);
        if (auto* window = fCast<UWindow>(getWindow()))
            window->paint(false);
    }
    return true;
}
