// Knobs: the angle of a value and the value of a point, the circular, relative circular and linear
// drags with their jump guard, the popup slider, and the drawing of the three kinds.
#include "frame/gui/skinned/uknob.h"

#include <cmath>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/controls/upopupslider.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/ucontrolmodes.h"
#include "frame/gui/skinned/uvaluechange.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UKnob, 0)
OX_REGISTER_CLASS(UBitmapKnob, 0)
OX_REGISTER_CLASS(UAnimatedKnob, 0)

namespace {
constexpr int32_t kKnobShift = 1, kAlt = 2, kCtrl = 4;
constexpr double kKnobPi = 3.14159265358979323846;
constexpr double kStartAngle = 3.9269907;
constexpr double kSweep = 4.71238898038469;
constexpr uint32_t kOwnBackgroundFlag = 0x800;

UPoint localMouse(const UView* view)
{
    UPoint p = UNestedLoop::get().getMousePosition();
    view->screenToLocal(p);
    return p;
}
} // namespace

UKnob::UKnob(const URect& rect, int32_t style, UValue* value)
    : UControl(rect, nullptr, value), radius_(rect.getWidth() / 2), style_(static_cast<int16_t>(style))
{
    const UValue* v = getValueObject();
    defaultValue_ = v->getMin() + (v->getMax() - v->getMin()) / 2;
}

UKnob::UKnob(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max)
    : UControl(rect, nullptr, initial, min, max), radius_(rect.getWidth() / 2), style_(static_cast<int16_t>(style))
{
    defaultValue_ = min + (max - min) / 2;
}

double UKnob::angleOf(int32_t value) const
{
    const UValue* v = getValueObject();
    const double x = static_cast<double>(value - v->getMin()) / static_cast<double>(v->getMax() - v->getMin());
    return kStartAngle + kSweep * x;
}

void UKnob::getHandlePoint(UPoint& out) const
{
    const UValue* v = getValueObject();
    if (v->getMax() == v->getMin())
        return;
    const double theta = angleOf(v->getValue());
    const double r = radius_;
    out = UPoint(static_cast<int32_t>(r + r * std::sin(theta)), static_cast<int32_t>(r - r * std::cos(theta)));
}

int32_t UKnob::valueAtPoint(const UPoint& where) const
{
    const UValue* v = getValueObject();
    const int32_t min = v->getMin(), max = v->getMax();
    const double range = static_cast<double>(max) - min;
    const double dx = where.x - radius_, dy = radius_ - where.y;
    double e;
    if (dy != 0.0)
        e = -std::atan(dx / dy);
    else
        e = dx > 0.0 ? -kKnobPi / 2 : kKnobPi / 2;
    double f = e + kKnobPi / 2;
    if (dy < 0.0)
        f += kKnobPi;
    const double fraction = f / (2 * kKnobPi);
    // The gap below the knob belongs to the nearer end.
    if (fraction > 0.625 && fraction < 0.875)
        return fraction < 0.75 ? min : max;
    const double g = fraction >= 0.875 ? fraction - 0.875 : fraction + 0.125;
    return min + static_cast<int32_t>(range - range * g * 1.3333333333333333);
}

float UKnob::getLinearFactor(bool fine) const
{
    const UValue* v = getValueObject();
    const float range = static_cast<float>(v->getMax() - v->getMin());
    return fine ? range * 0.0028571428f : range * 0.005f;
}

bool UKnob::onMouseDown(const UPoint& where)
{
    UValue* value = getValueObject();
    UNestedLoop& loop = UNestedLoop::get();
    const int32_t modifiers = loop.getModifiers();
    if (modifiers & kCtrl) {
        if (defaultValue_ != value->getValue()) {
            value->beginEdit();
            value->setUserValue(value->getValue());
            value->setUserValue(defaultValue_);
            value->endEdit();
        }
        return true;
    }
    if (((style_ & kPopupOnClick) && loop.getClickButton() == 1) || (modifiers & 7) == kAlt) {
        openPopupSlider(where);
        return true;
    }
    // An empty range has no angle to divide by: such a knob ignores drags.
    if (value->getMax() - value->getMin() <= 0)
        return true;
    retain();
    value->retain();
    dragLoop(where, modifiers);
    value->release();
    release();
    return true;
}

void UKnob::openPopupSlider(const UPoint& where)
{
    UPoint anchor(getWidth() - 1, where.y);
    localToScreen(anchor);
    if (UDesktop* desktop = UDesktop::get())
        if (UWindow* old = desktop->findWindow<UPopupSlider>(nullptr))
            old->close();
    auto* popup = new UPopupSlider(anchor, getValueObject(), getName() ? getName() : "", UPopupSlider::kVertical);
    popup->show();
    if (UController* controller = UController::get())
        controller->processPendingMessages();
    popup->track();
    popup->close();
    if (auto* window = fCast<UWindow>(getWindow()); window && window->checkFocusView() == this)
        window->setFocusView(nullptr);
    if (UController* controller = UController::get(); controller && controller->getFocusView() == this)
        controller->suspendFocus();
}

