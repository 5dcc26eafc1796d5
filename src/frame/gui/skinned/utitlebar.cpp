// The title bar: caption drawing, button layout and the window commands of its buttons.
#include "frame/gui/skinned/utitlebar.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UFrameControl, 0)
OX_REGISTER_CLASS(UTitleBar, 0)

namespace {

UColor rgb(int r, int g, int b) { return UColor(r * 257, g * 257, b * 257); }

UWindow* titleBarWindowOf(UView* view)
{
    UView* w = view->getWindow();
    return fCast<UWindow>(w);
}

} // namespace

// Caption button ---------------------------------------------------------------------------------

UFrameControl::UFrameControl(const URect& rect, int32_t type) : UControl(rect, nullptr, 0, 0, 1), type_(type)
{
    getValueObject()->setTag(type);
}

void UFrameControl::setType(int32_t type)
{
    type_ = type;
    getValueObject()->setTag(type);
    if (isVisible())
        invalidate();
}

bool UFrameControl::draw(const URect&)
{
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    const URect r(0, 0, getWidth(), getHeight());
    port.setBrush(scheme->getBrush(0));
    port.fillRect(r);
    scheme->drawFrame3D(port, r, !isHilited());
    const UColor glyph = scheme->getColor(getValueObject()->isEnabled() ? 16 : 17);
    port.setPen(UPen(glyph));
    const int32_t off = isHilited() ? 1 : 0;
    const URect g(r.left + 4 + off, r.top + 3 + off, r.right - 4 + off, r.bottom - 3 + off);
    switch (type_) {
    case kHelp:
        port.setFont(scheme->getFont(0));
        port.drawText("?", r, 0, 0);
        break;
    case kMaximize:
        port.frameRect(g);
        port.moveTo(UPoint(g.left, g.top + 1));
        port.lineTo(UPoint(g.right, g.top + 1));
        break;
    case kRestore: {
        const int32_t d = 2;
        port.frameRect(URect(g.left + d, g.top, g.right, g.bottom - d));
        port.setBrush(scheme->getBrush(0));
        const URect front(g.left, g.top + d, g.right - d, g.bottom);
        port.fillRect(front);
        port.frameRect(front);
        break;
    }
    case kMinimize:
        port.moveTo(UPoint(g.left, g.bottom - 2));
        port.lineTo(UPoint(g.right - 1, g.bottom - 2));
        port.moveTo(UPoint(g.left, g.bottom - 1));
        port.lineTo(UPoint(g.right - 1, g.bottom - 1));
        break;
    default: // close, and any unknown type
        port.moveTo(UPoint(g.left, g.top));
        port.lineTo(UPoint(g.right, g.bottom));
        port.moveTo(UPoint(g.right - 1, g.top));
        port.lineTo(UPoint(g.left - 1, g.bottom));
        break;
    }
    return true;
}

bool UFrameControl::onMouseDown(const UPoint&)
{
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return true;
    setHilite(true);
    invalidate();
    // Momentary: the click counts on a release inside.
    while ((getMouseButtons() & 7) != 0 && UController::get())
        UController::get()->flushPaintAndTimers();
    setHilite(false);
    invalidate();
    UPoint mouse;
    if (isInsideClient(getMousePosition(mouse))) {
        value->setUserValue(value->getMax());
        value->setUserValue(value->getMin());
    }
    return true;
}

// Title bar --------------------------------------------------------------------------------------

UTitleBar::UTitleBar(const URect& rect, int32_t style, int32_t buttons) : UView(rect, nullptr), style_(style)
{
    const URect buttonRect = (style_ & kSmall) ? URect(0, 0, 11, 10) : URect(0, 0, 16, 14);
    for (int32_t bit : {0x1, 0x2, 0x4, 0x8, 0x10})
        if (buttons & bit) {
            auto* button = new UFrameControl(buttonRect, bit);
            button->setTarget(this, bit);
            addView(button);
        }
    arrangeButtons(1, 0, (style_ & kSmall) ? 2 : 3);
}

void UTitleBar::arrangeButtons(int32_t alignment, int32_t gap, int32_t margin)
{
    int32_t x = alignment == 0 ? margin : getWidth() - margin;
    for (UView* v = getFirstView(); v; v = getNextView(v)) {
        const int32_t w = v->getSize().getWidth(), h = v->getSize().getHeight();
        const int32_t top = getHeight() / 2 - h / 2;
        if (alignment == 0) {
            v->setSize(URect(x, top, x + w, top + h), true);
            x += w + gap;
        } else {
            v->setSize(URect(x - w, top, x, top + h), true);
            x -= w + gap;
        }
    }
}

UFrameControl* UTitleBar::findButton(int32_t bit) const
{
    for (UView* v = getFirstView(); v; v = getNextView(v))
        if (v->isKindOf<UFrameControl>() && static_cast<UFrameControl*>(v)->getTag() == bit)
            return static_cast<UFrameControl*>(v);
    return nullptr;
}

