// The value box: layout, drawing of arrows and value bar, and the mouse, wheel and key gestures.
#include "frame/gui/controls/uvaluebox.h"

#include <algorithm>
#include <cmath>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/upopupslider.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UValueBox, 0)

namespace {
constexpr int32_t kBarHeight = 5;
constexpr int32_t kValueBoxFrameInset = 5; // scheme metric
constexpr int32_t kWideRange = 150;
constexpr int32_t kLeftButton = 1, kMiddleButton = 2, kRightButton = 4;
constexpr int32_t kValueBoxShiftKey = 1, kAltKey = 2, kCtrlKey = 4;
constexpr int32_t kValueBoxReversedStyle = 4;
int32_t gMouseMode = UValueBox::kTextOnClick;

UValue* ownRangeValue(UValue* given) { return given ? given : new UIntValue(0, 100); }
} // namespace

int32_t UValueBox::getMouseMode() { return gMouseMode; }
void UValueBox::setMouseMode(int32_t mode) { gMouseMode = mode; }

UValueBox::UValueBox() { cell_.init(this, getValueObject()); }

UValueBox::UValueBox(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin)
    : UTextDisplay(rect, style, ownRangeValue(value), name, margin)
{
    if (!value)
        getValueObject()->release();
    UValueBox::initialize();
}

UValueBox::UValueBox(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max, const char* name,
                     int32_t margin)
    : UTextDisplay(rect, style, new UIntValue(min, max), name, margin)
{
    UValue* value = getValueObject();
    value->setValue(initial);
    value->release();
    FDependencies::cancelDeferred(value);
    UValueBox::initialize();
}

UValueBox::UValueBox(const UValueBox& other)
    : UTextDisplay(other), cell_(other.cell_), defaultValue_(other.defaultValue_)
{
    cell_.init(this, getValueObject());
}

UValueBox::~UValueBox()
{
    if (cell_.isOpen())
        cell_.deactivate();
}

bool UValueBox::initialize()
{
    if (getName() && *getName() && !(getStyle() & kStretch))
        autoSize(0, 0);
    updateClientRect();
    cell_.init(this, getValueObject());
    setWantsFocus(true);
    const int32_t min = getMin(), max = getMax();
    defaultValue_ = static_cast<int32_t>(min + (int64_t{max} - min) / 2); // full-range values too
    return true;
}

void UValueBox::updateClientRect()
{
    UTextDisplay::updateClientRect();
    URect client(getClientRect());
    if (hasArrows())
        client.right -= arrowWidth();
    if (getStyle() & kValueBar)
        client.bottom -= kBarHeight;
    setClientRect(client);
}

void UValueBox::autoSize(int32_t, int32_t)
{
    if (!getName() || !*getName())
        return;
    UScheme* scheme = getScheme();
    const bool led = getStyle() & kLed;
    int32_t width = getClientRect().getWidth() +
                    UOffscreen::getTextWidthForFont(scheme->getFont(led ? 2 : 1), getName()) + 4;
    width += led ? 6 : 2 * scheme->getMetric(kValueBoxFrameInset) + 10;
    const int32_t height = getSize().getHeight() + ((getStyle() & kValueBar) ? kBarHeight : 0);
    const URect& size = getSize();
    if (size.getWidth() == width && size.getHeight() == height)
        return;
    const URect rect(size.left, size.top, size.left + width, size.top + height);
    if (UView* parent = getParent())
        parent->setChildSize(this, rect, isVisible());
    else
        UView::setSize(rect, false);
}

// ---- Changing the value -------------------------------------------------------------------------

void UValueBox::beginEdit()
{
    UValue* value = getValueObject();
    if ((getStyle() & kEditBracket) || value->isFlag2000()) {
        value->beginEdit();
        value->setUserValue(value->getValue());
    }
}

void UValueBox::endEdit()
{
    UValue* value = getValueObject();
    if ((getStyle() & kEditBracket) || value->isFlag2000()) {
        value->endEdit();
        value->setUserValue(value->getValue());
    }
}

