// The option menu: its value over a menu or a value's texts, the popup on click, keys and wheel, the
// frame with the arrow area and the focus mark, and the arrow glyph.
#include "frame/gui/skinned/uoptionmenu.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/umenuvalue.h"
#include "frame/gui/skinned/uvaluechange.h"

OX_REGISTER_CLASS(UOptionMenu, 0)

namespace {
// Registered with the other texts of the option menu, though no operation shows it yet.
[[maybe_unused]] UTranslatableString gMoreText("More...");
constexpr uint8_t kOptionMenuSpaceKey = 7, kEndKey = 9, kHomeKey = 10, kUpKey = 12, kDownKey = 14, kPageUpKey = 15,
                  kPageDownKey = 16, kPlusKey = 35, kMinusKey = 37;
constexpr int32_t kFrameInsetMetric = 5;

bool optionMenuHasText(const char* text) { return text && *text; }
} // namespace

UOptionMenu::UOptionMenu() { setAlignment(kLeft); }

UOptionMenu::UOptionMenu(const URect& rect, int32_t style, UMenu* menu, const char* name, int32_t margin, bool byTag)
    : UTextDisplay(rect, style, nullptr, name, margin), menu_(FRef<UMenu>::retain(menu)), byTag_(byTag)
{
    // The control keeps the only reference of its menu value.
    auto* value = new UMenuValue(menu, byTag);
    setValueObject(value);
    value->release();
    if (menu_ && (style & kColumns))
        menu_->setFlags(UMenu::kAlwaysBreak, true);
    setAlignment(kLeft);
    applyNameRule(name);
    updateClientRect();
}

UOptionMenu::UOptionMenu(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin)
    : UTextDisplay(rect, style, value, name, margin)
{
    if (auto* menuValue = fCast<UMenuValue>(value)) {
        menu_ = FRef<UMenu>::retain(menuValue->getMenu());
        byTag_ = menuValue->isByTag();
    }
    setAlignment(kLeft);
    applyNameRule(name);
    updateClientRect();
}

UOptionMenu::UOptionMenu(const UOptionMenu& other) : UTextDisplay(other), menu_(other.menu_), byTag_(other.byTag_)
{
}

UOptionMenu::~UOptionMenu() = default;

void UOptionMenu::applyNameRule(const char* name)
{
    if (!optionMenuHasText(name) || (getStyle() & kNoFocus))
        return;
    setWantsFocus(true);
    if (!(getStyle() & kNoAutoWidth))
        autoSize(0, 0);
}

void UOptionMenu::setMenu(UMenu* menu)
{
    auto* value = new UMenuValue(menu, false);
    const UValue* old = getValueObject();
    value->setTarget(old->getTarget(), old->getTag());
    menu_ = FRef<UMenu>::retain(menu);
    setValueObject(value);
    value->release();
}

void UOptionMenu::getText(CmCString& out)
{
    if (getStyle() & kTitleMode) {
        out.assign(menu_ ? menu_->getTitle().getText() : getName());
        return;
    }
    UTextDisplay::getText(out);
}

void UOptionMenu::updateClientRect()
{
    UTextDisplay::updateClientRect();
    URect client(getClientRect());
    client.right -= getArrowWidth();
    setClientRect(client);
}

void UOptionMenu::autoSize(int32_t, int32_t)
{
    if (!optionMenuHasText(getName()) || (getStyle() & kTitleMode))
        return;
    updateClientRect();
    UScheme* scheme = getScheme();
    const bool flat = (getStyle() & kFlat) != 0;
    int32_t width = getClientRect().getWidth() + UOffscreen::getTextWidthForFont(scheme->getFont(flat ? 2 : 1), getName()) + 4 +
                    getArrowWidth();
    if (getStyle() & kFramed)
        width += flat ? 1 : 2 * scheme->getMetric(kFrameInsetMetric);
    if (width == getSize().getWidth())
        return;
    URect frame(getSize());
    frame.right = frame.left + width;
    if (UView* parent = getParent())
        parent->setChildSize(this, frame, isVisible());
    else
        setSize(frame, false);
}

