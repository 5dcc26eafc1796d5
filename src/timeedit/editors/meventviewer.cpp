// MEventViewer: the selection of the event editors, accessors limited to the opened part, the
// shared operations of the edit handlers, and the command dispatch.
#include "timeedit/editors/meventviewer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/meventviewerfilters.h"
#include "timeedit/editors/pcolorcontroller.h"
#include "timeedit/editors/ptimesnapper.h"

OX_REGISTER_CLASS(MEventViewer, 0)

namespace {

// Shared by every viewer: each preparation sets them anew, and an accessor is used up before the
// next one is prepared.
struct PartFilters {
    MEventStartBeforeFilter startBefore;
    MEventEndFromFilter endFrom;
    MEventFilterList list;
};

PartFilters& partFilters()
{
    static PartFilters filters;
    return filters;
}

bool named(const CmCString& text, const char* name)
{
    return text.getText() && std::strcmp(text.getText(), name) == 0;
}

} // namespace

MEventViewer::MEventViewer(const URect& rect, MContext* context, CmObject* model) : MTimeView(rect, context, model)
{
    setViewerFlag(PTimeView::kSelectionShown, true);
    setWantsFocus(true);
    setViewerFlags(getViewerFlags() | GViewer::kTakesTools);
}

bool MEventViewer::yToValue(int32_t, int32_t&) { return false; }

bool MEventViewer::valueToY(int32_t, int32_t&) { return false; }

int32_t MEventViewer::getMaxValue() { return -1; }

double MEventViewer::snapEventTime(double, double, int32_t) { return -1.0; }

int32_t MEventViewer::getNavigationStep() { return 10; }

// ---- selection ----------------------------------------------------------------------------------

GSelection* MEventViewer::createSelection()
{
    // The range selection of the range tool is not built yet: every tool selects events.
    setViewerFlag(PTimeView::kSelectionShown, true);
    return new MEventSelection(this, this);
}

void MEventViewer::removed(UView* parent)
{
    if (GSelection* selection = getSelection()) {
        selection->setActive(false);
        selection->removeAll();
    }
    MTimeView::removed(parent);
}

bool MEventViewer::collectSelection(MEditCandidateList& candidates)
{
    GSelection* selection = getSelection();
    if (!selection)
        return false;
    std::unique_ptr<CmIterator> iterator(selection->createIterator());
    while (iterator && !iterator->isDone())
        if (MEvent* event = fCast<MEvent>(iterator->next()))
            candidates.add(event, findContextFor(event));
    return candidates.getCount() > 0;
}

void MEventViewer::selectEvent(MEvent* event, bool select)
{
    GSelection* selection = event ? getSelection() : nullptr;
    if (!selection)
        return;
    if (select)
        selection->add(event);
    else
        selection->remove(event);
}

bool MEventViewer::copyCandidates(int32_t mode, const MEditCandidateList& source, MEditCandidateList& target)
{
    // Grouped by context in the order the contexts first occur.
    std::vector<std::pair<MContext*, std::vector<MEvent*>>> groups;
    groups.reserve(10);
    for (int32_t i = 0; i < source.getCount(); ++i) {
        MContext* context = source.getContext(i);
        auto group = std::find_if(groups.begin(), groups.end(), [context](const auto& g) { return g.first == context; });
        if (group == groups.end()) {
            groups.push_back({context, {}});
            group = groups.end() - 1;
        }
        group->second.push_back(source.getEvent(i));
    }
    for (auto& [context, events] : groups) {
        std::vector<MEvent*> copies;
        if (!context || !context->copyEvents(events, copies, mode))
            continue;
        for (MEvent* copy : copies) {
            target.add(copy, context);
            copy->release(); // the list holds its own reference
        }
    }
    return target.getCount() > 0;
}

bool MEventViewer::findEventStartingAt(double value, MEvent*& event)
{
    event = nullptr;
    for (int32_t i = 0; i < countContexts(); ++i) {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, getContextAt(i)));
        if (!accessor)
            continue;
        while (MEvent* candidate = accessor->getNext()) {
            if (std::fabs(candidate->getStart() - value) <= 1e-5) {
                event = candidate;
                return true;
            }
            if (candidate->getStart() > value)
                return false;
        }
    }
    return false;
}