void UValueBox::step(int32_t n)
{
    UValue* value = getValueObject();
    beginEdit();
    if (!value->isFlag8000() && value->getMax() - value->getMin() >= kWideRange) {
        const double position = n * 0.01 + value->getNormalized();
        value->setNormalized(std::clamp(static_cast<float>(position), 0.0f, 1.0f));
        if (CmObject* target = value->getTarget())
            target->update(value, 1);
    } else if (n < 0) {
        for (int32_t i = 0; i < -n; ++i)
            value->decrement();
    } else {
        for (int32_t i = 0; i < n; ++i)
            value->increment();
    }
    endEdit();
}

bool UValueBox::resetOnCtrl()
{
    if (!(UController::get()->getModifiers() & kCtrlKey))
        return false;
    if (defaultValue_ != getValue()) {
        beginEdit();
        getValueObject()->setUserValue(defaultValue_);
        endEdit();
    }
    return true;
}

void UValueBox::showPopupSlider(bool horizontal)
{
    const URect& client = getClientRect();
    UPoint anchor = horizontal ? UPoint(-20, client.getHeight() + 5) : UPoint(client.getWidth() + 10, -20);
    localToScreen(anchor);
    if (UDesktop* desktop = UDesktop::get())
        if (UWindow* open = desktop->findWindow<UPopupSlider>(nullptr))
            open->close();
    auto* popup = new UPopupSlider(anchor, getValueObject(), getName() ? getName() : "",
                                   horizontal ? 8 : UPopupSlider::kVertical);
    popup->show();
    UController* controller = UController::get();
    controller->processPendingMessages();
    popup->track();
    popup->close(); // its end puts the pointer back
    if (auto* w = dynamic_cast<UWindow*>(getWindow()); w && w->checkFocusView() == this)
        w->setFocusView(nullptr);
    if (controller->getFocusView() == this)
        controller->suspendFocus();
}

// ---- Mouse -------------------------------------------------------------------------------------

bool UValueBox::onBar(const UPoint& where) const
{
    return (getStyle() & kValueBar) && where.y >= getHeight() - kBarHeight;
}

bool UValueBox::onMouseDown(const UPoint& where)
{
    UController* controller = UController::get();
    const int32_t button = controller->getClickButton();
    const int32_t modifiers = controller->getModifiers();
    const int32_t style = getStyle();
    if (!getValueObject()->isEnabled())
        return true;
    if ((style & kValueBar) && button == kLeftButton && onBar(where)) {
        if (resetOnCtrl())
            return false;
        showPopupSlider(true);
        return true;
    }
    if (((style & kClickSlider) && button == kLeftButton) ||
        (modifiers == kAltKey && !(style & (kValueBar | kNoAltSlider)))) {
        showPopupSlider(false);
        return true;
    }
    if ((style & kClickSlider) && button == kRightButton)
        return cell_.onMouseDown(where);
    if (button == kMiddleButton) {
        middleDrag(where);
        return true;
    }
    if (gMouseMode == kClickSteps || gMouseMode == kDragSteps) {
        if (controller->detectDoubleClick()) {
            if (controller->getFocusView() != this)
                controller->setFocusView(this);
            return true;
        }
        if (gMouseMode == kClickSteps)
            clickRepeat();
        else if (button == kLeftButton)
            leftDrag(where);
        return true;
    }
    if (button == kRightButton)
        return false;
    return cell_.onMouseDown(where);
}

void UValueBox::middleDrag(const UPoint& where)
{
    UController* controller = UController::get();
    UValue* value = getValueObject();
    bool up = true;
    beginEdit();
    UPoint now;
    getMousePosition(now);
    while (controller->getMouseButtons() != 0 && controller->processMessage()) {
        if (now.y < where.y)
            up = true;
        else if (now.y > where.y)
            up = false;
        const int32_t times = (controller->getModifiers() & kValueBoxShiftKey) ? 2 : 1;
        for (int32_t i = 0; i < times; ++i)
            up ? value->increment() : value->decrement();
        getMousePosition(now);
    }
    endEdit();
}

void UValueBox::clickRepeat()
{
    UController* controller = UController::get();
    const int32_t waits[] = {300, 100};
    for (int32_t count = 0;; ++count) {
        step(controller->getClickButton() == kRightButton ? 1 : -1);
        controller->flushPaintAndTimers();
        if (controller->getMouseButtons() == 0)
            return;
        UController::sleep(count < 2 ? waits[count] : 30);
        if (controller->getMouseButtons() == 0 || !controller->processMessage())
            return;
    }
}

