// The erase tool: deletions handed to the viewer along the mouse path, collected as one undo step.
#include "tools/perasetool.h"

#include <algorithm>
#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"

OX_REGISTER_CLASS(PEraseTool, 0)
OX_REGISTER_CLASS(PEarseManipulator, 0)

namespace {

UTranslatableString kErase("Erase");
UTranslatableString kDelete("Delete");

constexpr const char* kModifierGroup = "Erase Tool";
constexpr const char* kDeleteLater = "Delete later events";
constexpr int32_t kCursorErasor = 12;

} // namespace

bool PEraseTool::registerModifiers()
{
    GEditModifierPool& pool = GEditModifierPool::getGlobal();
    if (!pool.findModifiers(kModifierGroup)) {
        auto* group = new GEditModifiers(kModifierGroup);
        group->setModifier(kDeleteLater, 2); // Alt
        pool.addModifiers(group);
    }
    return true;
}

namespace {

FInitializer gStartup(&PEraseTool::registerModifiers, "PEarseTool");

// Whether the keys held now are exactly the ones assigned to deleting everything right of the click.
bool deleteLaterHeld()
{
    GEditModifiers* group = GEditModifierPool::getGlobal().findModifiers(kModifierGroup);
    UController* controller = UController::get();
    const int32_t assigned = group ? group->getModifier(kDeleteLater) : 0;
    const int32_t held = controller ? controller->getModifiers() : 0;
    return held != 0 && held == assigned;
}

bool flushOnce()
{
    UController* controller = UController::get();
    if (!controller)
        return false;
    controller->flushPaintAndTimers();
    return !UController::isQuitting();
}

} // namespace

GManipulator* PEraseTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    return viewer ? new PEarseManipulator(viewer, where) : nullptr;
}

UCursor* PEraseTool::getCursor(const UPoint&) { return UCursor::get(kCursorErasor); }

UBitmap* PEraseTool::getIcon() { return gToolBitmap("bmEraseTool"); }

const char* PEraseTool::getTitle() { return kErase.getText(); }

PEarseManipulator::PEarseManipulator() = default;
PEarseManipulator::PEarseManipulator(GViewer* viewer, const UPoint& start) : GManipulator(viewer, start, nullptr) {}
PEarseManipulator::PEarseManipulator(const PEarseManipulator& other) : GManipulator(other) {}

PEarseManipulator::~PEarseManipulator()
{
    collected_.reset();
}

void PEarseManipulator::deleteObject(CmObject* object)
{
    if (!viewer_ || !object)
        return;
    auto* action = new GAction("Edit", "Delete");
    action->setObject("Object", object, false);
    FMessage message(kActionExecute);
    message.setObject("Action", action, false);
    viewer_->handleMessage(message);
    if (CmObject* target = action->getTarget()) {
        FMessage perform(kActionDo);
        perform.setObject("Action", action, false);
        target->handleMessage(perform);
        if (action->isReversible()) {
            if (!collected_) {
                collected_ = FRef<GAction>::adopt(new GAction("Edit", "Delete"));
                collected_->setTitle(kDelete.getText());
                collected_->setReversible(true);
            }
            action->removeAttribute("Object");
            collected_->addSubAction(action);
            return;
        }
    }
    action->release();
}

bool PEarseManipulator::track()
{
    if (!viewer_)
        return false;
    CmObject* first = viewer_->findObjectAt(start_);
    if (first && deleteLaterHeld()) {
        // One pixel row from the click to the far right, without tracking the mouse.
        CmLinkedList later;
        viewer_->findObjectsInRect(URect(start_.x, start_.y, INT32_MAX, start_.y + 1), later);
        for (int32_t i = 0; i < later.getCount(); ++i)
            deleteObject(later.at(i));
        commitCollected();
        return true;
    }
    if (first) {
        deleteObject(first);
        flushOnce();
    }
    URect visible;
    viewer_->getVisibleRect(visible);
    UPoint last = start_;
    while (keepTracking()) {
        UPoint p = keptInside(mouseNow(), visible);
        if (p.x == last.x && p.y == last.y)
            continue;
        CmLinkedList found;
        const URect span(std::min(last.x, p.x), std::min(last.y, p.y), std::max(last.x, p.x), std::max(last.y, p.y));
        viewer_->findObjectsInRect(span, found);
        for (int32_t i = 0; i < found.getCount(); ++i)
            deleteObject(found.at(i));
        last = p;
    }
    commitCollected();
    return true;
}

void PEarseManipulator::commitCollected()
{
    if (collected_) {
        GEditController* controller = viewer_->getEditController();
        if (GActionProcessorBase* processor = controller ? controller->getActionProcessor() : nullptr) {
            processor->addAction(collected_.get());
        }
        collected_.reset();
    }
}
