// Expandable sections (opening, closing, racks, drawing), their switch, and the expansion box.
#include "frame/gui/skinned/uexpandableview.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UExpandSwitch, 0)
OX_REGISTER_CLASS(UExpandableView, 0)
OX_REGISTER_CLASS(UExpansionBox, 0)

namespace {

UExpandableView::TemplateBuilder gTemplateBuilder = nullptr;

UExpandableView::BitmapFinder gBitmapFinder = nullptr;

UBitmap* skinBitmap(const char* name) { return gBitmapFinder ? gBitmapFinder(name) : nullptr; }

void retainBitmap(UBitmap* b)
{
    if (b)
        b->retain();
}

void releaseBitmap(UBitmap*& b)
{
    if (b)
        b->release();
    b = nullptr;
}

} // namespace

// Switch -----------------------------------------------------------------------------------------

UExpandSwitch::UExpandSwitch(const URect& rect, UBitmap* bitmap, UBitmap* icon)
    : UControl(rect, nullptr, 0, 0, 1), bitmap_(bitmap), icon_(icon)
{
    retainBitmap(bitmap_);
    retainBitmap(icon_);
}

UExpandSwitch::UExpandSwitch(const UExpandSwitch& other) : UControl(other), bitmap_(other.bitmap_), icon_(other.icon_)
{
    retainBitmap(bitmap_);
    retainBitmap(icon_);
}

UExpandSwitch::~UExpandSwitch()
{
    releaseBitmap(bitmap_);
    releaseBitmap(icon_);
}

bool UExpandSwitch::draw(const URect&)
{
    UDrawPort port(this);
    const URect r(0, 0, getWidth(), getHeight());
    if (bitmap_)
        port.drawBitmap(bitmap_, URect(0, 0, bitmap_->getWidth(), bitmap_->getHeight()), r, 4);
    if (icon_)
        port.drawBitmapAt(icon_, UPoint((r.getWidth() - icon_->getWidth()) / 2, (r.getHeight() - icon_->getHeight()) / 2), 4);
    getScheme()->drawFrame3D(port, r, getValue() == getMin());
    return true;
}

bool UExpandSwitch::onMouseDown(const UPoint&)
{
    UValue* value = getValueObject();
    if (value->isEnabled())
        value->setUserValue(value->getValue() > value->getMin() ? value->getMin() : value->getMax());
    return true;
}

// Expandable view --------------------------------------------------------------------------------

void UExpandableView::setTemplateBuilder(TemplateBuilder builder) { gTemplateBuilder = builder; }

void UExpandableView::setBitmapFinder(BitmapFinder finder) { gBitmapFinder = finder; }

UExpandableView::UExpandableView(const URect& rect, int32_t style, const char* title, UBitmap* switchBitmap,
                                 UBitmap* switchIcon, const UPoint& switchPosition)
    : UView(rect, nullptr), style_(style), headerHeight_(rect.getHeight())
{
    if (style_ & kTitle)
        UView::addView(new ULabel(URect(5, 0, 40, 20), title, 1, 1));
    if (!switchBitmap && !switchIcon) {
        switchBitmap = skinBitmap("bmExpandBitmap");
        switchIcon = skinBitmap("bmExpandIcon");
    }
    if (switchBitmap && switchIcon) {
        UPoint at = switchPosition;
        if (at.x == -1 && at.y == -1)
            at = UPoint(getWidth() - switchBitmap->getWidth() - 8, 0);
        switch_ = new UExpandSwitch(URect(at, switchBitmap->getWidth(), switchBitmap->getHeight()), switchBitmap, switchIcon);
        switch_->setTarget(this, kSwitchTag);
        UView::addView(switch_);
    }
    background_ = skinBitmap("bmExpandViewBack");
    backgroundRest_ = skinBitmap("bmExpandViewBackR");
    retainBitmap(background_);
    retainBitmap(backgroundRest_);
}

// A copy is closed and has no content, template or switch of its own.
UExpandableView::UExpandableView(const UExpandableView& other)
    : UView(other), style_(other.style_), headerHeight_(other.headerHeight_), background_(other.background_),
      backgroundRest_(other.backgroundRest_)
{
    retainBitmap(background_);
    retainBitmap(backgroundRest_);
}

UExpandableView::~UExpandableView()
{
    if (content_ && !content_->getParent())
        content_->release();
    if (delegate_)
        delegate_->releaseDelegate();
    if (switch_)
        switch_->setTarget(nullptr, 0);
    releaseBitmap(background_);
    releaseBitmap(backgroundRest_);
}

void UExpandableView::setTemplate(const char* templateName, USkinDelegate* delegate)
{
    if (!templateName_.isEmpty() || delegate_)
        return;
    templateName_.assign(templateName ? templateName : "");
    delegate_ = delegate;
    if (delegate_)
        delegate_->retainDelegate();
    hasTemplate_ = true;
    if (style_ & kOpenAtOnce)
        setExpanded(true);
}

void UExpandableView::setContent(UView* content)
{
    if (content_)
        return;
    content_ = content;
    if (style_ & kOpenAtOnce)
        setExpanded(true);
}

void UExpandableView::resizeTo(int32_t height)
{
    URect r = getSize();
    r.bottom = r.top + height;
    if (UView* parent = getParent())
        parent->setChildSize(this, r, true);
    else
        setSize(r, true);
}

