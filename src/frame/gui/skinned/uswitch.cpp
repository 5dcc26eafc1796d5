// Switches: the press and Return-key behaviour of each mode, hover and focus marking, the frames of
// the bitmap strip, icons, blinking, custom drawing and the transparent button.
#include "frame/gui/skinned/uswitch.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uieventcollection.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/umenuvalue.h"
#include "frame/gui/skinned/uvaluechange.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(USwitchBase, 0)
OX_REGISTER_CLASS(USwitch, 0)
OX_REGISTER_CLASS(UIconSwitch, 0)
OX_REGISTER_CLASS(UBlinkSwitch, 0)
OX_REGISTER_CLASS(UCustomSwitch, 0)

namespace {
constexpr uint8_t kSwitchReturnKey = 4;
constexpr int32_t kBlinkPeriod = 500;
constexpr int16_t kSwitchOpaqueMode = 4;

UValue* newBooleanValue() { return new UIntValue(0, 1); }

void triggerEvent(UView* view, int32_t index)
{
    if (UIEventCollection* events = UIEventCollection::peekInstance())
        events->trigger(view, index);
}

URect boundsOf(const UView& view) { return URect(0, 0, view.getWidth(), view.getHeight()); }
} // namespace

// ---- switch base

USwitchBase::USwitchBase(const URect& rect, UBitmap* bitmap, int16_t mode) : USwitchBase(rect, nullptr, bitmap, mode) {}

USwitchBase::USwitchBase(const URect& rect, UValue* value, UBitmap* bitmap, int16_t mode)
    : UControl(rect, nullptr, value ? value : newBooleanValue()), mode_(mode), bitmap_(FRef<UBitmap>::retain(bitmap))
{
    if (!value)
        getValueObject()->release(); // the control holds the one reference
}

USwitchBase::USwitchBase(const USwitchBase& other) : UControl(other), mode_(other.mode_), bitmap_(other.bitmap_) {}

USwitchBase::~USwitchBase() = default;

void USwitchBase::setBitmap(UBitmap* bitmap) { bitmap_ = FRef<UBitmap>::retain(bitmap); }

bool USwitchBase::usesBracket() const { return (mode_ & kEditBracket) || getValueObject()->isFlag2000(); }

bool USwitchBase::trackPress(UView& view)
{
    UNestedLoop& loop = UNestedLoop::get();
    view.setHilite(true);
    view.redraw(boundsOf(view));
    bool inside = true;
    while (loop.getMouseButtons() != 0) {
        UPoint p = loop.getMousePosition();
        view.screenToLocal(p);
        inside = view.isInsideClient(p);
        if (inside != view.isHilited()) {
            view.setHilite(inside);
            view.redraw(boundsOf(view));
        }
        if (!loop.flushPaintAndTimers())
            break;
    }
    view.setHilite(false);
    if (!inside)
        view.redraw(boundsOf(view));
    return inside;
}

void USwitchBase::waitForRelease()
{
    UNestedLoop& loop = UNestedLoop::get();
    while (loop.getMouseButtons() != 0)
        if (!loop.flushPaintAndTimers())
            break;
}

bool USwitchBase::onMouseDown(const UPoint& where)
{
    (void)where;
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return true;
    retain(); // a change may close the window that holds the switch
    value->retain();
    const bool bracket = usesBracket();
    const bool atOnce = (mode_ & kActOnPress) || value->isFlag2000();
    const int32_t mode = getModeNumber();
    bool act = true;
    if (!atOnce && mode != kMenu)
        act = trackPress(*this);
    if (act) {
        switch (mode) {
        case kToggle:
            if (bracket) {
                value->beginEdit();
                value->setUserValue(value->getValue());
            }
            if (value->getValue() < value->getMax()) {
                triggerEvent(this, kEventOn);
                value->setUserValue(value->getMax());
            } else {
                triggerEvent(this, kEventOff);
                value->setUserValue(value->getMin());
            }
            if (bracket) {
                redraw(boundsOf(*this));
                waitForRelease();
                value->endEdit();
                value->setUserValue(value->getValue());
            }
            break;
        case kOnOnly:
            triggerEvent(this, kEventOn);
            value->setUserValue(value->getMax());
            redraw(boundsOf(*this));
            break;
        case kMenu: {
            UPoint corner(0, getHeight());
            localToScreen(corner);
            popupValueMenu(corner, value, false);
            redraw(boundsOf(*this));
            break;
        }
        default:
            setHilite(true);
            redraw(boundsOf(*this));
            if (bracket)
                value->beginEdit();
            value->setUserValue(value->getMax());
            waitForRelease();
            if (bracket)
                value->endEdit();
            if (mode == kMomentaryQuiet)
                value->setValue(value->getMin());
            else
                value->setUserValue(value->getMin());
            setHilite(false);
            redraw(boundsOf(*this));
            break;
        }
    }
    value->release();
    release();
    return true;
}

