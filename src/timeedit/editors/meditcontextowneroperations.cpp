// MEditContextOwner's view commands on the edit contexts: opening editors, inserting edit lanes into
// an open part editor, muting and unmuting, and colouring the selected events.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcolorcommand.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmutecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mgroupevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/uskindelegate.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meditcontextowner.h"
#include "timeedit/editors/meditorconstructor.h"
#include "timeedit/editors/meditunitcontroller.h"
#include "timeedit/editors/mtimeeditcontroller.h"

namespace {

UTranslatableString colorizeEventsText("Colorize Events");
UTranslatableString muteEventsText("Mute Events");
UTranslatableString unmuteEventsText("Unmute Events");

// New contexts made here: the list holds one reference each and drops them when the command ends
// (editors that keep a context retain it).
class NewContexts {
public:
    NewContexts() = default;
    NewContexts(const NewContexts&) = delete;
    NewContexts& operator=(const NewContexts&) = delete;
    void add(MContext* context) { held_.push_back(FRef<MContext>::adopt(context)); }
    bool empty() const { return held_.empty(); }
    MContextList list() const
    {
        MContextList out;
        for (const auto& context : held_)
            out.push_back(context.get());
        return out;
    }
    void removeAt(size_t index) { held_.erase(held_.begin() + std::ptrdiff_t(index)); }
    size_t size() const { return held_.size(); }
    MContext* at(size_t index) const { return held_[index].get(); }

private:
    std::vector<FRef<MContext>> held_;
};

bool trackLocked(MContext* context)
{
    MTrackEvent* track = context ? context->getTrackEvent() : nullptr;
    return track && track->hasEditLock();
}

// Whether the event may be opened in an editor: editable, with data, and its others-lock clear.
bool canOpenEditor(MEvent* event)
{
    return event && event->isEditable() && event->getNode() && !(event->getFlags() & MEvent::kOthersLocked);
}

GSelection* selectionOf(UView* view)
{
    auto* viewer = fCast<GViewer>(view);
    return viewer ? viewer->getSelection() : nullptr;
}

template <class Visit> void forEachSelected(GSelection& selection, Visit visit)
{
    std::unique_ptr<CmIterator> iterator(selection.createIterator());
    while (iterator && !iterator->isDone())
        if (!visit(iterator->next()))
            return;
}

} // namespace

// ---- Open -----------------------------------------------------------------------------------------

int32_t MEditContextOwner::openEditorFor(GAction& action, bool query, MEditorConstructor* constructor)
{
    UView* view = getView();
    if (!view)
        return -1;
    CmObject* object = action.getObject("Object");
    const bool hidden = action.getObject("Class") != nullptr || action.getInt("Class") != 0;
    NewContexts collected;
    bool editCurrent = false;
    if (object) {
        // An object names what to open; the query flag is not consulted here (the caller asked for
        // this very object).
        if (auto* event = fCast<MEvent>(object)) {
            MContext* context = findContextFor(event);
            if (context && canOpenEditor(event)) {
                if (trackLocked(context))
                    return -1;
                collected.add(new MEditContext(context, event));
            }
        }
    } else {
        GSelection* selection = selectionOf(view);
        if (!selection)
            return -1;
        bool useSelection = !constructor;
        if (constructor && !selection->isEmpty())
            forEachSelected(*selection, [&](CmObject* each) {
                auto* event = fCast<MEvent>(each);
                useSelection = event && constructor->canEdit(event);
                return !useSelection;
            });
        if (!useSelection && countContexts() > 0) {
            MContext* current = getContext();
            editCurrent = !constructor || (current->getEvent() && constructor->canEdit(current->getEvent()));
        }
        if (query) {
            if (useSelection)
                return selection->isEmpty() ? -1 : 1;
            return editCurrent ? 1 : 0;
        }
        if (useSelection) {
            forEachSelected(*selection, [&](CmObject* each) {
                auto* event = fCast<MEvent>(each);
                if (!event || (constructor && !constructor->canEdit(event)))
                    return true;
                MContext* context = findContextFor(event);
                if (context && canOpenEditor(event) && !trackLocked(context))
                    collected.add(new MEditContext(context, event));
                return true;
            });
        } else if (editCurrent) {
            MContextList own;
            for (int32_t i = 0; i < countContexts(); ++i)
                own.push_back(getContextAt(i));
            if (constructor && constructor->activateOpenEditor(own))
                return 1;
            for (MContext* context : own)
                if (!constructor || (context->getEvent() && constructor->canEdit(context->getEvent())))
                    collected.add(fCast<MContext>(context->clone()));
        }
    }
    if (!collected.empty()) {
        MContextList contexts = collected.list();
        MWindowList windows;
        MEditorConstructor::openEditors(contexts, windows, constructor);
        auto* window = fCast<UWindow>(view->getWindow());
        UWindow* parent = editCurrent ? (window ? window->getOwnerWindow() : nullptr) : window;
        for (UWindow* opened : windows) {
            if (parent && opened != parent)
                parent->addChildWindow(opened);
            if (!hidden)
                opened->show();
        }
        if (windows.size() > 3)
            if (UDesktop* desktop = UDesktop::get())
                desktop->cascadeWindows(&windows, nullptr);
    }
    return 1;
}