void UValueBox::leftDrag(const UPoint& where)
{
    UController* controller = UController::get();
    int32_t previous = where.y, accumulated = 0;
    bool first = true;
    do {
        UPoint now;
        getMousePosition(now);
        if (now.y != previous) {
            accumulated += previous - now.y;
            const int32_t n = first ? (accumulated > 0) - (accumulated < 0) : accumulated / 3;
            if (n != 0)
                step(n);
            if (!first)
                accumulated %= 3;
            first = false;
        }
        previous = now.y;
        controller->flushPaintAndTimers();
    } while (controller->getMouseButtons() != 0 && controller->processMessage());
}

URect UValueBox::arrowColumn() const
{
    const URect& client = getClientRect();
    URect column(client.right, client.top, client.right + arrowWidth(),
                 client.bottom + ((getStyle() & kValueBar) ? kBarHeight : 0));
    if (getStyle() & kFramed) {
        const int32_t grow = const_cast<UValueBox*>(this)->getScheme()->getMetric(kValueBoxFrameInset) - 1;
        column.top -= grow;
        column.right += grow;
        column.bottom += grow;
    }
    return column;
}

int32_t UValueBox::arrowZone(const UPoint& frame) const
{
    const int32_t left = getClientRect().right;
    if (frame.x < left || frame.x >= left + 10 || frame.y < 0 || frame.y >= getSize().getHeight())
        return 0;
    return frame.y < getSize().getHeight() / 2 ? 1 : 2;
}

void UValueBox::arrowRepeat(int32_t pressedZone)
{
    UController* controller = UController::get();
    UValue* value = getValueObject();
    int32_t highlight = 0, delay = 200;
    int32_t next = UController::getTicks();
    int32_t zone = pressedZone;
    for (;;) {
        if (zone != highlight) {
            highlight = zone;
            if (!(getStyle() & kLed)) {
                UDrawPort port(this);
                port.enterFrame();
                drawArrows(port, highlight);
            }
        }
        if (zone != 0 && UController::getTicks() - next >= 0) {
            zone == 1 ? value->increment() : value->decrement();
            controller->flushPaintAndTimers();
            next = UController::getTicks() + delay;
            if (--delay < 298)
                delay = 50;
        }
        if (controller->getMouseButtons() == 0 || !controller->processMessage())
            break;
        UPoint now;
        getMousePosition(now);
        now.x += getClientRect().left;
        now.y += getClientRect().top;
        zone = arrowZone(now);
    }
    if (!(getStyle() & kLed)) {
        UDrawPort port(this);
        port.enterFrame();
        drawArrows(port, 0);
    }
}

bool UValueBox::onFrameMouseDown(const UPoint& where)
{
    if (resetOnCtrl())
        return false;
    if (hasArrows())
        if (const int32_t zone = arrowZone(where)) {
            arrowRepeat(zone);
            return true;
        }
    if (getStyle() & kValueBar) {
        const int32_t bottom = getClientRect().bottom;
        if (where.y >= bottom && where.y < bottom + kBarHeight && where.x >= 0 && where.x < getSize().getWidth()) {
            showPopupSlider(true);
            return true;
        }
    }
    return false;
}

// ---- Keys, wheel and focus ----------------------------------------------------------------------

bool UValueBox::onKeyDown(const UKeyCode& key)
{
    UValue* value = getValueObject();
    if (key.modifiers == UKeyCode::kCtrl) {
        if (key.character == '+' || key.character == '-') {
            beginEdit();
            key.character == '+' ? value->increment() : value->decrement();
            endEdit();
            return true;
        }
        return cell_.handleKey(key);
    }
    auto bracketed = [&](auto change) {
        beginEdit();
        change();
        endEdit();
        cell_.refresh();
        return true;
    };
    switch (key.code) {
    case UKeys::kEnd: return bracketed([&] { value->setUserValue(value->getMin()); });
    case UKeys::kHome: return bracketed([&] { value->setUserValue(value->getMax()); });
    case UKeys::kUp: return bracketed([&] { value->increment(); });
    case UKeys::kDown: return bracketed([&] { value->decrement(); });
    case UKeys::kPageUp:
        return bracketed([&] {
            for (int i = 0; i < 10; ++i)
                value->increment();
        });
    case UKeys::kPageDown:
        return bracketed([&] {
            for (int i = 0; i < 10; ++i)
                value->decrement();
        });
    default: return cell_.handleKey(key);
    }
}

