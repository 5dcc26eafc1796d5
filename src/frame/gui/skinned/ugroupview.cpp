// The group view: showing and hiding groups with space handed between them, separators, dragging
// groups, the context menu, docking back, and storing the layout.
#include "frame/gui/skinned/ugroupview.h"

#include <algorithm>
#include <string_view>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/ufloatinggroup.h"
#include "frame/gui/skinned/ugroupborder.h"
#include "frame/storage/fattributes.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UGroupView, 0)

namespace {

// Hands `remaining` out to the candidates in equal shares, none taking more than its room; what each
// takes adds up in its `pending` field. Answers whether any took some; `remaining` keeps the rest.
template <typename Room>
bool shareOut(const std::vector<UGroup*>& candidates, int32_t UGroup::*pending, Room room, int32_t& remaining)
{
    bool took = false;
    while (remaining > 0) {
        int32_t open = 0;
        for (UGroup* g : candidates)
            open += g->*pending < room(g) ? 1 : 0;
        if (open == 0)
            break;
        int32_t share = remaining / open;
        if (share == 0)
            share = remaining;
        for (UGroup* g : candidates) {
            const int32_t take = std::min({share, room(g) - g->*pending, remaining});
            if (take > 0) {
                g->*pending += take;
                remaining -= take;
                took = true;
            }
        }
    }
    return took;
}
constexpr int32_t kSplitHorizontalCursor = 8;
constexpr int32_t kSplitVerticalCursor = 9;
} // namespace

UGroupView::UGroupView(const URect& rect, const char* name, int32_t style) : UView(rect, name), style_(style) {}

UGroupView::UGroupView(const UGroupView& other) : UView(other), style_(other.style_) {}

UGroupView::~UGroupView()
{
    FMessenger::cancelMessages(this);
    for (UGroup* group : groups_) {
        group->closeFloating();
        group->getVisibleValue()->setTarget(nullptr, 0);
        group->release();
    }
}

UGroup* UGroupView::getGroup(int32_t index) const
{
    return index >= 0 && index < getGroupCount() ? groups_[static_cast<size_t>(index)] : nullptr;
}

int32_t UGroupView::indexOf(const UGroup* group) const
{
    auto found = std::find(groups_.begin(), groups_.end(), group);
    return found == groups_.end() ? -1 : static_cast<int32_t>(found - groups_.begin());
}

void UGroupView::takeGroup(UGroup* group)
{
    groups_.push_back(group);
    group->getVisibleValue()->setTarget(this, 0);
}

UGroup* UGroupView::addGroup(const char* name, UGroupContentMaker* maker, bool show)
{
    if (!name || !*name || !maker)
        return nullptr;
    auto* group = new UGroup(name, maker, UGroup::kDefaultFlags);
    takeGroup(group);
    if (show)
        group->show();
    return group;
}

void UGroupView::insertGroup(UGroup* group, UGroupView*, const UPoint& where)
{
    const int32_t index = getDropIndex(group, where);
    groups_.insert(groups_.begin() + std::clamp(index, 0, getGroupCount()), group);
    group->getVisibleValue()->setTarget(this, 0);
    group->show();
}

// ---- lengths -------------------------------------------------------------------------------

int32_t UGroupView::lengthOf(const UGroup* group) const
{
    return isHorizontal() ? group->getWidth() : group->getHeight();
}

int32_t UGroupView::minLengthOf(const UGroup* group) const
{
    return isHorizontal() ? group->getSizeLimits().left : group->getSizeLimits().top;
}

int32_t UGroupView::maxLengthOf(const UGroup* group) const
{
    return isHorizontal() ? group->getSizeLimits().right : group->getSizeLimits().bottom;
}

int32_t UGroupView::viewLength() const { return isHorizontal() ? getWidth() : getHeight(); }

int32_t UGroupView::viewCross() const { return isHorizontal() ? getHeight() : getWidth(); }

void UGroupView::setLengthOf(UGroup* group, int32_t length)
{
    UGroupBorder* border = group->getBorderView();
    URect rect = border ? border->getSize() : group->getLastRect();
    if (isHorizontal())
        rect.right = rect.left + length;
    else
        rect.bottom = rect.top + length;
    if (border)
        border->setSize(rect, true);
    else
        group->setLastRect(rect);
}