double MEventViewer::snapSeconds(double seconds, int32_t, int32_t direction)
{
    if (seconds <= 0.0)
        return 0.0;
    PTimeSnapper* snapper = getSnapper();
    if (!snapper)
        return seconds;
    TTime time(TTimeDomain::seconds(), seconds);
    snapper->snap(time, nullptr, direction);
    return time.getValueIn(TTimeDomain::seconds());
}

bool MEventViewer::hasEventsFor(bool selectedOnly, CmObjectPredicate* test)
{
    if (selectedOnly) {
        GSelection* selection = getSelection();
        if (!selection || selection->getCount() == 0)
            return false;
        if (!test)
            return true;
        std::unique_ptr<CmIterator> iterator(selection->createIterator());
        while (iterator && !iterator->isDone())
            if (test->accept(iterator->next()))
                return true;
        return false;
    }
    for (int32_t i = 0; i < countContexts(); ++i) {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, getContextAt(i)));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr)
            if (!test || test->accept(event))
                return true;
    }
    return false;
}

// ---- accessors ----------------------------------------------------------------------------------

void MEventViewer::prepareAccessor(MAccessor* accessor, MContext* context)
{
    MEditContext* edit = fCast<MEditContext>(context);
    MContext* parent = edit ? edit->getParent() : nullptr;
    if (!accessor || !parent || !context->getEvent())
        return;
    PartFilters& filters = partFilters();
    filters.startBefore.threshold = context->fromSeconds(parent->getEndSeconds(context->getEvent()));
    filters.endFrom.threshold = context->fromSeconds(parent->getStartSeconds(context->getEvent()));
    filters.endFrom.context = context;
    filters.list.clear();
    filters.list.add(&filters.startBefore);
    filters.list.add(&filters.endFrom);
    if (CmObjectPredicate* existing = accessor->getFilter(); existing && existing != &filters.list)
        filters.list.add(existing);
    accessor->setFilter(&filters.list);
}

// ---- changes ------------------------------------------------------------------------------------

void MEventViewer::update(CmObject* sender, int32_t code)
{
    MEventSelection* selection = fCast<MEventSelection>(getSelection());
    if (sender && sender == getEvent()) {
        if (editFlags_ & kSkipNextChange) {
            setEditFlag(kSkipNextChange, false);
            return;
        }
        if (selection)
            selection->update(this, 1);
    } else if (sender && sender == getContext()) {
        if (selection)
            selection->update(this, 1);
    }
    MTimeView::update(sender, code);
}

bool MEventViewer::snapToScale(int32_t& y, int32_t)
{
    int32_t value = 0;
    if (yToValue(y, value)) {
        int32_t top = 0;
        y = valueToY(value, top) ? top : 0;
    } else {
        y = 0;
    }
    return true;
}

// ---- commands -----------------------------------------------------------------------------------

int32_t MEventViewer::handleMessage(FMessage& message)
{
    if (message.isName("Redraw Events")) {
        invalidate();
        return 1;
    }
    if (message.isName("Move Events Prepare"))
        return -1;
    if (!message.isId(kActionExecute) && !message.isId(kActionQueryState))
        return MTimeView::handleMessage(message);
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action)
        return -1;
    const bool query = message.isId(kActionQueryState);
    if (named(action->getCategory(), "Edit"))
        if (const int32_t answer = handleEdit(*action, query))
            return answer;
    if (named(action->getCategory(), "Color"))
        return handleColor(*action, query);
    if (named(action->getCategory(), "Nudge") && (editFlags_ & kNudgeable)) {
        GSelection* selection = getSelection();
        if (selection && selection->getKind() == GSelection::kObjectKind)
            return nudgeSelection(*action, query);
    }
    if (named(action->getCategory(), "Nudge"))
        if (GSelection* selection = getSelection(); selection && selection->getKind() == GSelection::kRangeKind)
            return nudgeRangeSelection(*action, query);
    if (named(action->getCategory(), "Navigate"))
        if (const int32_t answer = handleNavigate(*action, query))
            return answer;
    return MTimeView::handleMessage(message);
}