void UOptionMenu::update(CmObject* sender, int32_t code)
{
    UTextDisplay::update(sender, code);
    if (sender == getValueObject() && code == 1)
        showValueChange(*this);
}

bool UOptionMenu::draw(const URect& update)
{
    if (getStyle() & kNoClient)
        return true;
    return UTextDisplay::draw(update);
}

bool UOptionMenu::redraw(const URect& rect)
{
    if ((getStyle() & kNoClient) || getFirstView())
        return true;
    return UTextDisplay::redraw(rect);
}

// ---- clicks

void UOptionMenu::drawPressedState()
{
    if (getStyle() & (kNoArrow | kNoClient))
        return;
    if (!isAttached() || isDrawingDeferred())
        return;
    {
        UDrawPort port(this);
        port.enterFrame();
        drawArrowArea(port);
    }
    UView::draw(URect(0, 0, getSize().getWidth(), getSize().getHeight()));
    draw(URect(0, 0, getWidth(), getHeight()));
}

void UOptionMenu::popupMenu(const UPoint& at)
{
    auto* value = fCast<UMenuValue>(getValueObject());
    if (value)
        value->menuChanged();
    if (getStyle() & kUpdateStates)
        menu_->update();
    UMenuItem* ticked = nullptr;
    if (!(getStyle() & kTitleMode)) {
        if (value)
            value->updateRange();
        const int32_t current = getValueObject()->getValue();
        ticked = byTag_ ? menu_->findItemByTag(current) : menu_->getItem(current);
        if (ticked)
            ticked->setChecked(true);
    }
    int32_t tag = 0;
    const int32_t index = UNestedLoop::get().popupMenu(menu_.get(), at, &tag);
    if (ticked)
        ticked->setChecked(false);
    if (index >= 0)
        getValueObject()->setUserValue(byTag_ ? tag : index);
}

void UOptionMenu::popupValueTexts(const UPoint& at)
{
    UValue* value = getValueObject();
    const bool titleMode = (getStyle() & kTitleMode) != 0;
    UMenu* menu = new UMenu("", UMenu::kPlain | ((getStyle() & kColumns) ? UMenu::kAlwaysBreak : 0));
    const bool wasNotifying = (value->getFlags() & UValue::kSilent) == 0;
    value->setNotifying(false);
    const int32_t remembered = value->getValue();
    // Some values answer another minimum while they are silent; the entries count from this one.
    const int32_t first = value->getMin();
    for (int32_t i = first; i <= value->getMax(); ++i) {
        value->setValue(i);
        CmCString text;
        value->getText(text);
        UMenuItem* item = menu->addItem(text.getText() ? text.getText() : "");
        if (item && !titleMode && value->getValue() == remembered)
            item->setChecked(true);
    }
    value->setValue(remembered);
    if (wasNotifying)
        value->setNotifying(true);
    const int32_t chosen = UNestedLoop::get().popupMenu(menu, at, nullptr);
    if (chosen >= 0) {
        const int32_t next = first + chosen;
        if (getStyle() & kResendCurrent) {
            value->beginEdit();
            value->setUserValue(remembered);
            value->endEdit();
            if (next != remembered)
                value->setUserValue(next);
        } else {
            value->setUserValue(next);
        }
    }
    menu->release();
}

bool UOptionMenu::onMouseDown(const UPoint&)
{
    UValue* value = getValueObject();
    if (!value || !value->isEnabled())
        return true;
    retain();
    UView* window = getWindow();
    if (window)
        window->retain();
    value->retain();
    UPoint at(0, 0);
    localToScreen(at);
    if (getStyle() & kOpenBelow)
        at.y += getHeight();
    state_ |= kPressed;
    drawPressedState();
    if (menu_)
        popupMenu(at);
    else
        popupValueTexts(at);
    state_ &= ~kPressed;
    drawPressedState();
    value->release();
    if (window)
        window->release();
    release();
    return true;
}