void UKnob::dragLoop(const UPoint& press, int32_t modifiers)
{
    UNestedLoop& loop = UNestedLoop::get();
    UValue* value = getValueObject();
    const int16_t mode = UControlModes::getKnobMode();
    bool linear = mode == UControlModes::kLinear;
    bool relative = mode == UControlModes::kRelativeCircular;
    bool fine = (modifiers & kKnobShift) != 0;
    if (modifiers & kAlt)
        linear = !linear;
    else if (fine)
        relative = mode == UControlModes::kCircular;

    value->beginEdit();
    value->setUserValue(value->getValue());

    float factor = getLinearFactor(fine);
    int32_t base = value->getValue();
    UPoint anchor(press);
    const int32_t halfRange = (value->getMax() - value->getMin()) / 2;
    int32_t reference = relative ? value->getValue() : valueAtPoint(press);
    const double r = radius_;
    float cosD = 1.0f, sinD = 0.0f;
    bool firstPass = true;
    UPoint previous;
    while (loop.getMouseButtons() != 0) {
        if (!loop.flushPaintAndTimers())
            break;
        const UPoint p = localMouse(this);
        if (!firstPass && p.x == previous.x && p.y == previous.y)
            continue;
        previous = p;
        if (linear) {
            const bool shiftNow = (loop.getModifiers() & kKnobShift) != 0;
            if (shiftNow != fine) {
                fine = shiftNow;
                factor = getLinearFactor(fine);
                base = value->getValue();
                anchor = p;
            }
            // The knob does not limit the sum: after overshooting an end the pointer must come back.
            const int32_t next = base + static_cast<int32_t>(factor * static_cast<float>((p.x - anchor.x) - (p.y - anchor.y)));
            if (next != value->getValue())
                value->setUserValue(next);
        } else {
            int32_t result;
            if (relative) {
                if (firstPass) {
                    UPoint handle;
                    getHandlePoint(handle);
                    const double a1 = std::atan2(r - p.y, p.x - r), a2 = std::atan2(r - handle.y, handle.x - r);
                    const float d = static_cast<float>(a2 - a1);
                    cosD = std::cos(d);
                    sinD = std::sin(d);
                    result = value->getValue();
                } else {
                    const float dx = static_cast<float>(p.x - radius_), dy = static_cast<float>(radius_ - p.y);
                    const float x = dx * cosD - dy * sinD, y = dx * sinD + dy * cosD;
                    result = valueAtPoint(UPoint(static_cast<int32_t>(static_cast<float>(r) + x), static_cast<int32_t>(static_cast<float>(r) - y)));
                }
            } else {
                result = valueAtPoint(p);
            }
            // A pointer crossing the gap from one end does not throw the value to the other end.
            if (reference - result > halfRange)
                result = value->getMax();
            else if (result - reference > halfRange)
                result = value->getMin();
            else
                reference = result;
            if (result != value->getValue())
                value->setUserValue(result);
        }
        firstPass = false;
    }
    value->endEdit();
    value->setUserValue(value->getValue());
}

// ---- drawing

void UKnob::update(CmObject* sender, int32_t code)
{
    UControl::update(sender, code);
    if (sender == getValueObject() && code == 1)
        showValueChange(*this);
}

bool UKnob::draw(const URect&)
{
    UDrawPort port(this);
    UPoint handle(drawnHandle_);
    getHandlePoint(handle);
    drawBackground(port, false);
    drawHandle(port, handle, false);
    return true;
}

bool UKnob::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    UDrawPort port(this);
    UPoint handle(drawnHandle_);
    getHandlePoint(handle);
    eraseHandle(port, true);
    drawHandle(port, handle, true);
    return true;
}

void UKnob::eraseHandle(UDrawPort& port, bool) { drawBackground(port, true); }

void UKnob::drawBackground(UDrawPort& port, bool)
{
    UScheme* scheme = getScheme();
    const URect bounds(0, 0, getWidth(), getHeight());
    port.setPen(scheme->getPen(6));
    port.frameEllipse(bounds);
    URect inner(bounds);
    inner.inset(1);
    port.setBrush(scheme->getBrush(0));
    port.fillEllipse(inner);
}

void UKnob::drawPointerLine(UDrawPort& port, const UPoint& handle)
{
    const UPoint centre(getWidth() / 2, getHeight() / 2);
    port.setPen(9);
    port.moveTo(UPoint(handle.x - 1, handle.y));
    port.lineTo(UPoint(centre.x - 1, centre.y));
    port.setPen(1);
    port.moveTo(UPoint(handle.x, handle.y - 1));
    port.lineTo(UPoint(centre.x, centre.y - 1));
}