void UGroupView::setCrossOf(UGroup* group, int32_t cross)
{
    UGroupBorder* border = group->getBorderView();
    if (!border)
        return;
    URect rect = border->getSize();
    if (isHorizontal())
        rect.bottom = rect.top + cross;
    else
        rect.right = rect.left + cross;
    border->setSize(rect, true);
}

// ---- distributing space --------------------------------------------------------------------

bool UGroupView::shrinkDistribute(int32_t& amount, UGroup* group, Side side)
{
    std::vector<UGroup*> candidates;
    const int32_t at = group ? indexOf(group) : -1;
    auto consider = [&](UGroup* g) {
        if (g->getBorderView() && !g->isFixed()) {
            g->pendingShrink = 0;
            candidates.push_back(g);
        }
    };
    if (side == Side::kBefore) {
        for (int32_t i = at - 1; i >= 0; --i)
            consider(groups_[static_cast<size_t>(i)]);
    } else if (side == Side::kAfter) {
        for (int32_t i = at + 1; i < getGroupCount(); ++i)
            consider(groups_[static_cast<size_t>(i)]);
    } else {
        for (UGroup* g : groups_)
            consider(g);
    }
    if (candidates.empty())
        return false;
    int32_t remaining = amount;
    if (!shareOut(candidates, &UGroup::pendingShrink,
                  [&](UGroup* g) { return std::max(0, lengthOf(g) - minLengthOf(g)); }, remaining))
        return false;
    for (UGroup* g : candidates) {
        if (g->pendingShrink > 0)
            setLengthOf(g, lengthOf(g) - g->pendingShrink);
        g->pendingShrink = 0;
    }
    amount = remaining;
    return true;
}

bool UGroupView::growDistribute(int32_t& amount, UGroup* excluded)
{
    std::vector<UGroup*> candidates;
    for (UGroup* g : groups_) {
        if (g != excluded && g->getBorderView() && !g->isFixed()) {
            g->pendingGrow = 0;
            candidates.push_back(g);
        }
    }
    if (candidates.empty())
        return false;
    int32_t remaining = amount;
    if (!shareOut(candidates, &UGroup::pendingGrow,
                  [&](UGroup* g) { return std::max(0, maxLengthOf(g) - lengthOf(g)); }, remaining))
        return false;
    for (UGroup* g : candidates) {
        if (g->pendingGrow > 0)
            setLengthOf(g, lengthOf(g) + g->pendingGrow);
        g->pendingGrow = 0;
    }
    amount = remaining;
    return true;
}

// ---- showing and hiding --------------------------------------------------------------------

void UGroupView::beginBatch()
{
    if (auto* window = fCast<UWindow>(getWindow()))
        window->setDeferDrawing(true);
}

void UGroupView::endBatch()
{
    if (auto* window = fCast<UWindow>(getWindow())) {
        window->setDeferDrawing(false);
        window->paint(true);
    }
}