bool UOptionMenu::onFrameMouseDown(const UPoint& where)
{
    const UValue* value = getValueObject();
    if (value && value->isEnabled()) {
        if ((state_ & kFocusOnClick))
            if (UController* controller = UController::get())
                controller->setFocusView(this);
        onMouseDown(where);
    }
    return true;
}

// ---- keys and wheel

bool UOptionMenu::onKeyDown(const UKeyCode& key)
{
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return true;
    const int32_t v = value->getValue();
    int32_t next;
    switch (key.code) {
    case kEndKey:
        next = value->getMax();
        break;
    case kHomeKey:
        next = value->getMin();
        break;
    case kUpKey:
    case kPageUpKey:
    case kMinusKey:
        next = std::max(v - 1, value->getMin());
        break;
    case kDownKey:
    case kPageDownKey:
    case kPlusKey:
        next = std::min(v + 1, value->getMax());
        break;
    case kOptionMenuSpaceKey:
        if (!(state_ & kFocusOnClick))
            return false;
        onMouseDown(UPoint(0, 0));
        return true;
    default:
        return false;
    }
    value->setUserValue(next);
    return true;
}

int32_t UOptionMenu::handleMessage(FMessage& message)
{
    if (!message.isName("Wheel"))
        return UTextDisplay::handleMessage(message);
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return 1;
    const int32_t distance = message.getInt("Distance");
    const int32_t d = value->getStyle() == 4 ? distance : -distance;
    // One step per message, whatever the distance.
    if (d < 0)
        value->decrement();
    else
        value->increment();
    return 1;
}

// ---- frame, arrow and focus

bool UOptionMenu::drawFrame(const URect& update)
{
    const int32_t style = getStyle();
    if ((style & kNoArrow) && !(style & kFramed) && !optionMenuHasText(getName()))
        return true;
    UScheme* scheme = getScheme();
    {
        UDrawPort port(this);
        port.enterFrame();
        URect area(getClientRect());
        if (!(style & kNoArrow))
            area.right += getArrowWidth();
        if (style & kFramed) {
            if (style & kFlat) {
                port.setPen(UPen(8));
                port.moveTo(UPoint(area.left, area.bottom));
                port.lineTo(UPoint(area.right, area.bottom));
                port.lineTo(UPoint(area.right, area.top - 1));
            } else {
                area.inset(-scheme->getMetric(kFrameInsetMetric));
                scheme->drawFrame(port, area, getValueObject()->isEnabled() ? 6 : 7, nullptr);
            }
        }
        if (!(style & kNoArrow) || ((style & kNoClient) && (style & kFramed)))
            drawArrowArea(port);
    }
    // The label as the text display draws it, without its frame (drawn above round the arrow too);
    // a label at the right starts after the arrow and the frame, where autoSize made room for it.
    const URect client(getClientRect());
    if (!(style & kLabelLeft)) {
        URect field(client);
        if (!(style & kNoArrow))
            field.right += getArrowWidth();
        if (style & kFramed)
            field.right += (style & kFlat) ? 1 : scheme->getMetric(kFrameInsetMetric);
        setClientRect(field);
    }
    style_ &= ~kFramed;
    UTextDisplay::drawFrame(update);
    style_ = style;
    setClientRect(client);
    return true;
}

