// The mute tool: the mute stroke through PMuteManipulator, and the rubber band that mutes, unmutes
// or toggles the events inside it as one action.
#include "tools/pmutetool.h"

#include "collect/cmlinkedlist.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "timeedit/editors/ptimeview.h"
#include "tools/pmutemanipulator.h"

OX_REGISTER_CLASS(PMuteTool, 0)

namespace {

UTranslatableString kMute("Mute");

constexpr const char* kMuteToolModifierGroup = "Mute Tool";
constexpr const char* kBandMute = "Rubberband Mute";
constexpr const char* kBandUnmute = "Rubberband Unmute";
constexpr int32_t kCursorMute = 17;

FInitializer gMuteToolStartup(&PMuteTool::registerModifiers, "PMuteTool");

int32_t heldKeys()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

// Whether the keys held now are exactly the ones assigned to the function.
bool assignedHeld(int32_t held, const char* function)
{
    if (held == 0)
        return false;
    GEditModifiers* group = GEditModifierPool::getGlobal().findModifiers(kMuteToolModifierGroup);
    return group && group->getModifier(function) == held;
}

void hideSelection(GViewer* viewer, GSelection* selection)
{
    if (auto* view = fCast<PTimeView>(viewer))
        (void)view->hideSelection(selection);
}

void showSelection(GViewer* viewer, GSelection* selection)
{
    if (auto* view = fCast<PTimeView>(viewer))
        (void)view->showSelection(selection);
    else
        (void)viewer->redraw();
}

} // namespace

bool PMuteTool::registerModifiers()
{
    GEditModifierPool& pool = GEditModifierPool::getGlobal();
    if (!pool.findModifiers(kMuteToolModifierGroup)) {
        auto* group = new GEditModifiers(kMuteToolModifierGroup);
        group->setModifier(kBandMute, 1);   // Shift
        group->setModifier(kBandUnmute, 4); // Ctrl
        pool.addModifiers(group);
    }
    return true;
}

GManipulator* PMuteTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    if (!viewer)
        return nullptr;
    const int32_t held = heldKeys();
    GSelection* selection = viewer->getSelection();
    if (selection && (assignedHeld(held, kBandMute) || assignedHeld(held, kBandUnmute)))
        return new GSelectManipulator(viewer, where, selection);
    CmObject* object = viewer->findObjectAt(where);
    if (!object && selection)
        return new GSelectManipulator(viewer, where, selection);
    auto* event = fCast<MEvent>(object);
    return new PMuteManipulator(viewer, where, object, event && event->isMuted());
}

bool PMuteTool::endManipulation(GManipulator* manipulator)
{
    auto* band = fCast<GSelectManipulator>(manipulator);
    if (!band)
        return manipulator && manipulator->finish();
    GViewer* viewer = band->getViewer();
    if (!viewer)
        return false;
    URect rect;
    band->getRect(rect);
    GSelection* selection = viewer->getSelection();
    if (selection && selection->getKind() != GSelection::kObjectKind)
        selection = nullptr;
    CmLinkedList before;
    if (selection) {
        selection->setActive(false);
        hideSelection(viewer, selection);
        for (int32_t i = 0; i < selection->getCount(); ++i)
            before.add(selection->at(i));
        selection->removeAll();
    }
    CmLinkedList found;
    (void)viewer->findObjectsInRect(rect, found);
    if (found.getCount() == 0) {
        // Nothing inside: the old selection comes back as it was.
        if (selection) {
            for (int32_t i = 0; i < before.getCount(); ++i)
                selection->add(before.at(i));
            selection->setActive(true);
            showSelection(viewer, selection);
        }
        return false;
    }
    if (selection)
        for (int32_t i = 0; i < found.getCount(); ++i)
            selection->add(found.at(i));

    const int32_t held = heldKeys();
    const bool unmute = !assignedHeld(held, kBandMute) && assignedHeld(held, kBandUnmute);
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", unmute ? "Unmute Objects" : "Mute Objects"));
    action->setObject("Objects", &found, false);
    if (!assignedHeld(held, kBandMute) && !unmute)
        action->setInt("Toggle", 1);
    FMessage message(kActionExecute);
    message.setObject("Action", action.get(), false);
    viewer->handleMessage(message);
    (void)action->removeAttribute("Objects"); // the list lives on this frame only
    if (selection) {
        selection->setActive(true);
        showSelection(viewer, selection);
    }
    return true;
}

UCursor* PMuteTool::getCursor(const UPoint&) { return UCursor::get(kCursorMute); }

UBitmap* PMuteTool::getIcon() { return gToolBitmap("bmMuteTool"); }

const char* PMuteTool::getTitle() { return kMute.getText(); }