bool UValueBox::onKeyUp(const UKeyCode& key) { return cell_.onKeyUp(key); }

bool UValueBox::wantsFocus() const
{
    if (gMouseMode != kTextOnClick || !UTextDisplay::wantsFocus())
        return false;
    if (getStyle() & kValueBar) {
        UController* controller = UController::get();
        UPoint mouse;
        getMousePosition(mouse);
        if (controller->getClickButton() == kLeftButton && mouse.y >= getHeight() - kBarHeight &&
            mouse.y <= getHeight())
            return false;
    }
    return true;
}

void UValueBox::onFocusGained() { cell_.activate(getDrawFont(), getBackgroundBrush(), getAlignment()); }

void UValueBox::onFocusLost() { cell_.deactivate(); }

int32_t UValueBox::handleMessage(FMessage& message)
{
    if (!message.isName("Wheel"))
        return UTextDisplay::handleMessage(message);
    UValue* value = getValueObject();
    if (value->isEnabled()) {
        int32_t n = message.getInt("Distance") > 0 ? 1 : -1;
        if (value->getStyle() == kValueBoxReversedStyle)
            n = -n;
        step(n);
        cell_.refresh();
    }
    return 1;
}

void UValueBox::setValueObject(UValue* value)
{
    cell_.setValue(value);
    UTextDisplay::setValueObject(value);
    cell_.setValue(getValueObject());
}

void UValueBox::update(CmObject* sender, int32_t code)
{
    if (sender == getValueObject() && code == 1 && isVisible() && (getStyle() & kValueBar)) {
        UDrawPort port(this);
        port.enterFrame();
        drawValueBar(port);
    }
    UTextDisplay::update(sender, code);
}

// ---- Drawing -----------------------------------------------------------------------------------

bool UValueBox::draw(const URect& update)
{
    if (cell_.draw(URect(0, 0, getWidth(), getHeight())))
        return true;
    return UTextDisplay::draw(update);
}

bool UValueBox::redraw(const URect& rect)
{
    if (cell_.refresh()) {
        invalidate(URect(0, 0, getWidth(), getHeight()));
        return true;
    }
    return UTextDisplay::redraw(rect);
}

URect UValueBox::frameArea() const
{
    URect r(getClientRect());
    if (hasArrows())
        r.right += arrowWidth();
    if (getStyle() & kValueBar)
        r.bottom += kBarHeight;
    return r;
}

bool UValueBox::drawFrame(const URect&)
{
    const int32_t style = getStyle();
    const bool named = getName() && *getName();
    if (!hasArrows() && !(style & (kFramed | kValueBar)) && !named)
        return true;
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    port.enterFrame();
    URect r = frameArea();
    const bool led = style & kLed;
    if (led && hasArrows())
        drawArrows(port, 0);
    if ((style & kFramed) && !led) {
        const int32_t inset = scheme->getMetric(kValueBoxFrameInset);
        r = URect(r.left - inset, r.top - inset, r.right + inset, r.bottom + inset);
        scheme->drawFrame(port, r, getValueObject()->isEnabled() ? 6 : 7, nullptr);
    } else if ((style & kFramed) && led) {
        port.setPen(UPen(UColor(7)));
        port.moveTo(UPoint(r.left, r.bottom));
        port.lineTo(UPoint(r.right, r.bottom));
        port.lineTo(UPoint(r.right, r.top - 1));
    }
    if (hasArrows() && !led)
        drawArrows(port, 0);
    if (style & kValueBar)
        drawValueBar(port);
    if (named) {
        // The label stands beside the whole box, arrows included.
        UFont font(scheme->getFont(led ? 2 : 1));
        UColor color;
        if (led) {
            if (!scheme->findColor("ledLabelColor", color))
                color = UColor(3);
        } else {
            color = scheme->getColor(getValueObject()->isEnabled() ? 16 : 17);
        }
        font.setColor(color);
        font.setMode(0);
        port.setFont(font);
        const int32_t width = port.getTextWidth(getName());
        if (style & kValueRight)
            port.drawText(getName(), URect(r.left - width - 3, r.top, r.left - 3, r.bottom), kRight, 0);
        else
            port.drawText(getName(), URect(r.right, r.top, r.right + width + 6, r.bottom), kLeft, 3);
    }
    return true;
}

