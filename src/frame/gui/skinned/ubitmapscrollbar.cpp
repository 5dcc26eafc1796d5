// The bitmap scroll bar: thumb geometry, drawing from the twelve bitmaps, presses and the wheel.
#include "frame/gui/skinned/ubitmapscrollbar.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/uscrollbar.h"
#include "frame/values/uscrollvalue.h"

OX_REGISTER_CLASS(UBitmapScrollBar, 0)

namespace {

// Bitmap indexes: vertical ones first, the horizontal ones six further on.
enum : int32_t { kArrowFirst = 0, kArrowSecond = 1, kTrack = 2, kMiddle = 3, kCapStart = 4, kCapEnd = 5, kHorizontal = 6 };

UScrollValue* scrollValueOf(UValue* value) { return fCast<UScrollValue>(value); }

} // namespace

UBitmapScrollBar::UBitmapScrollBar(const URect& rect, UBitmapCollection* bitmaps, int32_t orientation, UValue* value,
                                   bool stretch, int32_t minimumMiddle, int32_t transferMode)
    : UControl(rect, nullptr, value ? value : new UScrollValue), bitmaps_(FRef<UBitmapCollection>::retain(bitmaps)),
      orientation_(static_cast<int16_t>(orientation)), vertical_(orientation == 1), stretch_(stretch),
      minimumMiddle_(minimumMiddle), transferMode_(transferMode)
{
    if (!value)
        getValueObject()->release();
    if (UBitmap* arrow = bitmap(kArrowFirst)) {
        thickness_ = static_cast<int16_t>(vertical_ ? arrow->getWidth() : arrow->getHeight());
        arrowLength_ = static_cast<int16_t>((vertical_ ? arrow->getHeight() : arrow->getWidth()) / 2);
        URect r = getSize();
        if (vertical_)
            r.right = r.left + thickness_;
        else
            r.bottom = r.top + thickness_;
        setSize(r, false);
    }
    trackLength_ = barLength() - 2 * arrowLength_;
    if (trackLength_ == 0)
        trackLength_ = 1;
    lineStep_ = trackLength_ > 0 ? getRange() / trackLength_ : 1;
    pageStep_ = 0;
    initialize();
}

UBitmapScrollBar::UBitmapScrollBar(const UBitmapScrollBar& other)
    : UControl(other), bitmaps_(other.bitmaps_), orientation_(other.orientation_), vertical_(other.vertical_),
      stretch_(other.stretch_), minimumMiddle_(other.minimumMiddle_), transferMode_(other.transferMode_),
      thickness_(other.thickness_), arrowLength_(other.arrowLength_), trackLength_(other.trackLength_),
      thumbLength_(other.thumbLength_), lineStep_(other.lineStep_), pageStep_(other.pageStep_), full_(other.full_),
      arrowsOnly_(other.arrowsOnly_)
{
}

UBitmapScrollBar::~UBitmapScrollBar() = default;

bool UBitmapScrollBar::initialize()
{
    pressedPart_ = kNoPart;
    full_ = false;
    if (lineStep_ < 1)
        lineStep_ = 1;
    if (pageStep_ < 5)
        pageStep_ = 5 * lineStep_;
    return true;
}

UBitmap* UBitmapScrollBar::bitmap(int32_t index) const
{
    return bitmaps_ ? bitmaps_->getAt(index + (vertical_ ? 0 : kHorizontal)) : nullptr;
}

int32_t UBitmapScrollBar::getRange() { return getValueObject()->getMax() - getValueObject()->getMin(); }