bool UGroupView::showGroup(UGroup* group)
{
    if (!group)
        return false;
    if (group->getState() == UGroup::kFloating)
        return group->openFloating(group->getLastFloatingRect().getTopLeft(), this);
    beginBatch();
    int32_t shownLength = 0, shownCount = 0;
    for (UGroup* g : groups_) {
        if (g != group && g->getBorderView()) {
            shownLength += lengthOf(g);
            ++shownCount;
        }
    }
    if (!group->createView(this)) {
        if (auto* window = fCast<UWindow>(getWindow()))
            window->setDeferDrawing(false);
        return false;
    }
    if (!group->isFixed()) {
        UGroupBorder* border = group->getBorderView();
        URect rect = border->getSize();
        if (isHorizontal()) {
            if (rect.getWidth() > getWidth())
                rect.right = rect.left + getWidth();
            rect.bottom = rect.top + getHeight();
        } else {
            if (rect.getHeight() > getHeight())
                rect.bottom = rect.top + getHeight();
            rect.right = rect.left + getWidth();
        }
        border->setSize(rect, true);
    }
    const int32_t shortfall = shownLength + lengthOf(group) + getGap() * shownCount - viewLength();
    if (shortfall > 0) {
        int32_t before = shortfall / 2, after = shortfall - before;
        for (bool gave = true; gave && before + after > 0;) {
            gave = false;
            if (before > 0) {
                const int32_t asked = before;
                shrinkDistribute(before, group, Side::kBefore);
                gave = before < asked;
                after += before;
                before = 0;
            }
            if (after > 0) {
                const int32_t asked = after;
                shrinkDistribute(after, group, Side::kAfter);
                gave = gave || after < asked;
                before += after;
                after = 0;
            }
        }
        const int32_t remainder = before + after;
        if (remainder > 0 && !group->isFixed() && lengthOf(group) - remainder >= minLengthOf(group))
            setLengthOf(group, lengthOf(group) - remainder);
    } else if (!group->isFixed()) {
        setLengthOf(group, std::min(lengthOf(group) - shortfall, maxLengthOf(group)));
    }
    layoutGroups();
    endBatch();
    return true;
}

void UGroupView::hideGroup(UGroup* group)
{
    if (!group)
        return;
    if (group->getFloatingPanel()) {
        group->closeFloating();
        return;
    }
    beginBatch();
    group->releaseView();
    int32_t freed = lengthOf(group) + getGap();
    growDistribute(freed, nullptr);
    layoutGroups();
    endBatch();
}

void UGroupView::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    UGroup* group = nullptr;
    for (UGroup* g : groups_)
        if (value && g->getVisibleValue() == value)
            group = g;
    if (!group) {
        UView::update(sender, code);
        return;
    }
    if (value->getValue() != 0) {
        if (!group->isShown() && !showGroup(group))
            value->setValue(0);
    } else if (group->isShown()) {
        if (group->isHideable())
            hideGroup(group);
        else
            value->setValue(1);
    }
}

// ---- layout and drawing --------------------------------------------------------------------

void UGroupView::layoutGroups()
{
    int32_t position = 0;
    for (UGroup* g : groups_) {
        UGroupBorder* border = g->getBorderView();
        if (!border)
            continue;
        URect rect(0, 0, border->getSize().getWidth(), border->getSize().getHeight());
        if (isHorizontal())
            rect.offset(position, 0);
        else
            rect.offset(0, position);
        position += lengthOf(g) + getGap();
        border->setSize(rect, true);
    }
    if (getGap() > 0)
        invalidate();
}

URect UGroupView::getSeparator(const UGroup* group) const
{
    const UGroupBorder* border = group ? group->getBorderView() : nullptr;
    if (!border)
        return URect();
    const int32_t at = indexOf(group);
    bool followed = false;
    for (int32_t i = at + 1; i < getGroupCount() && !followed; ++i)
        followed = groups_[static_cast<size_t>(i)]->getBorderView() != nullptr;
    if (!followed || getGap() == 0)
        return URect();
    const URect& frame = border->getSize();
    if (isHorizontal())
        return URect(frame.right, 0, frame.right + getGap(), getHeight());
    return URect(0, frame.bottom, getWidth(), frame.bottom + getGap());
}

bool UGroupView::draw(const URect& update)
{
    if (getGap() > 0) {
        UDrawPort port(this);
        // The scheme's panel background: the gap reads as part of the surface around the groups.
        port.setBrush(getScheme()->getBrush(15));
        for (UGroup* g : groups_) {
            URect separator = getSeparator(g);
            if (separator.intersect(update) && !separator.isEmpty())
                port.fillRect(separator);
        }
    }
    return UView::draw(update);
}

// ---- resizing ------------------------------------------------------------------------------

