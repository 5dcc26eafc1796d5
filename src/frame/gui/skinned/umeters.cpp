// Bar scales, bitmap scales (meters with peak, dragged like faders) and bitmap displays.
#include "frame/gui/skinned/umeters.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UBarScale, 0)
OX_REGISTER_CLASS(UBitmapScale, 0)
OX_REGISTER_CLASS(UBitmapDisplay, 0)

namespace {

// A second value a scale follows (its marker or peak): a change redraws the scale, the value's end
// (code 2) lets go of it. True when the sender was that value.
bool followedValueChanged(UControl& scale, UValue*& followed, CmObject* sender, int32_t code)
{
    if (!sender || sender != followed)
        return false;
    if (code == 1) {
        scale.redraw(scale.getClientRect());
    } else if (code == 2) {
        followed->removeDependent(&scale);
        followed = nullptr;
    }
    return true;
}

// The controls paint every pixel of their area, so a redraw draws at once without erasing first.
bool redrawNow(UView* view, const URect& rect)
{
    if (!view->isVisible())
        return false;
    if (view->isDrawingDeferred()) {
        view->invalidate(rect);
        return true;
    }
    return view->draw(rect);
}

} // namespace

// Bar scale --------------------------------------------------------------------------------------

UBarScale::UBarScale(const URect& rect, int32_t style, DrawFunction draw, UValue* value, UValue* marker)
    : UControl(rect, nullptr, value), style_(style), drawFunction_(draw)
{
    setMarkerValue(marker);
}

UBarScale::UBarScale(const UBarScale& other) : UControl(other), style_(other.style_), drawFunction_(other.drawFunction_)
{
    setMarkerValue(other.marker_);
}

UBarScale::~UBarScale() { setMarkerValue(nullptr); }

void UBarScale::setMarkerValue(UValue* marker)
{
    if (marker_)
        marker_->removeDependent(this);
    marker_ = marker;
    if (marker_)
        marker_->addDependent(this);
}

void UBarScale::update(CmObject* sender, int32_t code)
{
    if (!followedValueChanged(*this, marker_, sender, code))
        UControl::update(sender, code);
}

bool UBarScale::draw(const URect&)
{
    if (!drawFunction_)
        return true;
    UDrawPort port(this);
    const int32_t w = getWidth(), h = getHeight();
    const float x = getValueObject()->getNormalized();
    const bool vertical = (style_ & kVertical) != 0;
    const URect filled = vertical ? URect(0, static_cast<int32_t>(static_cast<float>(h) - x * static_cast<float>(h)), w, h)
                                  : URect(0, 0, static_cast<int32_t>(x * static_cast<float>(w)), h);
    if (!filled.isEmpty())
        drawFunction_(kFilled, this, port, filled);
    const URect unfilled = vertical ? URect(0, 0, w, filled.top) : URect(filled.right, 0, w, h);
    if (!unfilled.isEmpty())
        drawFunction_(kUnfilled, this, port, unfilled);
    if (marker_ && marker_->getValue() != 0) {
        const float m = marker_->getNormalized();
        URect mark;
        if (vertical) {
            const int32_t y = static_cast<int32_t>(static_cast<float>(h) - m * static_cast<float>(h));
            mark = URect(0, y, w, y + 2);
        } else {
            const int32_t mx = static_cast<int32_t>(m * static_cast<float>(w));
            mark = URect(mx - 2, 0, mx, h);
        }
        if (!mark.isEmpty())
            drawFunction_(kFilled, this, port, mark);
    }
    return true;
}

bool UBarScale::drawFrame(const URect&)
{
    if (!drawFunction_)
        return true;
    UDrawPort port(this);
    port.enterFrame();
    const URect all(0, 0, getSize().getWidth(), getSize().getHeight());
    if (!all.isEmpty())
        drawFunction_(kBorder, this, port, all);
    return true;
}

bool UBarScale::redraw(const URect& rect) { return redrawNow(this, rect); }

// Bitmap scale -----------------------------------------------------------------------------------

UBitmapScale::UBitmapScale(const URect& rect, UValue* value, int32_t style, UBitmap* lit, UBitmap* unlit,
                           const UPoint& unlitOrigin)
    : UBitmapScale(rect, value, nullptr, style, lit, unlit, unlitOrigin)
{
}

UBitmapScale::UBitmapScale(const URect& rect, UValue* value, UValue* peak, int32_t style, UBitmap* lit, UBitmap* unlit,
                           const UPoint& unlitOrigin)
    : UControl(rect, nullptr, value), lit_(FRef<UBitmap>::retain(lit)), unlit_(FRef<UBitmap>::retain(unlit)),
      unlitOrigin_(unlitOrigin), style_(style), peak_(peak)
{
    if (peak_)
        peak_->addDependent(this);
}

UBitmapScale::UBitmapScale(const UBitmapScale& other)
    : UControl(other), segment_(other.segment_), lit_(other.lit_), unlit_(other.unlit_), unlitOrigin_(other.unlitOrigin_),
      style_(other.style_), peak_(other.peak_)
{
    if (peak_)
        peak_->addDependent(this);
}