URect UTitleBar::getIconRect() const { return (style_ & kIcon) ? URect(0, 0, 16, getHeight()) : URect(); }

void UTitleBar::update(CmObject* sender, int32_t)
{
    if (!sender || !sender->isKindOf<UValue>())
        return;
    auto* message = new FMessage(FMessageId::kTitleBarControl);
    message->setInt("Control", static_cast<UValue*>(sender)->getTag());
    FMessenger::postMessage(this, message);
}

int32_t UTitleBar::handleMessage(FMessage& message)
{
    UWindow* window = titleBarWindowOf(this);
    if (!window)
        return 1;
    if (!message.isId(FMessageId::kTitleBarControl))
        return 0;
    const int32_t c = message.getInt("Control");
    USkinDelegate* controller = window->getController();
    if (!controller || controller->handleMessage(message) != 1) {
        switch (c) {
        case UFrameControl::kClose: window->onCloseRequest(); break;
        case UFrameControl::kMaximize: window->maximize(true); break;
        case UFrameControl::kRestore:
            if (window->isMaximized())
                window->maximize(false);
            else if (window->isMinimized())
                window->minimize(false);
            break;
        case UFrameControl::kMinimize: window->minimize(true); break;
        default: break;
        }
    }
    // One button toggles between maximize and restore.
    if (c == UFrameControl::kMaximize) {
        if (UFrameControl* button = findButton(UFrameControl::kMaximize))
            button->setType(UFrameControl::kRestore);
    } else if (c == UFrameControl::kRestore) {
        if (UFrameControl* button = findButton(UFrameControl::kRestore))
            button->setType(UFrameControl::kMaximize);
    }
    return 1;
}

bool UTitleBar::draw(const URect& update)
{
    {
        UScheme* scheme = getScheme();
        UDrawPort port(this);
        const bool active = (style_ & kActive) != 0;
        // The caption's gradient, from the scheme's caption colour to a lighter one.
        const URect r(0, 0, getWidth(), getHeight());
        const UColor from = active ? rgb(10, 36, 106) : rgb(128, 128, 128);
        const UColor to = active ? rgb(166, 202, 240) : rgb(192, 192, 192);
        const int32_t w = std::max(1, r.getWidth());
        for (int32_t x = 0; x < r.getWidth(); x += 4) {
            auto mix = [&](int a, int b) { return (a * (w - x) + b * x) / w; };
            port.setBrush(UBrush(rgb(mix(from.getRed8(), to.getRed8()), mix(from.getGreen8(), to.getGreen8()),
                                     mix(from.getBlue8(), to.getBlue8()))));
            port.fillRect(URect(x, 0, std::min(x + 4, r.right), r.bottom));
        }
        UFont font(scheme->getFont((style_ & kSmall) ? 1 : 0));
        font.setColor(active ? rgb(255, 255, 255) : rgb(212, 208, 200));
        font.setStyle(static_cast<int16_t>(font.style | 1));
        port.setFont(font);
        URect text(r);
        text.left += (style_ & kIcon) ? 20 : 3;
        UWindow* window = titleBarWindowOf(this);
        const char* title = window && window->getName() ? window->getName() : "";
        port.drawText(title, text, 0x1, 0);
        if (style_ & kIcon) {
            // The window's icon: a small framed square.
            const URect icon(2, (r.getHeight() - 12) / 2, 14, (r.getHeight() - 12) / 2 + 12);
            port.setBrush(scheme->getBrush(0));
            port.fillRect(icon);
            scheme->drawFrame3D(port, icon, true);
        }
    }
    return UView::draw(update);
}

bool UTitleBar::activate(bool active)
{
    style_ = active ? (style_ | kActive) : (style_ & ~kActive);
    invalidate();
    return UView::activate(active);
}

bool UTitleBar::onMouseDown(const UPoint& where)
{
    if (UView::onMouseDown(where))
        return true;
    // The content-view menu of the base view is not part of this program yet: an icon or right
    // press has nothing to open.
    return false;
}

void UTitleBar::autoSize(int32_t, int32_t)
{
    const int32_t minHeight = (style_ & kSmall) ? 15 : 20;
    UView* parent = getParent();
    const int32_t minWidth = parent ? parent->getWidth() - getSize().left : ((style_ & kSmall) ? 55 : 80);
    if (getSize().getWidth() >= minWidth && getSize().getHeight() >= minHeight)
        return;
    URect r = getSize();
    r.right = r.left + std::max(r.getWidth(), minWidth);
    r.bottom = r.top + std::max(r.getHeight(), minHeight);
    if (parent)
        parent->setChildSize(this, r, isVisible());
    else
        setSize(r, true);
    arrangeButtons(1, 0, (style_ & kSmall) ? 2 : 3);
}