bool UGroupView::resizeGroup(UGroup* group, int32_t& delta, bool apply)
{
    if (!group || group->isFixed())
        return false;
    const int32_t at = indexOf(group);
    bool success = false;
    std::vector<UGroup*> after;
    for (int32_t i = at + 1; i < getGroupCount(); ++i)
        if (groups_[static_cast<size_t>(i)]->getBorderView())
            after.push_back(groups_[static_cast<size_t>(i)]);
    if (delta >= 1) {
        int32_t wanted = std::min(delta, maxLengthOf(group) - lengthOf(group));
        int32_t found = 0;
        for (UGroup* g : after) {
            if (wanted - found <= 0)
                break;
            const int32_t room = g->isFixed() ? 0 : std::max(0, lengthOf(g) - minLengthOf(g));
            g->pendingShrink = std::min(room, wanted - found);
            found += g->pendingShrink;
        }
        if (found > 0) {
            delta = found;
            group->pendingGrow = found;
            success = true;
        }
    } else if (delta <= -1) {
        int32_t wanted = std::min(-delta, std::max(0, lengthOf(group) - minLengthOf(group)));
        int32_t found = 0;
        for (UGroup* g : after) {
            if (wanted - found <= 0)
                break;
            const int32_t room = g->isFixed() ? 0 : std::max(0, maxLengthOf(g) - lengthOf(g));
            g->pendingGrow = std::min(room, wanted - found);
            found += g->pendingGrow;
        }
        if (found > 0) {
            delta = -found;
            group->pendingShrink = found;
            success = true;
        }
    }
    for (UGroup* g : groups_) {
        if (success && apply && g->getBorderView()) {
            if (g->pendingGrow > 0)
                setLengthOf(g, lengthOf(g) + g->pendingGrow);
            else if (g->pendingShrink > 0)
                setLengthOf(g, lengthOf(g) - g->pendingShrink);
        }
        g->pendingGrow = 0;
        g->pendingShrink = 0;
    }
    if (success && apply)
        layoutGroups();
    return success;
}

void UGroupView::sizeChanged(const URect& oldClientRect)
{
    if (getFlags() & kFixedChildren)
        return;
    const int32_t oldLength = isHorizontal() ? oldClientRect.getWidth() : oldClientRect.getHeight();
    const int32_t oldCross = isHorizontal() ? oldClientRect.getHeight() : oldClientRect.getWidth();
    int32_t change = viewLength() - oldLength;
    if (change > 0)
        growDistribute(change, nullptr);
    else if (change < 0) {
        change = -change;
        shrinkDistribute(change, nullptr, Side::kAll);
    }
    if (viewCross() != oldCross)
        for (UGroup* g : groups_)
            setCrossOf(g, viewCross());
    layoutGroups();
}

bool UGroupView::setChildSize(UView* child, const URect& frame, bool invalidateAfter)
{
    UGroup* group = findGroupOfView(child);
    if (!group)
        return UView::setChildSize(child, frame, invalidateAfter);
    const int32_t wanted = (isHorizontal() ? frame.getWidth() : frame.getHeight()) - lengthOf(group);
    int32_t delta = wanted;
    if (wanted == 0 || !resizeGroup(group, delta, false) || delta != wanted)
        return false;
    return resizeGroup(group, delta, true);
}

// ---- finding -------------------------------------------------------------------------------

UGroup* UGroupView::findGroupOfView(const UView* view) const
{
    for (UGroup* g : groups_)
        if (view && g->getBorderView() == view)
            return g;
    return nullptr;
}

UGroup* UGroupView::groupAt(const CmObject* object) const
{
    for (UGroup* g : groups_)
        if (object && g == object)
            return g;
    return nullptr;
}

UGroup* UGroupView::findGroup(const char* name) const
{
    for (UGroup* g : groups_)
        if (name && std::string_view(g->getName()) == name)
            return g;
    return nullptr;
}

bool UGroupView::hasNoShownGroup() const
{
    return std::none_of(groups_.begin(), groups_.end(), [](UGroup* g) { return g->isShown(); });
}

