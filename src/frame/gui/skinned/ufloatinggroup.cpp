// The floating group's panel: its frame from the group, what it tells the group when it closes,
// and dragging its content to dock, transfer or move it.
#include "frame/gui/skinned/ufloatinggroup.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/skinned/udesktopoutline.h"
#include "frame/gui/skinned/ugroup.h"
#include "frame/gui/skinned/ugroupview.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UFloatingGroup, 0)

UFloatingGroup::UFloatingGroup(const UPoint& topLeft, int32_t style, UGroup* group, UGroupView* owner)
    : UPanel(URect(topLeft, group ? group->getWidth() : 0, group ? group->getHeight() : 0), style,
             group ? group->getTitle() : ""),
      group_(group), owner_(owner)
{
}

UFloatingGroup::~UFloatingGroup() { detachGroup(); }

bool UFloatingGroup::close()
{
    // The group learns at once, even while a drag handler still holds the panel.
    detachGroup();
    return UPanel::close();
}

void UFloatingGroup::detachGroup()
{
    UGroup* group = group_;
    group_ = nullptr;
    if (!group || group->getFloatingPanel() != this)
        return;
    group->setFloatingPanel(nullptr);
    group->setLastFloatingRect(getSize());
    group->getVisibleValue()->setValue(0);
}

bool UFloatingGroup::onMouseDown(const UPoint& where)
{
    if (UPanel::onMouseDown(where))
        return true;
    UNestedLoop& loop = UNestedLoop::get();
    UController* controller = UController::get();
    if (loop.getMouseButtons() != 1 || !controller || !controller->detectDrag())
        return false;
    dragContent(where);
    return true;
}

void UFloatingGroup::dragContent(const UPoint& grab)
{
    UNestedLoop& loop = UNestedLoop::get();
    const UView* content = getFirstView();
    const URect size = content ? content->getSize() : getSize();
    UDesktopOutline outline(UPoint(size.getWidth(), size.getHeight()), grab);
    while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers()) {
        if (loop.isEscapePressed())
            return; // the outline goes with the loop
        outline.moveTo(loop.getMousePosition());
    }
    outline.hide();
    dropAt(loop.getMousePosition(), grab);
}

void UFloatingGroup::dropAt(const UPoint& screenPoint, const UPoint& grab)
{
    UDesktop* desktop = UDesktop::get();
    UWindow* window = desktop ? desktop->findViewAt(screenPoint) : nullptr;
    if (!window || window == this) {
        if (!window)
            setPosition(UPoint(screenPoint.x - grab.x, screenPoint.y - grab.y));
        return;
    }
    UPoint local = screenPoint;
    window->screenToLocal(local);
    UView* hit = window->findViewAt(local, true);
    UGroupView* target = fCast<UGroupView>(hit);
    if (!target && hit)
        target = static_cast<UGroupView*>(hit->findParentOfClass("UGroupView"));
    if (!target || !owner_ || !group_)
        return;
    UPoint inTarget = screenPoint;
    target->screenToLocal(inTarget);
    if (target == owner_) {
        auto* message = new FMessage("FloatingToContainer");
        message->setObject("Group", group_, false);
        message->setObject("Point", new UPoint(inTarget), true);
        FMessenger::postMessage(owner_, message);
    } else {
        // The transfer closes this panel; it stays alive until this handler has returned.
        retain();
        owner_->transferGroup(group_, target, inTarget);
        if (FMainLoop* mainLoop = FMainLoop::get())
            mainLoop->postDeferred(this);
        else
            release();
    }
}