void UKnob::drawHandle(UDrawPort& port, const UPoint& handle, bool)
{
    drawPointerLine(port, handle);
    drawnHandle_ = UPoint(handle.x, handle.y - 1);
}

// ---- bitmap knob

UBitmapKnob::UBitmapKnob(const URect& rect, int32_t style, UValue* value, UBitmap* handle, UBitmap* background,
                         const UPoint& origin)
    : UKnob(rect, style, value)
{
    takeBitmaps(rect, handle, background, origin);
}

UBitmapKnob::UBitmapKnob(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max, UBitmap* handle,
                         UBitmap* background, const UPoint& origin)
    : UKnob(rect, style, initial, min, max)
{
    takeBitmaps(rect, handle, background, origin);
}

UBitmapKnob::UBitmapKnob(const UBitmapKnob& other)
    : UKnob(other), handleBitmap_(other.handleBitmap_), backgroundBitmap_(other.backgroundBitmap_), origin_(other.origin_)
{
    if (other.rotation_)
        rotation_ = FRef<UDIBitmap>::adopt(new UDIBitmap(*other.rotation_));
}

UBitmapKnob::~UBitmapKnob() = default;

void UBitmapKnob::takeBitmaps(const URect& rect, UBitmap* handle, UBitmap* background, const UPoint& origin)
{
    handleBitmap_ = handle;
    backgroundBitmap_ = FRef<UBitmap>::retain(background);
    origin_ = origin;
    if (handleBitmap_) {
        setRadius((rect.getWidth() - handleBitmap_->getWidth()) / 2);
        if (getStyle() & kRotateHandle)
            rotation_ = FRef<UDIBitmap>::adopt(
                new UDIBitmap(UPoint(handleBitmap_->getWidth(), handleBitmap_->getHeight()), 24));
    }
}

void UBitmapKnob::drawBackground(UDrawPort& port, bool partial)
{
    if ((getFlags() & kOwnBackgroundFlag) && !partial)
        return;
    if (!backgroundBitmap_)
        return;
    const URect bounds(0, 0, getWidth(), getHeight());
    URect source(bounds);
    source.offset(origin_);
    port.drawBitmap(backgroundBitmap_.get(), source, bounds, 4);
}

void UBitmapKnob::eraseHandle(UDrawPort& port, bool partial)
{
    if ((getFlags() & kOwnBackgroundFlag) && !partial)
        return;
    const UPoint& drawn = getDrawnHandlePoint();
    if (handleBitmap_ && backgroundBitmap_ && drawn.x >= 0 && drawn.y >= 0) {
        const URect under(drawn.x, drawn.y, drawn.x + handleBitmap_->getWidth() + 1, drawn.y + handleBitmap_->getHeight() + 1);
        URect source(under);
        source.offset(origin_);
        port.drawBitmap(backgroundBitmap_.get(), source, under, 4);
        return;
    }
    UKnob::drawBackground(port, partial);
}

void UBitmapKnob::drawHandle(UDrawPort& port, const UPoint& handle, bool partial)
{
    if (!handleBitmap_) {
        UKnob::drawHandle(port, handle, partial);
        return;
    }
    auto* source = fCast<UDIBitmap>(handleBitmap_);
    if ((getStyle() & kRotateHandle) && rotation_ && source && source->getDepth() == rotation_->getDepth()) {
        rotation_->fill(UColor(1));
        UDIBitmap::rotate(rotation_.get(), source, static_cast<float>(angleOf(getValueObject()->getValue())));
        rotation_->setTransparentColor(UColor(1));
        port.drawBitmapAt(rotation_.get(), handle, 3);
    } else {
        port.drawBitmapAt(handleBitmap_, handle, 3);
    }
    setDrawnHandlePoint(handle);
}

// ---- animated knob

UAnimatedKnob::UAnimatedKnob(const URect& rect, int32_t style, UValue* value, UFilmStrip* strip)
    : UKnob(rect, style, value), strip_(FRef<UFilmStrip>::retain(strip))
{
}

UAnimatedKnob::UAnimatedKnob(const UAnimatedKnob& other) = default;

UAnimatedKnob::~UAnimatedKnob() = default;

int32_t UAnimatedKnob::getFrameIndex() const
{
    if (!strip_ || strip_->getFrameCount() <= 0)
        return 0;
    return static_cast<int32_t>(getValueObject()->getNormalized() * static_cast<float>(strip_->getFrameCount() - 1));
}

void UAnimatedKnob::drawHandle(UDrawPort& port, const UPoint& handle, bool)
{
    if (strip_)
        strip_->drawFrame(&port, UPoint(0, 0), getFrameIndex());
    setDrawnHandlePoint(handle);
}
