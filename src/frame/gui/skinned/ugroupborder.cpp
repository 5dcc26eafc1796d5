// The group border: its layout of margin, button strip and content, its button faces and the
// close button's hide request.
#include "frame/gui/skinned/ugroupborder.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UGroupBorder, 0)

namespace {

// The border's small momentary button: pressed while the mouse button is held, its own value 1
// while pressed and 0 after, both as user changes so the border hears the click.
class UGroupBorderButton : public UControl {
public:
    UGroupBorderButton(const URect& rect, bool close) : UControl(rect, nullptr, 0, 0, 1), close_(close) {}

    bool onMouseDown(const UPoint&) override
    {
        FRefGuard self(this);
        getValueObject()->setUserValue(1);
        redraw();
        UNestedLoop& loop = UNestedLoop::get();
        while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers()) {
        }
        getValueObject()->setUserValue(0);
        if (getParent())
            redraw();
        return true;
    }

    bool drawFrame(const URect&) override
    {
        UDrawPort port(this);
        port.enterFrame();
        const bool pressed = getValueObject()->getValue() != 0;
        URect face(0, 0, getSize().getWidth(), getSize().getHeight());
        UScheme* scheme = getScheme();
        port.setBrush(scheme->getBrush(0));
        port.fillRect(face);
        scheme->drawFrame(port, face, pressed ? 5 : 4, nullptr);
        if (close_) {
            URect cross = face;
            cross.inset(4);
            if (!pressed)
                cross.offset(-1, -1);
            UPen pen(0);
            pen.width = 2;
            port.setPen(pen);
            port.moveTo(UPoint(cross.left, cross.top));
            port.lineTo(UPoint(cross.right, cross.bottom));
            port.moveTo(UPoint(cross.right, cross.top));
            port.lineTo(UPoint(cross.left, cross.bottom));
        } else {
            URect glyph = face;
            if (pressed)
                glyph.offset(1, 1);
            port.setPen(0);
            drawArrowGlyph(port, glyph, 1);
        }
        return true;
    }

private:
    // Keeps the button alive across a press whose click may remove it.
    struct FRefGuard {
        explicit FRefGuard(UView* v) : view(v) { view->retain(); }
        ~FRefGuard() { view->release(); }
        UView* view;
    };
    bool close_;
};

} // namespace

UGroupBorder::UGroupBorder(UView* content, int32_t flags)
    : UView(content ? content->getSize() : URect(), nullptr), content_(content), flags_(flags)
{
    const int32_t width = getSize().getWidth(), height = getSize().getHeight();
    URect inner(0, 0, width, height);
    inner.inset(kMargin);
    if (flags & (kCloseButton | kArrowButton)) {
        const int32_t side = flags & 0xF0;
        const bool fromStart = (flags & kFromStart) != 0;
        const bool horizontalStrip = side == kStripTop || side == kStripBottom;
        URect strip = inner;
        int32_t sideAttach = kAttachTop;
        switch (side) {
        case kStripLeft:
            strip.right = strip.left + kStrip;
            inner.left += kMargin + kStrip;
            sideAttach = kAttachLeft;
            break;
        case kStripBottom:
            strip.top = strip.bottom - kStrip;
            inner.bottom -= kMargin + kStrip;
            sideAttach = kAttachBottom;
            break;
        case kStripRight:
            strip.left = strip.right - kStrip;
            inner.right -= kMargin + kStrip;
            sideAttach = kAttachRight;
            break;
        default:
            strip.bottom = strip.top + kStrip;
            inner.top += kMargin + kStrip;
            break;
        }
        // A horizontal strip starts at its left end, a vertical one at its bottom end.
        int32_t endAttach;
        if (horizontalStrip)
            endAttach = fromStart ? kAttachLeft : kAttachRight;
        else
            endAttach = fromStart ? kAttachBottom : kAttachTop;
        int32_t index = 0;
        for (int32_t bit : {kCloseButton, kArrowButton}) {
            if (!(flags & bit))
                continue;
            URect button;
            const int32_t step = index * kPitch;
            if (horizontalStrip) {
                const int32_t left = fromStart ? strip.left + step : strip.right - kStrip - step;
                button = URect(left, strip.top, left + kStrip, strip.top + kStrip);
            } else {
                const int32_t top = fromStart ? strip.bottom - kStrip - step : strip.top + step;
                button = URect(strip.left, top, strip.left + kStrip, top + kStrip);
            }
            auto* control = new UGroupBorderButton(button, bit == kCloseButton);
            control->setAttachment(sideAttach | endAttach);
            control->getValueObject()->setTarget(this, bit == kCloseButton ? kCloseTag : kArrowTag);
            addView(control);
            ++index;
        }
    }
    if (content) {
        content->setSize(inner, true);
        addView(content);
        content->setAttachment(0xF00);
    }
}

void UGroupBorder::update(CmObject* sender, int32_t code)
{
    if (sender && sender->isKindOf<UValue>() && static_cast<UValue*>(sender)->getTag() == kCloseTag) {
        if (getParent()) {
            auto* message = new FMessage("HideGroup");
            message->setObject("View", this, false);
            FMessenger::postMessage(getParent(), message);
        }
        return;
    }
    UView::update(sender, code);
}

bool UGroupBorder::draw(const URect& update)
{
    {
        UDrawPort port(this);
        port.enterFrame();
        UScheme* scheme = getScheme();
        scheme->drawFrame(port, URect(0, 0, getSize().getWidth(), getSize().getHeight()), 4, nullptr);
        if (content_) {
            URect frame = content_->getSize();
            frame.offset(getClientRect().left, getClientRect().top);
            scheme->drawFrame(port, frame, 3, nullptr);
        }
    }
    return UView::draw(update);
}

bool offerMoveToChildren(UView& parent, const UPoint& where)
{
    for (UView* child = parent.getLastView(); child; child = parent.getPreviousView(child)) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (!child->getSize().pointInside(where))
            continue;
        UPoint local = where;
        child->parentToLocal(local);
        if (!child->isInsideClient(local))
            continue;
        if (child->onMouseMove(local))
            return true;
    }
    return false;
}

bool UGroupBorder::onMouseMove(const UPoint& where)
{
    return offerMoveToChildren(*this, where);
}
