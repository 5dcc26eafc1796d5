// The joy pad: handle placement, drawing, dragging, the reset click and the wheel.
#include "frame/gui/controls/ujoypad.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UJoyPad, 0)
OX_REGISTER_CLASS(UBitmapJoyPad, 0)

namespace {
constexpr int32_t kShiftKey = 1;
constexpr int32_t kCtrlKey = 4;
} // namespace

// ---- UJoyPad ------------------------------------------------------------------------------------

UJoyPad::UJoyPad(const URect& rect, UValue* xValue, UValue* yValue, int32_t style)
    : UControl(rect, nullptr, nullptr), style_(style), xValue_(xValue), yValue_(yValue)
{
    if (xValue_) {
        xValue_->addDependent(this);
        resetX_ = (xValue_->getMax() - xValue_->getMin()) / 2;
    }
    if (yValue_) {
        yValue_->addDependent(this);
        resetY_ = (yValue_->getMax() - yValue_->getMin()) / 2;
    }
    lastX_ = normalized(xValue_);
    lastY_ = normalized(yValue_);
    initialize();
}

UJoyPad::UJoyPad(const UJoyPad& other)
    : UControl(other), style_(other.style_), knobSize_(other.knobSize_), resetX_(other.resetX_),
      resetY_(other.resetY_), lastX_(other.lastX_), lastY_(other.lastY_), xValue_(other.xValue_), yValue_(other.yValue_)
{
    // A copy follows the same values, so it must be their dependent too.
    if (xValue_)
        xValue_->addDependent(this);
    if (yValue_)
        yValue_->addDependent(this);
}

UJoyPad::~UJoyPad()
{
    if (xValue_)
        xValue_->removeDependent(this);
    if (yValue_)
        yValue_->removeDependent(this);
}

void UJoyPad::setResetPosition(int32_t x, int32_t y)
{
    resetX_ = x;
    resetY_ = y;
}

float UJoyPad::normalized(UValue* value) const { return value ? value->getNormalized() : 0.0f; }

bool UJoyPad::initialize()
{
    knobSize_ = 16;
    updateClientRect();
    setWantsFocus(true);
    return true;
}

void UJoyPad::updateClientRect()
{
    const int32_t m = (style_ & kFramed) ? 2 : 0;
    const URect& size = getSize();
    setClientRect(URect(m, m, size.getWidth() - m, size.getHeight() - m));
}

void UJoyPad::update(CmObject* sender, int32_t code)
{
    UControl::update(sender, code);
    if (sender == nullptr || (sender != xValue_ && sender != yValue_))
        return;
    if (code == 2) {
        if (sender == xValue_)
            xValue_ = nullptr;
        if (sender == yValue_)
            yValue_ = nullptr;
        return; // the dying value removes its dependents itself
    }
    redraw(URect(0, 0, getWidth(), getHeight()));
}

void UJoyPad::getHandleRect(URect& out, float x, float y)
{
    const int32_t k = knobSize_;
    out.left = static_cast<int32_t>(x * static_cast<float>(getWidth() - k));
    out.top = static_cast<int32_t>(y * static_cast<float>(getHeight() - k));
    out.right = out.left + k + 1;
    out.bottom = out.top + k + 1;
}

void UJoyPad::eraseHandle(UDrawPort& port, const URect& rect, bool)
{
    port.setBrush(getScheme()->getBrush(13));
    port.fillRect(rect);
}

void UJoyPad::drawHandle(UDrawPort& port, const URect& rect, bool)
{
    URect r(rect);
    r.inset(1, 1);
    UScheme* scheme = getScheme();
    port.setBrush(scheme->getBrush(0));
    port.fillRect(r);
    scheme->drawFrame(port, r, 4, nullptr);
}

bool UJoyPad::draw(const URect& update)
{
    UDrawPort port(this);
    const float x = normalized(xValue_), y = normalized(yValue_);
    eraseHandle(port, update, false);
    URect handle;
    getHandleRect(handle, x, y);
    drawHandle(port, handle, false);
    lastX_ = x;
    lastY_ = y;
    return true;
}

bool UJoyPad::drawFrame(const URect&)
{
    if (!(style_ & kFramed))
        return true;
    UDrawPort port(this);
    port.enterFrame();
    const URect whole(0, 0, getSize().getWidth(), getSize().getHeight());
    UScheme* scheme = getScheme();
    port.setBrush(scheme->getBrush(13));
    port.fillRect(whole);
    scheme->drawFrame(port, whole, 7, nullptr);
    return true;
}

bool UJoyPad::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    UDrawPort port(this);
    const float x = normalized(xValue_), y = normalized(yValue_);
    URect before, after;
    getHandleRect(before, lastX_, lastY_);
    getHandleRect(after, x, y);
    if (before.isEqual(after))
        return true;
    eraseHandle(port, before, true);
    drawHandle(port, after, true);
    lastX_ = x;
    lastY_ = y;
    return true;
}