// ---- Insert EditLanes -----------------------------------------------------------------------------

int32_t MEditContextOwner::insertEditLanes(GAction&, bool query)
{
    UView* view = getView();
    if (!view)
        return -1;
    MTimeEditController* target = nullptr;
    UWindow* targetWindow = nullptr;
    if (UDesktop* desktop = UDesktop::get()) {
        CmLinkedList windows;
        desktop->collectWindows("UWindow", windows);
        std::unique_ptr<CmIterator> iterator(windows.createIterator());
        while (!target && iterator && !iterator->isDone()) {
            auto* window = fCast<UWindow>(iterator->next());
            USkinDelegate* delegate = window ? window->getController() : nullptr;
            auto* controller = delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr;
            for (int32_t i = 0; controller && i < controller->countUnits() && !target; ++i) {
                GEditUnitController* unit = controller->getUnit(i);
                const char* name = unit ? unit->getClassName() : nullptr;
                if (name && (std::string_view(name) == "MAudioPartEditController" ||
                             std::string_view(name) == "MMidiEditController")) {
                    target = controller;
                    targetWindow = window;
                }
            }
        }
    }
    if (!target)
        return 1;
    GSelection* selection = selectionOf(view);
    if (!selection)
        return -1;
    if (query)
        return selection->isEmpty() ? -1 : 1;
    NewContexts collected;
    forEachSelected(*selection, [&](CmObject* each) {
        auto* event = fCast<MEvent>(each);
        MContext* context = event ? findContextFor(event) : nullptr;
        if (context && !trackLocked(context))
            collected.add(new MEditContext(context, event));
        return true;
    });
    for (size_t i = collected.size(); i-- > 0;)
        if (target->hasContextFor(collected.at(i)))
            collected.removeAt(i);
    if (collected.empty())
        return 1;
    std::vector<MEditUnitController*> units;
    if (!MMultiPartEditorConstructor::createUnits(collected.list(), units) || units.empty())
        return 1;
    int32_t shown = 0;
    for (int32_t i = 0; i < target->countUnits(); ++i)
        if (GEditUnitController* unit = target->getUnit(i); unit && unit->getFrame())
            ++shown;
    auto* list = new CmLinkedList;
    list->ownership = CmOwnership::kOwns;
    for (MEditUnitController* unit : units)
        list->append(unit); // the list takes over the reference createUnits gave
    FRef<GAction> insert = FRef<GAction>::adopt(new GAction("Edit", "Insert EditLanes"));
    insert->setInt("Index", shown);
    insert->setObject("Controllers", list, true);
    FMessage message(kActionExecute);
    message.setObject("Action", insert.get(), false);
    if (target->handleMessage(message) != 0 && targetWindow)
        targetWindow->bringToFront();
    return 1;
}

// ---- Mute ----------------------------------------------------------------------------------------