void UOptionMenu::drawArrowArea(UDrawPort& port)
{
    const int32_t style = getStyle();
    const bool flat = (style & kFlat) != 0;
    UScheme* scheme = getScheme();
    const URect client(getClientRect());
    URect r(client.right, client.top, client.right + getArrowWidth(), client.bottom);
    if ((style & kFramed) && !flat) {
        const int32_t grow = scheme->getMetric(kFrameInsetMetric) - 1;
        r = URect(r.left - grow, r.top - grow, r.right + grow, r.bottom + grow);
        if (scheme == UScheme::getDefaultScheme())
            r.inset(1);
        else
            r.top += 1;
        r.left = client.right;
    }
    if (!flat) {
        scheme->drawFrame(port, r, (state_ & kPressed) ? 9 : 8, nullptr);
        if (!(state_ & kPressed))
            r.right -= 1;
        port.setPen(0);
    } else {
        port.setBrush(getBackgroundBrush());
        port.fillRect(r);
        port.setPen(UPen(getDrawFont().getColor()));
    }
    drawArrowGlyph(port, r, 3);
}

bool UOptionMenu::showFocus(bool show)
{
    const int32_t style = getStyle();
    if (!(style & kFramed) || (style & kFlat) || !optionMenuHasText(getName()))
        return true;
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    port.enterFrame();
    port.setFont(scheme->getFont(1));
    const int32_t w = port.getTextWidth(getName());
    URect field(getClientRect());
    field.inset(-scheme->getMetric(kFrameInsetMetric));
    field.right += 12;
    URect mark(-1, 0, w + 1, getSize().getHeight() - 1);
    mark.offset((style & kLabelLeft) ? field.left - w - 2 : field.right + 3, 0);
    port.setPen(scheme->getPen(13));
    port.frameRect(mark);
    if (show) {
        // The dotted focus mark: every other pixel of the outline in standard colour 0.
        port.setPen(0);
        for (int32_t x = mark.left; x < mark.right; x += 2) {
            port.moveTo(UPoint(x, mark.top));
            port.lineTo(UPoint(x + 1, mark.top));
            port.moveTo(UPoint(x, mark.bottom - 1));
            port.lineTo(UPoint(x + 1, mark.bottom - 1));
        }
        for (int32_t y = mark.top; y < mark.bottom; y += 2) {
            port.moveTo(UPoint(mark.left, y));
            port.lineTo(UPoint(mark.left, y + 1));
            port.moveTo(UPoint(mark.right - 1, y));
            port.lineTo(UPoint(mark.right - 1, y + 1));
        }
    }
    return true;
}

void drawArrowGlyph(UDrawPort& port, const URect& rect, int32_t direction)
{
    // Three segments per direction, each ending before its end point: 5, 3 and 1 pixels long.
    static const int32_t kSegments[4][6][2] = {
        {{-1, 0}, {-1, -1}, {0, -2}, {0, 1}, {1, -3}, {1, 2}},
        {{-1, -3}, {-1, 2}, {0, -2}, {0, 1}, {1, -1}, {1, 0}},
        {{-3, 1}, {2, 1}, {-2, 0}, {1, 0}, {-1, -1}, {0, -1}},
        {{-2, -1}, {3, -1}, {-1, 0}, {2, 0}, {0, 1}, {1, 1}},
    };
    if (direction < 0 || direction > 3)
        return;
    const int32_t cx = rect.left + (rect.right - rect.left) / 2 - 1, cy = rect.top + (rect.bottom - rect.top) / 2;
    // Each segment covers the pixels from its first point up to, not including, its second; they are
    // filled in the pen's colour so that no device draws the end point as well.
    const UBrush saved(port.getBrush());
    port.setBrush(UBrush(port.getPen().color));
    for (int32_t s = 0; s < 3; ++s) {
        const int32_t* from = kSegments[direction][2 * s];
        const int32_t* to = kSegments[direction][2 * s + 1];
        const int32_t x0 = cx + from[0], y0 = cy + from[1], x1 = cx + to[0], y1 = cy + to[1];
        if (y0 == y1)
            port.fillRect(URect(std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1));
        else
            port.fillRect(URect(x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1)));
    }
    port.setBrush(saved);
}
