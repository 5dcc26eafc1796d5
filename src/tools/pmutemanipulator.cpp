// The mute stroke: one mute (or unmute) action per object the mouse path touches.
#include "tools/pmutemanipulator.h"

#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"

OX_REGISTER_CLASS(PMuteManipulator, 0)

PMuteManipulator::PMuteManipulator(GViewer* viewer, const UPoint& start, CmObject* first, bool mutedNow)
    : GManipulator(viewer, start, viewer ? viewer->getSelection() : nullptr), first_(first), mute_(!mutedNow)
{
}

PMuteManipulator::PMuteManipulator(const PMuteManipulator& other)
    : GManipulator(other), first_(other.first_), mute_(other.mute_)
{
}

PMuteManipulator::~PMuteManipulator() = default;

void PMuteManipulator::muteObject(CmObject* object)
{
    if (!viewer_ || !object)
        return;
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", mute_ ? "Mute Objects" : "Unmute Objects"));
    action->setObject("Object", object, false);
    FMessage message(kActionExecute);
    message.setObject("Action", action.get(), false);
    viewer_->handleMessage(message);
}

bool PMuteManipulator::track()
{
    if (!viewer_ || !first_)
        return false;
    auto* selection = fCast<GSelection>(target_);
    if (selection && selection->getKind() == GSelection::kObjectKind) {
        // The stroke's selection starts as the clicked object alone.
        selection->setActive(false);
        selection->removeAll();
        selection->add(first_);
        selection->setActive(true);
    } else {
        selection = nullptr;
    }
    muteObject(first_);

    CmLinkedList found, now, previous;
    previous.add(first_);
    URect visible;
    viewer_->getVisibleRect(visible);
    UPoint last = start_;
    while (keepTracking()) {
        UPoint p = keptInside(mouseNow(), visible);
        if (p.x == last.x && p.y == last.y)
            continue;
        found.removeAll();
        const URect span(std::min(last.x, p.x), std::min(last.y, p.y), std::max(last.x, p.x), std::max(last.y, p.y));
        viewer_->findObjectsInRect(span, found);
        for (int32_t i = 0; i < found.getCount(); ++i)
            if (CmObject* object = found.at(i); !previous.contains(object)) {
                muteObject(object);
                now.add(object);
            }
        if (now.getCount() > 0) {
            for (int32_t i = 0; i < now.getCount(); ++i)
                if (selection && !selection->contains(now.at(i)))
                    selection->add(now.at(i));
            previous.removeAll();
            for (int32_t i = 0; i < now.getCount(); ++i)
                previous.add(now.at(i));
            now.removeAll();
        }
        last = p;
    }
    return true;
}