UBitmapScale::~UBitmapScale()
{
    if (peak_)
        peak_->removeDependent(this);
}

void UBitmapScale::update(CmObject* sender, int32_t code)
{
    if (!followedValueChanged(*this, peak_, sender, code))
        UControl::update(sender, code);
}

bool UBitmapScale::draw(const URect&)
{
    if (!lit_)
        return true;
    UDrawPort port(this);
    const int32_t W = lit_->getWidth(), H = lit_->getHeight(), s = std::max(1, segment_);
    const float x = getValueObject()->getNormalized();
    const bool vertical = isVertical();
    URect litPart;
    if (vertical) {
        const int32_t c = static_cast<int32_t>(x * static_cast<float>(H));
        litPart = URect(0, H - (c - c % s), W, H);
    } else {
        const int32_t c = static_cast<int32_t>(x * static_cast<float>(W));
        litPart = URect(0, 0, c - c % s, H);
    }
    if (!litPart.isEmpty())
        port.drawBitmap(lit_.get(), litPart, litPart, 4);
    const URect unlitPart = vertical ? URect(0, 0, W, litPart.top) : URect(litPart.right, 0, getWidth(), H);
    if (!unlitPart.isEmpty() && unlit_) {
        URect source(unlitPart);
        source.offset(unlitOrigin_);
        port.drawBitmap(unlit_.get(), source, unlitPart, 4);
    }
    if (peak_ && peak_->getValue() != 0) {
        const float p = peak_->getNormalized();
        URect peakPart;
        if (vertical) {
            const int32_t c = static_cast<int32_t>(p * static_cast<float>(H));
            const int32_t top = H + c % s - c;
            peakPart = URect(0, top, W, std::min(top + s, H));
        } else {
            const int32_t t = static_cast<int32_t>(p * static_cast<float>(W));
            const int32_t c = t - t % s;
            peakPart = URect(c, 0, std::min(c + s, W), H);
        }
        if (!peakPart.isEmpty())
            port.drawBitmap(lit_.get(), peakPart, peakPart, 4);
    }
    return true;
}

bool UBitmapScale::redraw(const URect& rect)
{
    if (isVisible() && !isDrawingDeferred() && lit_ && lit_->hasTransparentColor()) {
        invalidate(rect);
        if (UView* window = getWindow(); window && window->isKindOf<UWindow>())
            static_cast<UWindow*>(window)->paint(true);
        return true;
    }
    return redrawNow(this, rect);
}

bool UBitmapScale::onMouseDown(const UPoint& where)
{
    UValue* value = getValueObject();
    const int32_t L = isVertical() ? getHeight() : getWidth();
    // A scale of no length has no position to follow.
    if (!value->isEnabled() || !(style_ & kEditable) || L <= 0)
        return true;
    const int64_t range = int64_t(value->getMax()) - value->getMin();
    const bool reversed = (value->getStyle() & 4) != 0;
    UController* controller = UController::get();
    value->beginEdit();
    value->setUserValue(value->getValue());
    int64_t last = int64_t(value->getValue()) - value->getMin();
    int64_t reference = last;
    UPoint mouse = where;
    do {
        int64_t position;
        if (!isVertical()) {
            position = static_cast<int64_t>(static_cast<double>(mouse.x) / L * 2.0 * static_cast<double>(range) + 1.0) / 2;
            if (reversed)
                position = range - position;
        } else {
            position = reversed ? (int64_t(mouse.y) + 1) * range / L : (int64_t(L) - mouse.y) * range / L;
        }
        if (controller && (controller->getModifiers() & 1))
            position = reference + (position - reference) / 10;
        else
            reference = position;
        const int32_t clamped = value->clamp(static_cast<int32_t>(std::clamp<int64_t>(value->getMin() + position, INT32_MIN, INT32_MAX)));
        if (clamped - int64_t(value->getMin()) != last) {
            last = clamped - int64_t(value->getMin());
            value->setUserValue(clamped);
        }
        if (!controller)
            break;
        getMousePosition(mouse);
        controller->flushPaintAndTimers();
    } while ((getMouseButtons() & 7) != 0);
    value->endEdit();
    value->setUserValue(value->getValue());
    return true;
}

// Bitmap display ---------------------------------------------------------------------------------

bool UBitmapDisplay::draw(const URect&)
{
    UValue* value = getValueObject();
    const int64_t frames = int64_t(value->getMax()) - value->getMin() + 1;
    if (!frames_ || frames <= 0)
        return true;
    UDrawPort port(this);
    const int32_t i = value->getValue() - value->getMin();
    const int32_t f = static_cast<int32_t>(frames_->getHeight() / frames);
    port.drawBitmap(frames_, URect(0, i * f, getWidth(), i * f + getHeight()), URect(0, 0, getWidth(), getHeight()), 4);
    return true;
}

bool UBitmapDisplay::redraw(const URect& rect) { return redrawNow(this, rect); }