void UValueBox::drawArrows(UDrawPort& port, int32_t highlight)
{
    UScheme* scheme = getScheme();
    const URect column = arrowColumn();
    const int32_t mid = (column.top + column.bottom) / 2;
    if (getStyle() & kLed) {
        port.setBrush(getBackgroundBrush());
        port.fillRect(column);
        port.setPen(UPen(getOwnFont().getColor()));
    } else {
        port.setBrush(scheme->getBrush(0));
        port.fillRect(column);
        scheme->drawFrame(port, URect(column.left, column.top, column.right, mid), highlight == 1 ? 9 : 8, nullptr);
        scheme->drawFrame(port, URect(column.left, mid, column.right, column.bottom), highlight == 2 ? 9 : 8, nullptr);
        port.setPen(scheme->getPen(0));
    }
    const int32_t x = column.left + (column.right - column.left) / 2;
    auto segment = [&](int32_t x0, int32_t y, int32_t x1) {
        port.moveTo(UPoint(x0, y));
        port.lineTo(UPoint(x1 + 1, y)); // the end point is drawn too
    };
    const int32_t y0 = column.top - 1 + (mid - column.top) / 2;
    segment(x, y0 - 1, x);
    segment(x - 1, y0, x + 1);
    segment(x - 2, y0 + 1, x + 2);
    const int32_t y1 = mid + (column.bottom - mid) / 2;
    segment(x - 2, y1 - 1, x + 2);
    segment(x - 1, y1, x + 1);
    segment(x, y1 + 1, x);
}

void UValueBox::drawValueBar(UDrawPort& port)
{
    UScheme* scheme = getScheme();
    const URect& client = getClientRect();
    URect bar(client);
    if (getStyle() & kFramed) {
        const int32_t grow = scheme->getMetric(kValueBoxFrameInset) - 1;
        bar = URect(bar.left - grow, bar.top - grow, bar.right + grow, bar.bottom + grow);
    }
    bar.top = client.bottom;
    bar.bottom += kBarHeight;
    port.setPen(UPen(scheme->getColor(9)));
    port.frameRect(bar);
    const URect inner(bar.left + 1, bar.top, bar.right - 1, bar.bottom - 1);
    port.setBrush(UBrush(UColor(0x005166u)));
    port.fillRect(inner);
    UValue* value = getValueObject();
    const int32_t w = inner.getWidth() - 3;
    const int32_t min = value->getMin(), max = value->getMax();
    const double fraction = max == min ? 0.0 : static_cast<double>(value->getValue() - min) / (max - min);
    const int32_t p = static_cast<int32_t>(fraction * w) + 1 + inner.left;
    UColor fill;
    if (!scheme->findColor("valuebar", fill))
        fill = scheme->getColor(15);
    port.setBrush(UBrush(fill));
    if (getStyle() & kBarFromMiddle) {
        const int32_t c = inner.left + w / 2;
        if (p > c)
            port.fillRect(URect(c, inner.top, p, inner.bottom));
        else
            port.fillRect(URect(p + 3, inner.top, c, inner.bottom));
    } else {
        port.fillRect(URect(inner.left, inner.top, p, inner.bottom));
    }
    port.setBrush(UBrush(UColor(0x00FFFFu)));
    port.fillRect(URect(p, inner.top, p + 3, inner.bottom));
}

bool UValueBox::showFocus(bool show)
{
    const int32_t style = getStyle();
    if (!(style & kFramed) || (style & kLed) || !getName() || !*getName())
        return true;
    UScheme* scheme = getScheme();
    const int32_t inset = scheme->getMetric(kValueBoxFrameInset);
    URect r = frameArea();
    r = URect(r.left - inset, r.top - inset, r.right + inset, r.bottom + inset);
    const int32_t width = UOffscreen::getTextWidthForFont(scheme->getFont(1), getName());
    URect mark(-1, 0, width + 1, getSize().getHeight() - 1);
    const int32_t dx = (style & kValueRight) ? r.left - (width + 2) - 3 : r.right + 3;
    mark.offset(dx, 0);
    UDrawPort port(this);
    scheme->drawNameFocus(port, mark, show);
    return true;
}