bool USwitchBase::onKeyDown(const UKeyCode& key)
{
    if (key.code != kSwitchReturnKey)
        return false;
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return true;
    const bool bracket = usesBracket();
    const int32_t mode = getModeNumber();
    if (mode == kToggle) {
        if (bracket) {
            value->beginEdit();
            value->setUserValue(value->getValue());
        }
        value->setUserValue(value->getValue() < value->getMax() ? value->getMax() : value->getMin());
        if (bracket) {
            redraw(boundsOf(*this));
            UNestedLoop::get().sleep(kKeyPause);
            value->endEdit();
            value->setUserValue(value->getValue());
        }
    } else if (mode == kMomentary || mode == kOnOnly || mode == kMomentaryQuiet) {
        setHilite(true);
        redraw(boundsOf(*this));
        if (bracket)
            value->beginEdit();
        value->setUserValue(value->getMax());
        UNestedLoop::get().sleep(kKeyPause);
        if (bracket)
            value->endEdit();
        if (mode == kMomentaryQuiet)
            value->setValue(value->getMin());
        else
            value->setUserValue(value->getMin());
        setHilite(false);
        redraw(boundsOf(*this));
    }
    return true;
}

bool USwitchBase::onMouseEnter(const UPoint&)
{
    if (!(mode_ & kHoverFrames))
        return false;
    setMarked(true);
    return true;
}

bool USwitchBase::onMouseExit(const UPoint&)
{
    if (mode_ & kHoverFrames)
        setMarked(false);
    return true;
}

void USwitchBase::drawFocusMark(UDrawPort& port)
{
    URect mark(3, 3, getWidth() - 4, getHeight() - 4);
    if (isHilited() || getValueObject()->getValue() != 0)
        mark.offset(1, 1);
    UPen pen(0);
    pen.style = 1; // dotted
    port.setPen(pen);
    port.frameRect(mark);
}

bool USwitchBase::showFocus(bool show)
{
    if (!getValueObject()->isEnabled())
        return true;
    if (show) {
        UDrawPort port(this);
        drawFocusMark(port);
    } else {
        draw(boundsOf(*this));
    }
    return true;
}

// ---- bitmap switch

USwitch::USwitch(const URect& rect, UBitmap* bitmap, int16_t mode) : USwitchBase(rect, bitmap, mode) { USwitch::initialize(); }

USwitch::USwitch(const URect& rect, UValue* value, UBitmap* bitmap, int16_t mode) : USwitchBase(rect, value, bitmap, mode)
{
    USwitch::initialize();
}

bool USwitch::initialize()
{
    if (!bitmap_)
        return true;
    URect r = getSize();
    r.right = r.left + bitmap_->getWidth();
    r.bottom = r.top + getFrameHeight();
    setSize(r, false);
    updateClientRect();
    return true;
}

int32_t USwitch::handleMessage(FMessage& message)
{
    if (message.isName("Wheel"))
        return 0;
    return UControl::handleMessage(message);
}

int32_t USwitch::getStateCount() const
{
    const int32_t mode = getModeNumber();
    if (mode == kToggle || mode == kOnOnly || mode == kMenu)
        return 2;
    if (mode == kStates)
        return std::max(1, getValueObject()->getMax());
    return 1;
}

int32_t USwitch::getFrameHeight() const
{
    if (!bitmap_)
        return 0;
    return bitmap_->getHeight() / (getStateCount() * getFramesPerState());
}

int32_t USwitch::getStateShown() const
{
    const UValue* value = getValueObject();
    if (!value->isEnabled())
        return 0;
    switch (getModeNumber()) {
    case kToggle:
    case kOnOnly:
        return value->getValue() == value->getMax() ? 1 : 0;
    case kStates:
        return std::clamp(value->getValue(), 0, getStateCount() - 1);
    default:
        return 0;
    }
}

