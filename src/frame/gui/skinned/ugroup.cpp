// The group of a group view: its visible switch, building and releasing its docked content,
// floating it in a panel, and the attributes it stores.
#include "frame/gui/skinned/ugroup.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"
#include "frame/values/uvalue.h"
#include "frame/gui/skinned/ufloatinggroup.h"
#include "frame/gui/skinned/ugroupborder.h"
#include "frame/gui/skinned/ugroupview.h"

OX_REGISTER_CLASS(UGroupContentMaker, 0)
OX_REGISTER_CLASS(UGroup, 0)

UGroup::UGroup() : visible_(FRef<UValue>::adopt(new UValue)) {}

UGroup::UGroup(const char* name, UGroupContentMaker* maker, int32_t flags)
    : name_(name ? name : ""), title_(name ? name : ""), maker_(FRef<UGroupContentMaker>::retain(maker)),
      visible_(FRef<UValue>::adopt(new UValue)), flags_(flags)
{
}

UGroup::UGroup(const UGroup& other)
    : FShared(other), USkinDelegate(other), name_(other.name_), title_(other.title_), maker_(other.maker_),
      visible_(FRef<UValue>::adopt(new UValue)), flags_(other.flags_), state_(other.state_), limits_(other.limits_),
      lastRect_(other.lastRect_), lastFloatingRect_(other.lastFloatingRect_)
{
}

UGroup::~UGroup()
{
    maker_.reset();
    visible_->setTarget(nullptr, 0);
    visible_.reset();
}

void UGroup::show() { visible_->setUserValue(1); }

void UGroup::hide() { visible_->setUserValue(0); }

int32_t UGroup::getWidth() const { return border_ ? border_->getSize().getWidth() : lastRect_.getWidth(); }

int32_t UGroup::getHeight() const { return border_ ? border_->getSize().getHeight() : lastRect_.getHeight(); }

URect UGroup::clampToLimits(const URect& rect) const
{
    URect out = rect;
    out.right = out.left + std::clamp(rect.getWidth(), limits_.left, std::max(limits_.left, limits_.right));
    out.bottom = out.top + std::clamp(rect.getHeight(), limits_.top, std::max(limits_.top, limits_.bottom));
    return out;
}

bool UGroup::createView(UGroupView* groupView)
{
    if (border_)
        return true;
    if (!maker_ || !groupView)
        return false;
    UView* content = maker_->createView(getName(), this);
    if (!content)
        return false;
    if (!isFixed() && (flags_ & kRememberSize) && !lastRect_.isEmpty()) {
        URect sized = content->getSize();
        sized.right = sized.left + lastRect_.getWidth();
        sized.bottom = sized.top + lastRect_.getHeight();
        content->setSize(sized, false);
    }
    border_ = new UGroupBorder(content, UGroupBorder::kCloseButton | UGroupBorder::kArrowButton);
    border_->setName(getTitle());
    groupView->addView(border_);
    return true;
}

void UGroup::releaseView()
{
    if (!border_ || !border_->getParent())
        return;
    lastRect_ = border_->getSize();
    UGroupBorder* border = border_;
    border_ = nullptr;
    border->getParent()->removeView(border);
    border->release();
}

bool UGroup::openFloating(const UPoint& topLeft, UGroupView* owner)
{
    if (floating_)
        return true;
    if (!maker_)
        return false;
    UView* content = maker_->createView(getName(), this);
    if (!content)
        return false;
    if (lastFloatingRect_.isEmpty())
        lastFloatingRect_ = lastRect_;
    lastFloatingRect_.moveTo(topLeft);
    int32_t width = content->getSize().getWidth(), height = content->getSize().getHeight();
    if (!isFixed() && (flags_ & kRememberSize) && !lastFloatingRect_.isEmpty()) {
        width = lastFloatingRect_.getWidth();
        height = lastFloatingRect_.getHeight();
    }
    content->setSize(URect(0, 0, width, height), false);
    // The panel takes the group's size from its last rect while it is not docked.
    const URect keptLast = lastRect_;
    lastRect_ = URect(0, 0, width, height);
    auto* panel = new UFloatingGroup(lastFloatingRect_.getTopLeft(),
                                     isFixed() ? UFloatingGroup::kFixedStyle : UFloatingGroup::kSizableStyle, this,
                                     owner);
    lastRect_ = keptLast;
    floating_ = panel;
    panel->addView(content);
    panel->autoSize(0, 0);
    content->setAttachment(0xF00);
    if (!isFixed())
        panel->setSizeLimits(limits_);
    panel->show();
    return true;
}

void UGroup::closeFloating()
{
    if (floating_)
        floating_->onCloseRequest();
}

bool UGroup::store(FAttributes& attributes)
{
    attributes.setInt64("visible", isShown() ? 1 : 0);
    attributes.setInt64("state", state_);
    attributes.getTable().setObject("LastRect", new URect(lastRect_), FAttributeTable::kOwned);
    attributes.getTable().setObject("LastFloatingRect", new URect(lastFloatingRect_), FAttributeTable::kOwned);
    return true;
}

UValue* UGroup::getValue(const char* name)
{
    if (name && std::string_view(name) == "visible")
        return visible_.get();
    return nullptr;
}