bool UBitmapScrollBar::computeThumb(URect& thumb)
{
    const int32_t r = getRange();
    UScrollValue* sv = scrollValueOf(getValueObject());
    // A page size of -1 (not laid out yet) counts as 0.
    const int32_t p = sv ? std::max(0, sv->getPageSize()) : 1;
    thumbLength_ = r == 0 || p + r == 0 ? trackLength_
                                        : static_cast<int32_t>(static_cast<float>(trackLength_) * static_cast<float>(p) /
                                                               static_cast<float>(int64_t(p) + r));
    UBitmap* capStart = bitmap(kCapStart);
    UBitmap* capEnd = bitmap(kCapEnd);
    const int32_t caps = (capStart ? (vertical_ ? capStart->getHeight() : capStart->getWidth()) : 0) +
                         (capEnd ? (vertical_ ? capEnd->getHeight() : capEnd->getWidth()) : 0);
    thumbLength_ = std::max(thumbLength_, caps + minimumMiddle_);
    if (trackLength_ - thumbLength_ < 1 || r < 1) {
        thumbLength_ = trackLength_;
        full_ = true;
        thumb = URect();
        return false;
    }
    full_ = false;
    const int32_t start = static_cast<int32_t>(static_cast<float>(getValueObject()->getValue() - getValueObject()->getMin()) *
                                                   static_cast<float>(trackLength_ - thumbLength_) / static_cast<float>(r) +
                                               static_cast<float>(arrowLength_) + 0.5f);
    thumb = vertical_ ? URect(0, start, getWidth(), start + thumbLength_) : URect(start, 0, start + thumbLength_, getHeight());
    return true;
}

void UBitmapScrollBar::tileVertically(UDrawPort& port, UBitmap* b, const URect& into)
{
    const int32_t h = b->getHeight();
    if (h <= 0)
        return;
    int32_t y = into.top;
    for (; y <= into.bottom - h; y += h)
        port.drawBitmapAt(b, UPoint(into.left, y), transferMode_);
    if (y < into.bottom)
        port.drawBitmap(b, URect(0, 0, b->getWidth(), into.bottom - y), URect(into.left, y, into.right, into.bottom), transferMode_);
}

void UBitmapScrollBar::tileHorizontally(UDrawPort& port, UBitmap* b, const URect& into)
{
    const int32_t w = b->getWidth();
    if (w <= 0)
        return;
    int32_t x = into.left;
    for (; x <= into.right - w; x += w)
        port.drawBitmapAt(b, UPoint(x, into.top), transferMode_);
    if (x < into.right)
        port.drawBitmap(b, URect(0, 0, into.right - x, b->getHeight()), URect(x, into.top, into.right, into.bottom), transferMode_);
}

void UBitmapScrollBar::drawMiddle(UDrawPort& port, UBitmap* b, const URect& into)
{
    if (!b || into.isEmpty())
        return;
    if (stretch_)
        port.drawBitmap(b, URect(0, 0, b->getWidth(), b->getHeight()), into, transferMode_);
    else if (vertical_)
        tileVertically(port, b, into);
    else
        tileHorizontally(port, b, into);
}

void UBitmapScrollBar::drawTrack(UDrawPort& port, const URect& thumb, bool before)
{
    const int32_t w = getWidth(), h = getHeight();
    URect part = vertical_ ? URect(0, arrowLength_, w, h - arrowLength_) : URect(arrowLength_, 0, w - arrowLength_, h);
    if (!thumb.isEmpty()) {
        if (before)
            (vertical_ ? part.bottom : part.right) = vertical_ ? thumb.top : thumb.left;
        else
            (vertical_ ? part.top : part.left) = vertical_ ? thumb.bottom : thumb.right;
    }
    if (bitmaps_)
        bitmaps_->select(kTrack + (vertical_ ? 0 : kHorizontal));
    drawMiddle(port, bitmap(kTrack), part);
}

void UBitmapScrollBar::drawArrow(UDrawPort& port, const URect& rect, bool second)
{
    UBitmap* b = bitmap(second ? kArrowSecond : kArrowFirst);
    if (!b)
        return;
    const bool pressed = pressedPart_ == (second ? kSecondArrow : kFirstArrow);
    const int32_t a = arrowLength_, t = thickness_;
    const URect source = vertical_ ? (pressed ? URect(0, a, t, 2 * a) : URect(0, 0, t, a))
                                   : (pressed ? URect(a, 0, 2 * a, t) : URect(0, 0, a, t));
    URect clip;
    port.getClipRect(clip);
    URect arrowClip(rect);
    arrowClip.intersect(clip);
    port.setClipRect(arrowClip);
    port.drawBitmap(b, source, rect, transferMode_);
    port.setClipRect(clip);
}