int32_t USwitch::getSubFrame() const
{
    if (isHilited())
        return 1;
    if ((mode_ & kHoverFrames) && isMarked())
        return 2;
    const UValue* value = getValueObject();
    switch (getModeNumber()) {
    case kMomentary:
    case kMomentaryQuiet:
        return value->getValue() == value->getMax() ? 1 : 0;
    case kMenu:
        return value->getValue() > value->getMin() ? 1 : 0;
    default:
        return 0;
    }
}

void USwitch::drawStripFrame(UDrawPort& port)
{
    if (bitmap_) {
        const int32_t w = getWidth(), h = getHeight();
        const int32_t y = getFrameIndex() * getFrameHeight();
        port.drawBitmap(bitmap_.get(), URect(0, y, w, y + h), URect(0, 0, w, h), kSwitchOpaqueMode);
    }
    if (hasFocus())
        drawFocusMark(port);
}

bool USwitch::draw(const URect&)
{
    UDrawPort port(this);
    drawStripFrame(port);
    return true;
}

bool USwitch::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred() || (bitmap_ && bitmap_->hasTransparentColor())) {
        invalidate(rect); // the background under the switch is painted first
        return true;
    }
    draw(rect);
    presentNow(*this);
    return true;
}

// ---- icon switch

UIconSwitch::UIconSwitch(const URect& rect, UBitmap* bitmap, UBitmap* icon, int16_t mode)
    : UIconSwitch(rect, bitmap, icon, mode, nullptr)
{
}

UIconSwitch::UIconSwitch(const URect& rect, UBitmap* bitmap, UBitmap* icon, int16_t mode, UValue* value)
    : USwitch(rect, value, bitmap, mode), icon_(FRef<UBitmap>::retain(icon))
{
}

UIconSwitch::UIconSwitch(const UIconSwitch& other) : USwitch(other), icon_(other.icon_) {}

UIconSwitch::~UIconSwitch() = default;

void UIconSwitch::setSecondIcon(UBitmap* icon) { icon_ = FRef<UBitmap>::retain(icon); }

bool UIconSwitch::draw(const URect&)
{
    UDrawPort port(this);
    drawStripFrame(port);
    if (icon_ && getValueObject()->isEnabled()) {
        const UPoint at((getWidth() - icon_->getWidth()) / 2, (getHeight() - icon_->getHeight()) / 2);
        port.drawBitmapAt(icon_.get(), at, UBitmap::kTransparentMode);
    }
    return true;
}

// ---- blink switch

UBlinkSwitch::UBlinkSwitch(const URect& rect, UBitmap* bitmap, UValue* value, UValue* blinkValue)
    : USwitch(rect, value, bitmap, static_cast<int16_t>(kActOnPress | kToggle)), blinkValue_(blinkValue)
{
    if (blinkValue_) {
        blinkValue_->addDependent(this);
        update(blinkValue_, 1);
    }
}

UBlinkSwitch::UBlinkSwitch(const UBlinkSwitch& other) : USwitch(other), blinkValue_(other.blinkValue_)
{
    setFlag(kBlinking, false);
    if (blinkValue_)
        blinkValue_->addDependent(this);
}

UBlinkSwitch::~UBlinkSwitch()
{
    if (isBlinking())
        if (UController* controller = UController::get())
            controller->removeIdleListener(this);
    if (blinkValue_)
        blinkValue_->removeDependent(this);
}

void UBlinkSwitch::stopBlinking()
{
    setFlag(kBlinking, false);
    if (UController* controller = UController::get())
        controller->removeIdleListener(this);
}

void UBlinkSwitch::update(CmObject* sender, int32_t code)
{
    if (sender && sender == blinkValue_ && code == 2) {
        if (isBlinking())
            stopBlinking();
        blinkValue_->removeDependent(this);
        blinkValue_ = nullptr;
        return;
    }
    if (blinkValue_ && code == 1) {
        const UValue* value = getValueObject();
        const bool valueOn = value->getValue() != value->getMin();
        const bool blinkOff = blinkValue_->getValue() == blinkValue_->getMin();
        if (!isBlinking() && valueOn && blinkOff) {
            if (UController* controller = UController::get()) {
                controller->addIdleListener(this);
                setFlag(kBlinking, true);
            }
        } else if (isBlinking() && (!valueOn || !blinkOff)) {
            stopBlinking();
            setHilite(false);
            redraw(boundsOf(*this));
        }
    }
    USwitch::update(sender, code);
}