int32_t MEventViewer::handleEdit(GAction& action, bool query)
{
    const CmCString& name = action.getName();
    if (named(name, "Select All")) {
        if (!query)
            (void)selectAll(true);
        return 1;
    }
    if (named(name, "Select None")) {
        if (query) {
            GSelection* selection = getSelection();
            return selection && !selection->isEmpty() ? 1 : 0;
        }
        (void)selectAll(false);
        return 2;
    }
    if (named(name, "Select in Loop"))
        return selectInLoop(query);
    if (named(name, "Open"))
        return openEditorFor(action, query, nullptr);
    if (named(name, "Insert EditLanes"))
        return insertEditLanes(action, query);
    if (named(name, "Mute Objects"))
        return muteEvents(action, kMute, query);
    if (named(name, "Unmute Objects"))
        return muteEvents(action, kUnmute, query);
    if (named(name, "Mute/Unmute Objects"))
        return muteEvents(action, kToggleMute, query);
    GSelection* selection = getSelection();
    const bool events = selection && selection->getKind() == GSelection::kObjectKind;
    if (selection && selection->getKind() == GSelection::kRangeKind)
        if (const int32_t answer = handleRangeEdit(action, query))
            return answer;
    if (named(name, "Move"))
        return events ? moveOrCopyEvents(action, query) : 0;
    if (named(name, "Duplicate"))
        return action.getObject("Destination") ? moveOrCopyEvents(action, query) : duplicateSelection(action, query);
    if (named(name, "Move to Cursor"))
        return events ? moveToCursor(action, query) : 0;
    if (named(name, "Repeat"))
        return repeatSelection(action, query);
    if (const int32_t answer = handleEventEdit(action, query, events))
        return answer;
    return 0;
}

int32_t MEventViewer::handleEventEdit(GAction& action, bool query, bool events)
{
    const CmCString& name = action.getName();
    if (named(name, "Size"))
        return sizeEvents(action, query);
    if (named(name, "Split At Cursor"))
        return splitAtCursor(action, query);
    if (named(name, "Split Loop"))
        return splitLoop(action, query);
    if (named(name, "Split"))
        return splitAtPoint(action, query);
    if (named(name, "Glue"))
        return glueEvents(action, query);
    if (named(name, "Move to Front") || named(name, "Move to Back"))
        return moveToFrontOrBack(action, named(name, "Move to Front"), query);
    if (named(name, "Delete") && (events || action.getObject("Object")))
        return deleteEvents(action, query);
    if (!events)
        return 0;
    if (named(name, "Cut"))
        return cutEvents(action, query);
    if (named(name, "Copy"))
        return copyEvents(action, query);
    if (named(name, "Paste") || named(name, "Paste Time"))
        return pasteEvents(action, named(name, "Paste Time"), query, false);
    if (named(name, "Lock") || named(name, "Unlock"))
        return (editFlags_ & kLockable) ? lockEvents(action, named(name, "Lock"), query) : 0;
    return 0;
}

int32_t MEventViewer::handleColor(GAction& action, bool query)
{
    if (named(action.getName(), "Setup Changed")) {
        UWindow* window = fCast<UWindow>(getWindow());
        if (UWindow* owner = window ? window->getOwnerWindow() : nullptr) {
            FMessage message(kActionExecute);
            message.setObject("Action", &action, false);
            owner->handleMessage(message);
        }
    }
    if (named(action.getName(), "Apply")) {
        // Only a change of the project's own colour set colours events.
        PColorController* colors = PColorController::get();
        MEvent* root = getEvent();
        CmObject* set = action.getObject("ColorSet");
        if (colors && root && set && set == static_cast<CmObject*>(colors->getEventColors(root)))
            return colorizeEvents(action, query);
    }
    return 1;
}

int32_t MEventViewer::handleNavigate(GAction& action, bool query)
{
    const CmCString& name = action.getName();
    const bool add = named(name, "Add Left") || named(name, "Add Right");
    const bool right = named(name, "Right") || named(name, "Add Right");
    if (!add && !right && !named(name, "Left"))
        return 0;
    if (!query)
        navigate(right, add);
    return 1;
}