void UBitmapScrollBar::drawThumb(UDrawPort& port, const URect& thumb)
{
    UBitmap* start = bitmap(kCapStart);
    UBitmap* end = bitmap(kCapEnd);
    URect middle = thumb;
    if (start) {
        port.drawBitmapAt(start, UPoint(thumb.left, thumb.top), transferMode_);
        (vertical_ ? middle.top : middle.left) += vertical_ ? start->getHeight() : start->getWidth();
    }
    if (end) {
        const UPoint at = vertical_ ? UPoint(thumb.left, thumb.bottom - end->getHeight()) : UPoint(thumb.right - end->getWidth(), thumb.top);
        port.drawBitmapAt(end, at, transferMode_);
        (vertical_ ? middle.bottom : middle.right) -= vertical_ ? end->getHeight() : end->getWidth();
    }
    if (bitmaps_)
        bitmaps_->select(kMiddle + (vertical_ ? 0 : kHorizontal));
    drawMiddle(port, bitmap(kMiddle), middle);
}

bool UBitmapScrollBar::draw(const URect& update)
{
    // Created by class name, without bitmaps, the bar draws nothing.
    if (!bitmaps_)
        return true;
    UDrawPort port(this);
    port.setClipRect(update);
    const int32_t w = getWidth(), h = getHeight();
    trackLength_ = barLength() - 2 * arrowLength_;
    if (trackLength_ < 1) {
        arrowsOnly_ = true;
        drawArrow(port, vertical_ ? URect(0, 0, w, h / 2) : URect(0, 0, w / 2, h), false);
        drawArrow(port, vertical_ ? URect(0, h / 2, w, h) : URect(w / 2, 0, w, h), true);
        return true;
    }
    arrowsOnly_ = false;
    URect thumb;
    if (getValueObject()->isEnabled() && computeThumb(thumb)) {
        drawTrack(port, thumb, true);
        drawTrack(port, thumb, false);
        drawThumb(port, thumb);
    } else {
        drawTrack(port, URect(), true);
    }
    drawArrow(port, vertical_ ? URect(0, 0, w, arrowLength_) : URect(0, 0, arrowLength_, h), false);
    drawArrow(port, vertical_ ? URect(0, h - arrowLength_, w, h) : URect(w - arrowLength_, 0, w, h), true);
    return true;
}

bool UBitmapScrollBar::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    UBitmap* track = bitmap(kTrack);
    if (track && track->hasTransparentColor()) {
        invalidate(rect);
        if (UView* window = getWindow())
            static_cast<UWindow*>(window)->paint(true);
        return true;
    }
    UView::redraw(rect);
    return true;
}

void UBitmapScrollBar::sizeChanged(const URect& oldClientRect)
{
    invalidate(URect());
    UControl::sizeChanged(oldClientRect);
}