void UJoyPad::userSet(UValue* value, int32_t number)
{
    if (value)
        value->setUserValue(number);
}

bool UJoyPad::onMouseDown(const UPoint&)
{
    UNestedLoop& loop = UNestedLoop::get();
    if (loop.getModifiers() & kCtrlKey) {
        for (auto [value, reset] : {std::pair{xValue_, resetX_}, std::pair{yValue_, resetY_}}) {
            if (!value || value->getValue() == reset)
                continue;
            value->beginEdit();
            value->setUserValue(value->getValue());
            value->setUserValue(reset);
            value->endEdit();
        }
        return true;
    }

    const float half = static_cast<float>(knobSize_ / 2);
    // A pad no larger than its handle has no room to move in: the values stay where they are.
    const int32_t roomX = getWidth() - knobSize_, roomY = getHeight() - knobSize_;
    const float sx = xValue_ && roomX > 0 ? static_cast<float>(xValue_->getMax() - xValue_->getMin()) / static_cast<float>(roomX) : 0.0f;
    const float sy = yValue_ && roomY > 0 ? static_cast<float>(yValue_->getMax() - yValue_->getMin()) / static_cast<float>(roomY) : 0.0f;
    float lx = xValue_ ? static_cast<float>(xValue_->getValue() - xValue_->getMin()) : 0.0f;
    float ly = yValue_ ? static_cast<float>(yValue_->getValue() - yValue_->getMin()) : 0.0f;
    for (UValue* value : {xValue_, yValue_})
        if (value) {
            value->beginEdit();
            value->setUserValue(value->getValue());
        }
    while (loop.getMouseButtons() != 0) {
        UPoint p = loop.getMousePosition();
        screenToLocal(p);
        const float nx = (static_cast<float>(p.x) - half) * sx;
        const float ny = (static_cast<float>(p.y) - half) * sy;
        if (xValue_ && roomX > 0 && nx != lx) {
            userSet(xValue_, static_cast<int32_t>(nx + static_cast<float>(xValue_->getMin())));
            lx = nx;
        }
        if (yValue_ && roomY > 0 && ny != ly) {
            userSet(yValue_, static_cast<int32_t>(ny + static_cast<float>(yValue_->getMin())));
            ly = ny;
        }
        if (!loop.flushPaintAndTimers())
            break;
    }
    for (UValue* value : {xValue_, yValue_})
        if (value) {
            value->endEdit();
            value->setUserValue(value->getValue());
        }
    return true;
}

int32_t UJoyPad::handleMessage(FMessage& message)
{
    if (!message.isName("Wheel"))
        return UControl::handleMessage(message);
    const int32_t modifiers = UNestedLoop::get().getModifiers();
    const float d = static_cast<float>(-message.getInt("Distance"));
    const float step = d * ((modifiers & kShiftKey) ? 0.002f : 0.01f);
    UValue* value = (modifiers & kCtrlKey) ? yValue_ : xValue_;
    if (!value)
        return 1;
    value->beginEdit();
    value->setUserValue(value->getValue());
    value->setNormalized(std::clamp(value->getNormalized() + step, 0.0f, 1.0f));
    value->setUserValue(value->getValue());
    value->endEdit();
    return 1;
}

// ---- UBitmapJoyPad ------------------------------------------------------------------------------

UBitmapJoyPad::UBitmapJoyPad(const URect& rect, UValue* xValue, UValue* yValue, UBitmap* handleBitmap,
                             UBitmap* background, const UPoint& offset)
    : UJoyPad(rect, xValue, yValue, 0), background_(FRef<UBitmap>::retain(background)),
      handleBitmap_(FRef<UBitmap>::retain(handleBitmap)), backgroundOffset_(offset)
{
    if (handleBitmap_) {
        setKnobSize(handleBitmap_->getWidth());
    }
}

UBitmapJoyPad::UBitmapJoyPad(const UBitmapJoyPad& other)
    : UJoyPad(other), background_(other.background_), handleBitmap_(other.handleBitmap_), backgroundOffset_(other.backgroundOffset_)
{
}

UBitmapJoyPad::~UBitmapJoyPad() = default;

void UBitmapJoyPad::eraseHandle(UDrawPort& port, const URect& rect, bool)
{
    if (!background_)
        return;
    URect source(rect);
    source.offset(backgroundOffset_);
    port.drawBitmap(background_.get(), source, rect, UBitmap::kCopyMode);
}

void UBitmapJoyPad::drawHandle(UDrawPort& port, const URect& rect, bool)
{
    if (handleBitmap_)
        port.drawBitmapAt(handleBitmap_.get(), UPoint(rect.left, rect.top), UBitmap::kTransparentMode);
}