int32_t UGroupView::getDropIndex(const UGroup* moving, const UPoint& where) const
{
    for (int32_t i = 0; i < getGroupCount(); ++i) {
        const UGroup* g = groups_[static_cast<size_t>(i)];
        const UGroupBorder* border = g->getBorderView();
        if (!border || !border->getSize().pointInside(where))
            continue;
        if (g == moving)
            return i;
        const URect& frame = border->getSize();
        const bool firstHalf = isHorizontal() ? where.x <= frame.left + frame.getWidth() / 2
                                              : where.y <= frame.top + frame.getHeight() / 2;
        const int32_t last = std::max(0, getGroupCount() - 1);
        return firstHalf ? std::max(0, i - 1) : std::min(i + 1, last);
    }
    return 0;
}

void UGroupView::moveGroupTo(UGroup* group, const UPoint& where)
{
    const int32_t from = indexOf(group);
    if (from < 0)
        return;
    const int32_t to = getDropIndex(group, where);
    if (to != from) {
        groups_.erase(groups_.begin() + from);
        groups_.insert(groups_.begin() + std::clamp(to, 0, getGroupCount()), group);
    }
    layoutGroups();
}

bool UGroupView::transferGroup(UGroup* group, UGroupView* target, const UPoint& where)
{
    const int32_t from = indexOf(group);
    if (from < 0 || !target || target == this || !canReleaseGroup(group, target) ||
        !target->canAcceptGroup(group, this, where))
        return false;
    hideGroup(group);
    groups_.erase(groups_.begin() + from); // this array's reference goes on to the target's
    group->setState(UGroup::kDocked);
    target->insertGroup(group, this, where);
    return true;
}

// ---- messages ------------------------------------------------------------------------------

int32_t UGroupView::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kContextMenuRequest)) {
        auto* menu = fCast<UContextMenu>(message.getObject("ContextMenu"));
        if (!menu)
            return 0;
        for (int32_t i = 0; i < getGroupCount(); ++i) {
            UGroup* g = groups_[static_cast<size_t>(i)];
            if (!g->isHideable())
                continue;
            if (UMenuItem* item = menu->addItem(g->getTitle(), i, this))
                item->setChecked(g->isShown());
        }
        return findParentOfClass("UGroupView") ? 2 : 1;
    }
    if (message.isId(FMessageId::kMenuItem)) {
        if (UGroup* g = getGroup(message.getInt("Tag"))) {
            if (g->isShown())
                g->hide();
            else
                g->show();
        }
        return 1;
    }
    if (message.isName("FloatingToContainer")) {
        // Posted messages may outlive what they name: pointers are matched before they are used.
        UGroup* group = groupAt(message.getObject("Group"));
        if (!group)
            return 0;
        group->closeFloating();
        group->setState(UGroup::kDocked);
        showGroup(group);
        group->getVisibleValue()->setValue(1);
        if (auto* point = fCast<UPoint>(message.getObject("Point")))
            moveGroupTo(group, *point);
        return 0;
    }
    if (message.isName("HideGroup")) {
        UGroup* group = groupAt(message.getObject("Group"));
        if (!group) {
            const CmObject* view = message.getObject("View");
            for (UGroup* g : groups_)
                if (view && g->getBorderView() == view)
                    group = g;
        }
        if (!group)
            return -1;
        group->hide();
        return 0;
    }
    return UView::handleMessage(message);
}

// ---- the mouse -----------------------------------------------------------------------------

bool UGroupView::onMouseMove(const UPoint& where)
{
    if (offerMoveToChildren(*this, where))
        return true;
    bool onSeparator = false;
    for (UGroup* g : groups_)
        onSeparator = onSeparator || getSeparator(g).pointInside(where);
    UCursor* cursor = onSeparator ? UCursor::get(isHorizontal() ? kSplitHorizontalCursor : kSplitVerticalCursor)
                                  : nullptr;
    if (UController* controller = UController::get())
        controller->setCursor(cursor, this);
    return true;
}