bool UBitmapScrollBar::onMouseDown(const UPoint& where)
{
    UValue* value = getValueObject();
    const int32_t r = getRange();
    int32_t delay = 500;
    const int32_t a = arrowsOnly_ ? (barLength() + 1) / 2 : arrowLength_;
    const int32_t w = getWidth(), h = getHeight();
    const URect first = vertical_ ? URect(0, 0, w, a) : URect(0, 0, a, h);
    const URect second = vertical_ ? URect(0, h - a, w, h) : URect(w - a, 0, w, h);
    URect thumb;
    computeThumb(thumb);
    if (!value->isEnabled())
        return true;
    auto along = [&](const UPoint& p) { return vertical_ ? p.y : p.x; };
    auto thumbStart = [&](const URect& t) { return vertical_ ? t.top : t.left; };
    auto thumbEnd = [&](const URect& t) { return vertical_ ? t.bottom : t.right; };
    int32_t grab = 0;
    int32_t step = 0; // signed change of one step or page; 0 while dragging
    if (!full_ && !thumb.isEmpty() && thumb.pointInside(where)) {
        pressedPart_ = kThumb;
        grab = along(where) - thumbStart(thumb);
    } else if (first.pointInside(where)) {
        pressedPart_ = kFirstArrow;
        step = -lineStep_;
    } else if (second.pointInside(where)) {
        pressedPart_ = kSecondArrow;
        step = lineStep_;
    } else if (!full_ && !thumb.isEmpty() && along(where) < thumbStart(thumb)) {
        pressedPart_ = kTrackBefore;
        step = -pageStep_;
    } else if (!full_ && !thumb.isEmpty() && along(where) >= thumbEnd(thumb)) {
        pressedPart_ = kTrackAfter;
        step = pageStep_;
    } else {
        // A press on the track of a full bar has nothing to page.
        return true;
    }
    UController* controller = UController::get();
    UPoint mouse = where;
    int32_t previous = along(where);
    bool firstPass = true;
    while (firstPass || (controller && (getMouseButtons() & 7) != 0)) {
        firstPass = false;
        const int32_t started = UController::getTicks();
        const URect before = thumb;
        const int32_t v = value->getValue();
        int32_t n = v;
        if (pressedPart_ == kThumb) {
            const int32_t c = along(mouse);
            n = trackLength_ > thumbLength_
                    ? static_cast<int32_t>(static_cast<float>(c - grab - a) * static_cast<float>(r) /
                                               static_cast<float>(trackLength_ - thumbLength_) +
                                           static_cast<float>(value->getMin()) + 0.5f)
                    : value->getMin() + r / 2;
        } else {
            n = static_cast<int32_t>(std::clamp<int64_t>(int64_t(v) + step, INT32_MIN, INT32_MAX));
        }
        if (n != v) {
            if (UView* window = getWindow()) {
                FMessage message(vertical_ ? "VerticalScroll" : "HorizontalScroll");
                window->handleMessage(message);
            }
            value->setUserValue(value->clamp(n));
            computeThumb(thumb);
        }
        if (!controller)
            break;
        controller->flushPaintAndTimers();
        getMousePosition(mouse);
        if (pressedPart_ == kThumb)
            continue;
        if (pressedPart_ >= kTrackBefore && !thumb.isEmpty()) {
            // A page press takes hold of the thumb once the thumb has reached the mouse.
            const int32_t e = pressedPart_ == kTrackBefore ? thumbStart(thumb) : thumbEnd(thumb);
            const int32_t e0 = pressedPart_ == kTrackBefore ? thumbStart(before) : thumbEnd(before);
            auto side = [](int32_t c, int32_t edge) { return c < edge ? -1 : c > edge ? 1 : 0; };
            const int32_t c = along(mouse);
            if (side(previous, e) != side(c, e) || side(c, e) != side(c, e0)) {
                pressedPart_ = kThumb;
                grab = c - thumbStart(thumb);
            }
            previous = c;
        }
        redraw(getClientRect());
        while ((getMouseButtons() & 7) != 0 && UController::getTicks() - started < delay)
            controller->flushPaintAndTimers();
        delay = 20;
    }
    pressedPart_ = kNoPart;
    redraw(getClientRect());
    return true;
}

int32_t UBitmapScrollBar::handleMessage(FMessage& message)
{
    if (!message.isName("Wheel"))
        return UControl::handleMessage(message);
    return scrollBarWheel(message, getValueObject(), orientation_);
}

void UBitmapScrollBar::update(CmObject* sender, int32_t code)
{
    if (UScrollValue* sv = scrollValueOf(getValueObject()); sv && sender == sv) {
        lineStep_ = sv->getLineStep();
        pageStep_ = sv->getPageStep();
    }
    UControl::update(sender, code);
}