int32_t MEditContextOwner::muteEvents(GAction& action, int32_t mode, bool query)
{
    MEvent* root = getEvent();
    auto eligible = [](MEvent* event) { return event && event->canMute(); };
    // The changes are gathered first and performed as one undo step; an event kind with its own
    // mute handling (its edit methods) mutes directly.
    std::vector<std::pair<MEvent*, bool>> changes;
    auto take = [&](MEvent* event, bool muted) { changes.emplace_back(event, muted); };

    if (CmObject* object = action.getObject("Object")) {
        if (query)
            return 1;
        std::vector<MEvent*> events;
        if (auto* event = fCast<MEvent>(object)) {
            if ((event->getFlags() & MEvent::kVirtualGroupMember) && root) {
                auto* group = fCast<MGroupEvent>(root);
                MEvent* child = group ? group->findChildHolding(event) : nullptr;
                if (MDataNode* node = child ? child->getNode() : nullptr) {
                    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(0));
                    while (MEvent* member = accessor ? accessor->getNext() : nullptr)
                        events.push_back(member);
                }
            } else {
                events.push_back(event);
            }
        }
        const bool target = mode == kMute;
        for (MEvent* event : events) {
            if (!eligible(event) || event->isMuted() == target)
                continue;
            MContext* context = findContextFor(event);
            if (context && context->getTrackEvent() && !trackLocked(context))
                take(event, target);
        }
    } else {
        auto* objects = fCast<CmContainer>(action.getObject("Objects"));
        const bool all = action.getInt("All") > 0;
        const bool toggle = action.getInt("Toggle") > 0;
        std::vector<std::pair<MEvent*, MContext*>> walk;
        if ((!objects && !all) || mode == kToggleMute) {
            GSelection* selection = selectionOf(getView());
            if (!selection || selection->getKind() != GSelection::kObjectKind)
                return -1;
            forEachSelected(*selection, [&](CmObject* each) {
                if (auto* event = fCast<MEvent>(each))
                    walk.emplace_back(event, findContextFor(event));
                return true;
            });
        } else if (all) {
            collectAllEvents(walk);
        } else if (root) {
            std::vector<MEvent*> events;
            std::unique_ptr<CmIterator> iterator(objects->createIterator());
            while (iterator && !iterator->isDone())
                if (auto* event = fCast<MEvent>(iterator->next()))
                    events.push_back(event);
            // Group members stand for their whole group.
            auto* group = fCast<MGroupEvent>(root);
            for (size_t i = 0, count = events.size(); i < count && group; ++i) {
                if (!(events[i]->getFlags() & MEvent::kVirtualGroupMember))
                    continue;
                MEvent* child = group->findChildHolding(events[i]);
                MDataNode* node = child ? child->getNode() : nullptr;
                FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(0) : nullptr);
                while (MEvent* member = accessor ? accessor->getNext() : nullptr)
                    if (std::find(events.begin(), events.end(), member) == events.end())
                        events.push_back(member);
            }
            for (MEvent* event : events)
                walk.emplace_back(event, findContextFor(event));
        }
        bool target = mode == kMute;
        if (mode == kToggleMute) {
            for (const auto& [event, context] : walk) {
                if (!eligible(event))
                    continue;
                if (query)
                    return 1;
                if (!event->isMuted()) {
                    target = true;
                    break;
                }
            }
        }
        for (const auto& [event, context] : walk) {
            if (!eligible(event) || (!toggle && event->isMuted() == target))
                continue;
            if (!context || trackLocked(context))
                continue;
            if (query)
                return 1;
            take(event, toggle ? !event->isMuted() : target);
        }
        if (query)
            return 0;
    }

    if (changes.empty())
        return 1;
    MCommandBuilder builder(root, nullptr, false);
    bool anyMuted = false;
    for (const auto& [event, muted] : changes) {
        MContext* context = findContextFor(event);
        MEvent* own = context ? context->getEvent() : nullptr;
        MEventEditMethods* methods = own ? own->getEditMethods() : nullptr;
        anyMuted = anyMuted || muted;
        if (methods && methods != &MEventEditMethods::getDefault()) {
            methods->setMuted(context, event, muted);
            continue;
        }
        builder.addCommand(new MMuteCommand(event, context ? context->getNode() : nullptr, muted));
    }
    if (!builder.isEmpty())
        builder.commitWithAction(&action, anyMuted ? muteEventsText.getText() : unmuteEventsText.getText());
    return 1;
}

// ---- Colour --------------------------------------------------------------------------------------

int32_t MEditContextOwner::colorizeEvents(GAction& action, bool query)
{
    if (query)
        return 1;
    const int32_t index = action.getInt("ColorIndex");
    MCommandBuilder builder(getEvent(), nullptr, false);
    if (GSelection* selection = selectionOf(getView()); selection && !selection->isEmpty())
        forEachSelected(*selection, [&](CmObject* each) {
            auto* event = fCast<MEvent>(each);
            if (MContext* context = event ? findContextFor(event) : nullptr)
                builder.addCommand(new MColorCommand(event, index, context->getNode()));
            return true;
        });
    if (!builder.isEmpty())
        builder.commitWithAction(&action, colorizeEventsText.getText());
    return 1;
}