bool UGroupView::onMouseDown(const UPoint& where)
{
    if (UView::onMouseDown(where))
        return true;
    UNestedLoop& loop = UNestedLoop::get();
    if (loop.getMouseButtons() != 1)
        return false;
    UController* controller = UController::get();
    for (UGroup* g : groups_) {
        UGroupBorder* border = g->getBorderView();
        if (!border || !border->getSize().pointInside(where))
            continue;
        if (!(g->getFlags() & UGroup::kDraggable) || !controller || !controller->detectDrag())
            return false;
        UPoint grab = where;
        border->parentToFrame(grab);
        dragGroup(g, grab);
        return true;
    }
    for (UGroup* g : groups_) {
        if (!getSeparator(g).pointInside(where))
            continue;
        if (!controller || !controller->detectDrag())
            return false;
        trackSeparator(g, where, (style_ & kLiveDrag) || loop.getModifiers() != 0);
        return true;
    }
    return false;
}

// ---- the stored layout ---------------------------------------------------------------------
// "Groups" holds one attribute set per group in layout order: its "Name", the group's own
// attributes and, while docked and shown, its "Size" (a URect at the origin).

bool UGroupView::store(FAttributes& attributes)
{
    auto* list = new FAttributes;
    for (UGroup* g : groups_) {
        auto* entry = new FAttributes;
        entry->setCString("Name", g->getName());
        if (!g->store(*entry)) {
            entry->release();
            list->release();
            return false;
        }
        if (UGroupBorder* border = g->getBorderView())
            entry->getTable().setObject(
                "Size", new URect(0, 0, border->getSize().getWidth(), border->getSize().getHeight()),
                FAttributeTable::kOwned);
        list->appendAttributes("Group", entry);
    }
    return attributes.setAttributes("Groups", list, true);
}

bool UGroupView::restore(FAttributes& attributes)
{
    FAttributes* list = attributes.getAttributes("Groups");
    if (!list)
        return true;
    struct Saved {
        UGroup* group;
        bool visible;
        int32_t state;
        URect size;
    };
    std::vector<Saved> saved;
    while (FAttributes* entry = list->getNextAttributes("Group")) {
        UGroup* group = findGroup(entry->getCString("Name"));
        const bool known = group && std::none_of(saved.begin(), saved.end(),
                                                 [&](const Saved& s) { return s.group == group; });
        if (known) {
            int64_t visible = 0, state = 0;
            (void)entry->getInt64("visible", &visible);
            (void)entry->getInt64("state", &state);
            Saved s{group, visible != 0, state == UGroup::kFloating ? UGroup::kFloating : UGroup::kDocked, URect()};
            if (auto* rect = fCast<URect>(entry->getObject("LastRect")))
                group->setLastRect(*rect);
            if (auto* rect = fCast<URect>(entry->getObject("LastFloatingRect")))
                group->setLastFloatingRect(*rect);
            if (auto* rect = fCast<URect>(entry->getObject("Size")))
                s.size = *rect;
            saved.push_back(s);
        }
        entry->release();
    }
    // Everything is taken down first, so that the saved sizes are set as they were, not
    // redistributed one group at a time.
    beginBatch();
    for (UGroup* g : groups_) {
        if (g->getFloatingPanel())
            g->closeFloating();
        const URect keep = g->getLastRect();
        g->releaseView();
        g->setLastRect(keep);
    }
    // The saved order first; groups the layout does not name keep their order behind them.
    std::vector<UGroup*> order;
    for (const Saved& s : saved)
        order.push_back(s.group);
    for (UGroup* g : groups_)
        if (std::find(order.begin(), order.end(), g) == order.end())
            order.push_back(g);
    groups_ = order;
    for (UGroup* g : groups_) {
        auto found = std::find_if(saved.begin(), saved.end(), [&](const Saved& s) { return s.group == g; });
        const bool visible = found != saved.end() && found->visible;
        if (found != saved.end())
            g->setState(found->state);
        bool shown = false;
        if (visible && g->getState() == UGroup::kFloating) {
            shown = g->openFloating(g->getLastFloatingRect().getTopLeft(), this);
        } else if (visible && g->createView(this)) {
            URect size = found->size;
            if (size.isEmpty())
                size = URect(0, 0, g->getBorderView()->getSize().getWidth(), g->getBorderView()->getSize().getHeight());
            g->getBorderView()->setSize(size, true);
            shown = true;
        }
        g->getVisibleValue()->setValue(shown ? 1 : 0);
    }
    layoutGroups();
    endBatch();
    return true;
}