bool UExpandableView::setExpanded(bool open)
{
    if (open == open_)
        return true;
    if (!open) {
        if (!content_)
            return false;
        UView* content = content_;
        removeView(content);
        if (hasTemplate_) {
            if (delegate_) {
                FMessage reset("Reset State");
                reset.setObject("Parent", this, false);
                delegate_->handleMessage(reset);
            }
            content->release();
            content_ = nullptr;
        }
        resizeTo(headerHeight_);
    } else {
        if (hasTemplate_)
            content_ = gTemplateBuilder ? gTemplateBuilder(templateName_.getText(), delegate_) : nullptr;
        if (!content_)
            return false;
        resizeTo(getSize().getHeight() + content_->getSize().getHeight());
        content_->setSize(URect(0, headerHeight_, getWidth(), headerHeight_ + content_->getSize().getHeight()), false);
        addView(content_);
    }
    invalidate();
    open_ = open;
    if (switch_)
        switch_->setValue(open ? 1 : 0);
    return true;
}

void UExpandableView::update(CmObject* sender, int32_t)
{
    if (!sender || !sender->isKindOf<UValue>() || static_cast<UValue*>(sender)->getTag() != kSwitchTag)
        return;
    auto* value = static_cast<UValue*>(sender);
    const int32_t v = value->getValue();
    bool done = true;
    UView* parent = getParent();
    if (parent && parent->isClass<URackView>()) {
        auto* rack = static_cast<URackView*>(parent);
        UController* controller = UController::get();
        const int32_t modifiers = controller ? controller->getModifiers() : 0;
        if (modifiers & 4)
            done = setExpanded(v > 0);
        else if (modifiers & 2)
            rack->setAllExpanded(v > 0);
        else if (v != 0)
            rack->expandOnly(this, true);
        else
            done = setExpanded(false);
    } else {
        done = setExpanded(v > 0);
    }
    if (!done)
        value->setValue(open_ ? 1 : 0);
}

bool UExpandableView::draw(const URect& update)
{
    {
        UDrawPort port(this);
        if (background_ && backgroundRest_) {
            port.drawBitmapAt(background_, UPoint(0, 0), 4);
            const int32_t h = backgroundRest_->getHeight();
            for (int32_t y = background_->getHeight(); h > 0 && y < getHeight(); y += h) {
                const URect tile(0, y, backgroundRest_->getWidth(), std::min(y + h, getHeight()));
                if (tile.overlaps(update))
                    port.drawBitmap(backgroundRest_, URect(0, 0, tile.getWidth(), tile.getHeight()), tile, 4);
            }
        }
        port.setPen(UPen(UColor(0)));
        port.frameRect(URect(0, 0, getWidth(), getHeight()));
    }
    return UView::draw(update);
}

bool UExpandableView::addView(UView* child)
{
    if (!UView::addView(child))
        return false;
    if (switch_ && child != switch_)
        bringViewToFront(switch_);
    return true;
}

bool UExpandableView::hasView(const UView* view) const
{
    if (UView::hasView(view))
        return true;
    return content_ && !content_->getParent() && (view == content_ || content_->hasView(view));
}

bool UExpandableView::setChildSize(UView* child, const URect& frame, bool invalidateAfter)
{
    if (!UView::setChildSize(child, frame, invalidateAfter))
        return false;
    if (child == content_ && open_)
        resizeTo(headerHeight_ + content_->getSize().getHeight());
    return true;
}

// Expansion box ----------------------------------------------------------------------------------

UExpansionBox::UExpansionBox(const URect& rect, UValue* value, int32_t boxStyle)
    : UControl(rect, nullptr, value ? value : new UIntValue(0, 1)), boxStyle_(boxStyle)
{
    if (!value)
        getValueObject()->release();
}

bool UExpansionBox::draw(const URect&)
{
    UDrawPort port(this);
    URect box(0, 0, 9, 9);
    box.center(URect(0, 0, getWidth(), getHeight()));
    const bool plus = (boxStyle_ & kPlus) || (isToggle() && !(boxStyle_ & kMinus) && getValue() <= getMin());
    if (box.getWidth() % 2 == 0)
        --box.right;
    if (box.getHeight() % 2 == 0)
        --box.bottom;
    if (boxStyle_ & kTransparent) {
        UScheme::getDefaultScheme()->drawFrame3D(port, box, true);
    } else {
        port.setPen(UPen(line_));
        port.setBrush(UBrush(fill_));
        port.fillRect(box);
        port.frameRect(box);
    }
    const int32_t m = (box.right - box.left) / 2;
    port.setPen(UPen(line_));
    port.moveTo(UPoint(box.left + 2, box.top + m));
    port.lineTo(UPoint(box.right - 3 + 1, box.top + m));
    if (plus) {
        port.moveTo(UPoint(box.left + m, box.top + 2));
        port.lineTo(UPoint(box.left + m, box.bottom - 3 + 1));
    }
    return true;
}

bool UExpansionBox::redraw(const URect& rect)
{
    if (((boxStyle_ & kTransparent) || getWidth() > 9) && isVisible()) {
        invalidate(rect);
        if (!isDrawingDeferred())
            if (UView* window = getWindow(); window && window->isKindOf<UWindow>())
                static_cast<UWindow*>(window)->paint(true);
        return true;
    }
    return UView::redraw(rect);
}

bool UExpansionBox::onMouseDown(const UPoint&)
{
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return true;
    if (isToggle()) {
        value->setUserValue(value->getValue() > value->getMin() ? value->getMin() : value->getMax());
    } else {
        value->setUserValue(value->getMax());
        value->setUserValue(value->getMin());
    }
    return true;
}