int32_t UBlinkSwitch::handleMessage(FMessage& message)
{
    if (message.isId(UController::kIdleMessage)) {
        const uint32_t before = getFlags();
        const int32_t phase = static_cast<int32_t>(static_cast<uint32_t>(UController::getTicks()) % kBlinkPeriod);
        setHilite(phase > kBlinkPeriod / 2);
        if (getFlags() != before)
            redraw(boundsOf(*this));
        return 1;
    }
    return USwitch::handleMessage(message);
}

// ---- custom switch

UCustomSwitch::UCustomSwitch(const URect& rect, DrawFunction draw, int16_t mode, UBitmap* bitmap)
    : UCustomSwitch(rect, nullptr, draw, mode, bitmap)
{
}

UCustomSwitch::UCustomSwitch(const URect& rect, UValue* value, DrawFunction draw, int16_t mode, UBitmap* bitmap)
    : USwitch(rect, value, bitmap, mode), draw_(draw)
{
}

bool UCustomSwitch::draw(const URect&)
{
    if (bitmap_) {
        UDrawPort port(this);
        drawStripFrame(port);
    }
    if (draw_) {
        UDrawPort port(this);
        const URect bounds = boundsOf(*this);
        draw_(&port, &bounds, getSubFrame() == 1, getValueObject());
    }
    return true;
}

// ---- transparent button

UTransparentButton::UTransparentButton(const URect& rect, UBitmap* bitmap, int16_t mode) : USwitchBase(rect, bitmap, mode) {}

UTransparentButton::UTransparentButton(const URect& rect, const char* name, int16_t mode)
    : USwitchBase(rect, nullptr, nullptr, mode)
{
    setName(name);
}

UTransparentButton::UTransparentButton(const URect& rect, UValue* value, UBitmap* bitmap, int16_t mode)
    : USwitchBase(rect, value, bitmap, mode)
{
}

bool UTransparentButton::draw(const URect&)
{
    UDrawPort port(this);
    UScheme* scheme = getScheme();
    const URect bounds = boundsOf(*this);
    URect r(bounds);
    r.right -= 1;
    r.bottom -= 1;
    const bool hover = (mode_ & kHoverFrames) != 0;
    auto line = [&port](const UPoint& a, const UPoint& b, const UPoint& c) {
        port.moveTo(a);
        port.lineTo(b);
        port.lineTo(c);
    };
    if (getValueObject()->getValue() != 0 || isHilited()) {
        if (hover)
            port.setBrush(3);
        else
            port.setBrush(scheme->getBrush(0));
        port.fillRect(bounds);
        port.setPen(scheme->getPen(3));
        line(UPoint(r.left, r.bottom - 1), UPoint(r.left, r.top), UPoint(r.right, r.top));
        port.setPen(scheme->getPen(4));
        line(UPoint(r.left, r.bottom), UPoint(r.right, r.bottom), UPoint(r.right, r.top));
    } else if (!hover || isMarked()) {
        port.setPen(scheme->getPen(4));
        line(UPoint(r.left, r.bottom - 1), UPoint(r.left, r.top), UPoint(r.right - 1, r.top));
        port.setPen(scheme->getPen(3));
        line(UPoint(r.left, r.bottom), UPoint(r.right, r.bottom), UPoint(r.right, r.top));
    }
    if (bitmap_) {
        const UPoint at((getWidth() - bitmap_->getWidth()) / 2, (getHeight() - bitmap_->getHeight()) / 2);
        port.drawBitmapAt(bitmap_.get(), at, UBitmap::kTransparentMode);
    } else {
        UFont font = scheme->getFont(2);
        if (!getValueObject()->isEnabled())
            font.setColor(scheme->getColor(17));
        port.setFont(font);
        port.drawText(getName() ? getName() : "", bounds, 0, 0);
    }
    if (hasFocus())
        drawFocusMark(port);
    return true;
}

bool UTransparentButton::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    invalidate(rect);
    return true;
}
