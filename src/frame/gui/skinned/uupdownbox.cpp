// The up-down box: drawing the arrow pair or the single arrow button, and the press loops that step
// the value with auto-repeat.
#include "frame/gui/skinned/uupdownbox.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UUpDownBox, 0)

namespace {
constexpr int32_t kFramePressed = 5, kFrameArrow = 8, kFrameArrowPressed = 9;
constexpr int32_t kBrushNormal = 0, kBrushFlat = 34;

UPoint upDownBoxLocalMouse(const UView* view)
{
    UPoint p = UNestedLoop::get().getMousePosition();
    view->screenToLocal(p);
    return p;
}

// Directions of drawArrow.
enum { kUp, kDown, kLeft, kRight };
} // namespace

UUpDownBox::UUpDownBox(const URect& rect, int32_t style, UValue* value, const char* name)
    : UControl(rect, name, value), style_(style)
{
    updateClientRect();
}

void UUpDownBox::decrement() { getValueObject()->decrement(); }
void UUpDownBox::increment() { getValueObject()->increment(); }

int32_t UUpDownBox::zoneAt(const UPoint& p) const
{
    const int32_t w = getWidth(), h = getHeight();
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h)
        return 0;
    if (style_ & kVertical)
        return p.y < h / 2 ? 1 : -1;
    if (style_ & kHorizontal)
        return p.x >= w / 2 ? 1 : -1;
    return 0;
}

void UUpDownBox::drawArrow(UDrawPort& port, const URect& area, int32_t direction, int32_t s, const UPoint& shift)
{
    UPolygon triangle;
    switch (direction) {
    case kUp:
        triangle.moveTo(UPoint(s, 0)), triangle.lineTo(UPoint(2 * s, s)), triangle.lineTo(UPoint(0, s));
        break;
    case kDown:
        triangle.moveTo(UPoint(s, s)), triangle.lineTo(UPoint(2 * s, 0)), triangle.lineTo(UPoint(0, 0));
        break;
    case kLeft:
        triangle.moveTo(UPoint(0, s)), triangle.lineTo(UPoint(s, 0)), triangle.lineTo(UPoint(s, 2 * s));
        break;
    default:
        triangle.moveTo(UPoint(0, 0)), triangle.lineTo(UPoint(s, s)), triangle.lineTo(UPoint(0, 2 * s));
        break;
    }
    const bool wide = direction == kUp || direction == kDown;
    const int32_t tw = wide ? 2 * s : s, th = wide ? s : 2 * s;
    triangle.offset(area.left + (area.getWidth() - tw) / 2 + shift.x, area.top + (area.getHeight() - th) / 2 + shift.y);
    const int32_t standard = (style_ & kFlat) ? 1 : 0;
    port.setPen(standard);
    port.setBrush(standard);
    port.fillPolygon(triangle);
    port.framePolygon(triangle);
}

bool UUpDownBox::draw(const URect&)
{
    if (style_ & kInvisible)
        return true;
    UDrawPort port(this);
    UScheme* scheme = getScheme();
    const bool flat = (style_ & kFlat) != 0;
    const int32_t w = getWidth(), h = getHeight();
    const UPoint lift = flat ? UPoint(0, 0) : UPoint(-1, -1);
    if (style_ & (kVertical | kHorizontal)) {
        const bool vertical = (style_ & kVertical) != 0;
        const URect first = vertical ? URect(0, 0, w, h / 2) : URect(0, 0, w / 2, h);
        const URect second = vertical ? URect(0, h / 2, w, h) : URect(w / 2, 0, w, h);
        for (const URect& half : {first, second}) {
            port.setBrush(scheme->getBrush(flat ? kBrushFlat : kBrushNormal));
            port.fillRect(half);
            if (!flat)
                scheme->drawFrame(port, half, kFrameArrow, nullptr);
        }
        const int32_t s = std::min(first.getWidth() / 3, first.getHeight() / 3);
        drawArrow(port, first, vertical ? kUp : kLeft, s, lift);
        drawArrow(port, second, vertical ? kDown : kRight, s, lift);
        return true;
    }
    const URect bounds(0, 0, w, h);
    const bool pressed = getValueObject()->getValue() != 0;
    port.setBrush(scheme->getBrush(flat ? kBrushFlat : kBrushNormal));
    port.fillRect(bounds);
    if (!flat)
        scheme->drawFrame(port, bounds, pressed ? kFrameArrowPressed : kFrameArrow, nullptr);
    int32_t direction = -1;
    if (style_ & kArrowUp)
        direction = kUp;
    else if (style_ & kArrowDown)
        direction = kDown;
    else if (style_ & kArrowLeft)
        direction = kLeft;
    else if (style_ & kArrowRight)
        direction = kRight;
    if (direction >= 0)
        drawArrow(port, bounds, direction, std::min(w / 5, h / 5), pressed ? UPoint(1, 0) : UPoint(0, -1));
    return true;
}

bool UUpDownBox::redraw(const URect& rect)
{
    if (style_ & kInvisible)
        return true;
    return UControl::redraw(rect);
}

bool UUpDownBox::onMouseDown(const UPoint&)
{
    retain(); // a step may close the window that holds the box
    if (style_ & (kVertical | kHorizontal))
        trackPair();
    else
        trackButton();
    release();
    return true;
}

void UUpDownBox::trackPair()
{
    UNestedLoop& loop = UNestedLoop::get();
    int32_t delay = kFirstDelay;
    int32_t next = loop.getTicks();
    const bool showPressed = !(style_ & kInvisible) && !((style_ & kVertical) && (style_ & kFlat));
    do {
        const UPoint p = upDownBoxLocalMouse(this);
        const int32_t zone = zoneAt(p);
        if (zone != 0 && showPressed) {
            const int32_t w = getWidth(), h = getHeight();
            const bool vertical = (style_ & kVertical) != 0;
            const bool upper = zone > 0;
            URect half = vertical ? (upper ? URect(0, 0, w, h / 2) : URect(0, h / 2, w, h))
                                  : (upper ? URect(w / 2, 0, w, h) : URect(0, 0, w / 2, h));
            UDrawPort port(this);
            getScheme()->drawFrame(port, half, kFramePressed, nullptr);
        }
        const int32_t now = loop.getTicks();
        if (UNestedLoop::ticksBetween(next, now) >= 0) {
            if (zone > 0)
                increment();
            else if (zone < 0)
                decrement();
            next = now + delay;
            delay = kRepeatDelay;
        }
        if (loop.getMouseButtons() == 0 || !loop.flushPaintAndTimers())
            break;
    } while (true);
    if (!(style_ & kInvisible))
        invalidate();
}

void UUpDownBox::trackButton()
{
    UNestedLoop& loop = UNestedLoop::get();
    UValue* value = getValueObject();
    if (!(style_ & kInvisible)) {
        UDrawPort port(this);
        getScheme()->drawFrame(port, URect(0, 0, getWidth(), getHeight()), kFramePressed, nullptr);
    }
    value->setUserValue(value->getMax());
    int32_t next = loop.getTicks() + kButtonDelay;
    while (loop.getMouseButtons() != 0) {
        if (!loop.flushPaintAndTimers())
            break;
        const int32_t now = loop.getTicks();
        if ((style_ & kAutoRepeat) && UNestedLoop::ticksBetween(next, now) >= 0) {
            value->setUserValue(value->getMin());
            value->setUserValue(value->getMax());
            next = now + kRepeatDelay;
        }
    }
    value->setUserValue(value->getMin());
}
