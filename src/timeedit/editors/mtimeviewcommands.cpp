// MTimeView's commands: the transport commands that use the selection (locators, locate, loop and
// play around it), locating to neighbouring event edges, the named tool messages, the transport
// following the mouse during manipulations and drags, the drag feedback text and the default keys.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/mcontext.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/ukeycode.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/prangeselectmanipulator.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/tdifftimevalue.h"
#include "transport/tgtransport.h"
#include "transport/transportdevice.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

namespace {

bool timeViewCommandsNamed(const CmCString& text, const char* name) { return text.getText() && std::strcmp(text.getText(), name) == 0; }

TTime timeViewCommandsSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }

// The pre- or post-roll of a play command: a roll of 0 counts as 2 s.
constexpr double kDefaultRoll = 2.0;

// Play modes: bits 0x1 play from, 0x2 play up to, 0x4 the selection's start, 0x8 its end, 0x10 the
// whole range.
constexpr int32_t kPlayFrom = 0x1;
constexpr int32_t kPlayUpTo = 0x2;
constexpr int32_t kAtStart = 0x4;
constexpr int32_t kWholeRange = 0x10;

int32_t playMode(const CmCString& name)
{
    static const struct {
        const char* name;
        int32_t mode;
    } kModes[] = {
        {"Play from Selection Start", 5}, {"Play from Selection End", 9}, {"Play to Selection Start", 6},
        {"Play to Selection End", 10},    {"Play Selection Range", 16},
    };
    for (const auto& entry : kModes)
        if (timeViewCommandsNamed(name, entry.name))
            return entry.mode;
    return 0;
}

bool isTransportPlaying(TGTransport* transport)
{
    return transport && transport->getState() == TGTransport::kRunning;
}

bool registerTimeViewKeys()
{
    static const GCommandTableRow kRows[] = {
        {"Edit", "Left Selection Side to Cursor", {'e', 0, 0}},
        {"Edit", "Right Selection Side to Cursor", {'d', 0, 0}},
        {"Edit", "Select from Start to Cursor", {0, 0, 0}},
        {"Edit", "Select from Cursor to End", {0, 0, 0}},
        {"Transport", "Locators to Selection", {'p', 0, 0}},
        {"Transport", "Locate Selection", {'l', 0, 0}},
        {"Transport", "Loop Selection", {'g', 0, UKeyCode::kShift}},
    };
    GCommandManager::get().registerCommands(kRows, int32_t(sizeof kRows / sizeof kRows[0]));
    return true;
}

FInitializer timeViewStartup(MTimeView::registerStartup, "MTimeView");

} // namespace

bool MTimeView::registerStartup() { return registerTimeViewKeys(); }

int32_t MTimeView::handleMessage(FMessage& message)
{
    if (message.isId(kActionExecute) || message.isId(kActionQueryState)) {
        if (auto* action = fCast<GAction>(message.getObject("Action"))) {
            const bool query = message.isId(kActionQueryState);
            int32_t answer = 0;
            if (timeViewCommandsNamed(action->getCategory(), "Edit"))
                answer = handleEditCommand(*action, query);
            else if (timeViewCommandsNamed(action->getCategory(), "Transport"))
                return handleTransportCommand(*action, query);
            if (answer != 0)
                return answer;
            if (MEventEditMethods* methods = getContextObjectFor(nullptr))
                if (const int32_t own = methods->handleAction(getContext(), action, query); own != 0)
                    return own;
        }
        return PTimeView::handleMessage(message);
    }
    if (message.isName("Snap Time")) {
        if (auto* time = fCast<TTimeValue>(message.getObject("Time"))) {
            TTime snapped = time->getTime();
            snapTime(snapped, message.getInt("Vertical"), message.getObject("Manipulator"), 0);
            time->setTime(snapped);
        }
        return PTimeView::handleMessage(message);
    }
    if (message.isName("Get Object Times")) {
        auto* event = fCast<MEvent>(message.getObject("Object"));
        auto* left = fCast<TTimeValue>(message.getObject("Left"));
        auto* right = fCast<TTimeValue>(message.getObject("Right"));
        MContext* context = event ? findContextFor(event) : nullptr;
        if (!left || !right || !context)
            return 0;
        left->setTime(timeViewCommandsSeconds(context->getStartSeconds(event)));
        right->setTime(timeViewCommandsSeconds(context->getEndSeconds(event)));
        return 1;
    }
    if (message.isName("ToolConfigure")) {
        CmObject* tool = message.getObject("Tool");
        if (fCast<GSelectTool>(tool)) {
            setSizingMode(message.getInt("OptionTag"));
            return 1;
        }
        return 0;
    }
    return PTimeView::handleMessage(message);
}

int32_t MTimeView::handleEditCommand(GAction& action, bool query)
{
    const CmCString& name = action.getName();
    if (timeViewCommandsNamed(name, "Left Selection Side to Cursor") || timeViewCommandsNamed(name, "Right Selection Side to Cursor"))
        return moveSelectionSideToCursor(timeViewCommandsNamed(name, "Left Selection Side to Cursor"), query);
    if (timeViewCommandsNamed(name, "Select from Start to Cursor") || timeViewCommandsNamed(name, "Select from Cursor to End"))
        return selectToCursor(timeViewCommandsNamed(name, "Select from Start to Cursor"), query);
    if (timeViewCommandsNamed(name, "Move Insert Cursor To Part Start")) {
        auto* edit = fCast<MEditContext>(getContext());
        MContext* parent = edit ? edit->getParent() : nullptr;
        MEvent* part = edit ? edit->getEvent() : nullptr;
        PTimeEditController* controller = getTimeEditController();
        if (!parent || !part || !controller)
            return -1;
        if (!query)
            controller->setTimeValueTime(timeViewCommandsSeconds(parent->getStartSeconds(part)));
        return 1;
    }
    return 0;
}

int32_t MTimeView::handleTransportCommand(GAction& action, bool query)
{
    const CmCString& name = action.getName();
    auto* controller = fCast<MTimeEditController>(getTimeEditController());
    GSelection* selection = getSelection();
    TransportDevice* device = TransportDevice::get();
    TGTransport* transport = TGTransport::get();

    const bool locators = timeViewCommandsNamed(name, "Locators to Selection");
    if (locators || timeViewCommandsNamed(name, "Locate Selection") || timeViewCommandsNamed(name, "Locate Selection End") ||
        timeViewCommandsNamed(name, "Loop Selection")) {
        TTime start;
        TTime end;
        if (!selection || !getTimeScale() || !getSelectionRange(selection, start, end))
            return 0;
        if (controller && controller->isDetached()) {
            // A detached editor has no locators of its own here: only the transport's exist.
            return -1;
        }
        if (query)
            return 1;
        if (!device)
            return -1;
        if (timeViewCommandsNamed(name, "Loop Selection"))
            device->setLocators(start, end, true);
        else if (locators)
            device->setLocators(start, end, false);
        else
            device->locateTo(timeViewCommandsNamed(name, "Locate Selection") ? start : end);
        return 1;
    }
    if (timeViewCommandsNamed(name, "Locate Next Event") || timeViewCommandsNamed(name, "Locate Previous Event")) {
        if (query)
            return 1;
        if (fCast<MTimeView>(getParent()))
            return 0; // the enclosing view answers
        const double now = transport ? transport->getPositionTime().getSeconds() : 0.0;
        const double next = findNeighbourEventTime(now, timeViewCommandsNamed(name, "Locate Next Event"));
        if (next != now && device)
            device->locateTo(timeViewCommandsSeconds(next));
        return 1;
    }
    if (timeViewCommandsNamed(name, "Locate Selection Grab")) {
        TTime start;
        if (!selection || !getSelectionStart(selection, start))
            return 0;
        if (query)
            return 1;
        if (device)
            device->locateTo(start);
        return 1;
    }
    int32_t mode = playMode(name);
    if (timeViewCommandsNamed(name, "Play Selection Range") && (!selection || selection->isEmpty()) && fCast<GSelectTool>(getTool())) {
        if (query) {
            if (!selection)
                return -1;
            if (auto* range = fCast<PRangeSelection>(selection))
                return range->getState() > PRangeSelection::kPoint ? 1 : -1;
            return selection->getCount() > 0 ? 1 : -1;
        }
        if (transport)
            isTransportPlaying(transport) ? transport->stop() : transport->start();
    }
    if (!selection)
        return 0;
    if (mode == kWholeRange && !query && isTransportPlaying(transport)) {
        transport->stop();
        mode = 0;
    }
    if (mode == 0)
        return 0;
    TTime start;
    TTime end;
    if (!getSelectionRange(selection, start, end))
        return 0;
    if (query)
        return 1;
    if (!transport)
        return -1;
    const bool prePost = device && device->isUsePrePost();
    const double preRoll = device ? device->getPreRollTime().getSeconds() : 0.0;
    const double postRoll = device ? device->getPostRollTime().getSeconds() : 0.0;
    const double s = start.getSeconds();
    const double e = end.getSeconds();
    double stopAt = 0.0;
    double locateAt = 0.0;
    if (mode == kWholeRange) {
        stopAt = prePost ? e + postRoll : e;
        locateAt = prePost ? s - preRoll : s;
    } else if (mode & kPlayFrom) {
        const double at = (mode & kAtStart) ? s : e;
        locateAt = at;
        stopAt = at + (postRoll == 0.0 ? kDefaultRoll : postRoll);
    } else if (mode & kPlayUpTo) {
        const double at = (mode & kAtStart) ? s : e;
        stopAt = at;
        locateAt = at - (preRoll == 0.0 ? kDefaultRoll : preRoll);
    }
    transport->setStopTime(stopAt, false);
    transport->locate(timeViewCommandsSeconds(locateAt));
    // Starting while the locate still waits in the queue would play from the old position: a
    // transport that does not take the locate in time is left stopped.
    if (!transport->waitForCommands())
        return -1;
    transport->setStopTime(stopAt, true);
    transport->start();
    return 1;
}

// ---- Neighbouring event edges ------------------------------------------------------------------

double MTimeView::findNeighbourEventTime(double time, bool next)
{
    if (!fCast<GViewer>(getFirstView()))
        return findOwnNeighbourEventTime(time, next);
    int32_t x0 = 0;
    if (PTimeScale* scale = getTimeScale())
        (void)scale->timeToX(timeViewCommandsSeconds(time), x0);
    std::vector<MTimeView*> children;
    bool anySelected = false;
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* view = fCast<MTimeView>(child)) {
            children.push_back(view);
            MContext* context = view->getContext();
            MTrackEvent* track = context ? context->getTrackEvent() : nullptr;
            anySelected = anySelected || (track && track->isSelected());
        }
    double result = time;
    bool found = false;
    for (MTimeView* view : children) {
        MContext* context = view->getContext();
        MTrackEvent* track = context ? context->getTrackEvent() : nullptr;
        if (anySelected && !(track && track->isSelected()))
            continue;
        const double candidate = view->findOwnNeighbourEventTime(time, next);
        int32_t x = 0;
        PTimeScale* scale = view->getTimeScale();
        if (scale && scale->timeToX(timeViewCommandsSeconds(candidate), x) && x == x0)
            continue; // on the position's own pixel
        if (!found || std::abs(candidate - time) < std::abs(result - time)) {
            result = candidate;
            found = true;
        }
    }
    return result;
}

double MTimeView::findOwnNeighbourEventTime(double time, bool next)
{
    MContext* context = getContext();
    MTrackEvent* track = context ? context->getTrackEvent() : nullptr;
    if (track && (track->getFlags() & MEvent::kMuted))
        return time;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, context));
    PTimeScale* scale = getTimeScale();
    if (!accessor || !scale)
        return time;
    auto xOf = [&](double at) {
        int32_t x = 0;
        (void)scale->timeToX(timeViewCommandsSeconds(at), x);
        return x;
    };
    const int32_t x0 = xOf(time);
    bool haveStart = false;
    bool haveEnd = false;
    double start = 0.0;
    double end = 0.0;
    if (next) {
        accessor->toFirst();
        while (MEvent* event = accessor->getNext()) {
            const double s = context->getStartSeconds(event);
            const double e = context->getEndSeconds(event);
            if (!haveStart && xOf(s) > x0) {
                start = s;
                haveStart = true;
            }
            if (!haveEnd && xOf(e) > x0) {
                end = e;
                haveEnd = true;
            }
            if (haveStart && haveEnd)
                return std::min(start, end);
        }
        return haveStart ? start : haveEnd ? end : time;
    }
    if (time == 0.0)
        return time;
    accessor->toLast();
    while (MEvent* event = accessor->getPrevious()) {
        const double s = context->getStartSeconds(event);
        const double e = context->getEndSeconds(event);
        if (!haveStart && xOf(s) < x0) {
            start = s;
            haveStart = true;
        }
        if (!haveEnd && xOf(e) < x0) {
            end = e;
            haveEnd = true;
        }
        if (haveStart && haveEnd)
            break;
    }
    const double result = haveStart && haveEnd ? std::max(start, end) : haveStart ? start : haveEnd ? end : time;
    return result == time ? 0.0 : result;
}

// ---- Transport following -----------------------------------------------------------------------

namespace {

bool followsEditing(TransportDevice* device) { return device && device->isEditMode() && device->isStopped(); }

void flushDisplay()
{
    if (UController* controller = UController::get())
        controller->flushPaintAndTimers();
}

} // namespace

bool MTimeView::trackManipulation(GManipulator* manipulator, const UPoint& where)
{
    GTool* tool = getTool();
    if (!tool)
        if (auto* parent = fCast<GViewer>(getParent()))
            tool = parent->getTool();
    TransportDevice* device = TransportDevice::get();
    const bool ignored = (tool && (tool->isKindOf("PZoomTool") || fCast<GDrawTool>(tool))) || !manipulator ||
                         manipulator->isKindOf<PRangeSelectManipulator>() || fCast<GSelectManipulator>(manipulator) ||
                         !followsEditing(device);
    if (!ignored) {
        if (TTime time(TTimeDomain::seconds(), 0.0); xToTime(where.x, time)) {
            snapTime(time, where.y, manipulator, 0);
            if (manipulator->getState() == 3) {
                device->locateTo(time);
            } else {
                device->setRunningTimeDeferred(time);
                flushDisplay();
            }
        }
    }
    return PTimeView::trackManipulation(manipulator, where);
}

bool MTimeView::onDragOver(const UPoint& where, UDragPack* pack)
{
    TransportDevice* device = TransportDevice::get();
    if (pack && followsEditing(device)) {
        // Dragged material of this view is placed by its frame's left edge, not by the pointer.
        const bool own = pack->isSource(this) && !pack->getFeedbackRect().isEmpty();
        const int32_t x = own ? where.x - pack->getGrabOffset().x : where.x;
        if (TTime time(TTimeDomain::seconds(), 0.0); xToTime(x, time)) {
            snapTime(time, where.y, pack, 0);
            device->setRunningTimeDeferred(time);
            flushDisplay();
        }
    }
    return PTimeView::onDragOver(where, pack);
}

bool MTimeView::getDragFeedbackText(const UPoint& where, UDragPack* pack, CmCString& text)
{
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return true;
    TTime at(scale->getDisplayDomain(), 0.0);
    (void)xToTime(where.x, at);
    snapTime(at, where.y, pack, 0);
    auto format = [&](const TTime& time) {
        FRef<TTimeValue> value = FRef<TTimeValue>::adopt(new TTimeValue(time, true));
        value->getText(text);
    };
    format(at);
    GSelection* selection = getSelection();
    if (!pack || !pack->isSource(this) || !selection || selection->getKind() != GSelection::kObjectKind)
        return true;
    // The anchor: the snap point of the earliest selected event.
    bool found = false;
    double earliest = 0.0;
    double anchor = 0.0;
    std::unique_ptr<CmIterator> iterator(selection->createIterator());
    while (iterator && !iterator->isDone()) {
        auto* event = fCast<MEvent>(iterator->next());
        MContext* context = event ? findContextFor(event) : nullptr;
        if (!context)
            continue;
        const double start = context->getStartSeconds(event);
        if (!found || start < earliest) {
            earliest = start;
            anchor = context->eventTimeToSeconds(event, event->getSnapOffset());
            found = true;
        }
    }
    if (!found)
        return true;
    const TTime anchorTime(scale->getDisplayDomain(), timeViewCommandsSeconds(anchor));
    if (pack->getFlags() & UDragPack::kHoldX) {
        at = anchorTime;
        format(at);
    }
    const bool after = !at.isBefore(anchorTime);
    FRef<TDiffTimeValue> distance = FRef<TDiffTimeValue>::adopt(new TDiffTimeValue(anchorTime, at));
    CmCString difference;
    distance->getText(difference);
    CmCString composed;
    composed.append(text.getText());
    composed.append(after ? " (+" : " (");
    composed.append(difference.getText());
    composed.append(")");
    text = composed;
    return true;
}

void MTimeView::followNudge(const TTimeDomain& display, double step, bool move, bool startEdge)
{
    TTransportDevice* transport = TTransportDevice::get();
    if (transport && !transport->isStopped())
        return;
    PTimeScale* scale = getTimeScale();
    URect selected;
    URect visible;
    if (scale && getSelectionRect(getSelection(), selected) && getVisibleRect(visible)) {
        if (selected.getWidth() < visible.getWidth()) {
            makeRectVisible(selected);
        } else {
            // Too wide to show whole: the view follows by one step.
            TTime left(TTimeDomain::seconds(), 0.0);
            scale->xToTime(visible.left, left);
            const double x = scale->timeToX(TTime(display, left.getValueIn(display) + step));
            makePointVisible(UPoint(std::max(int32_t(x), 0), visible.top));
        }
    }
    if (transport && transport->isEditMode()) {
        const char* locate = move ? "Locate Selection Grab" : startEdge ? "Locate Selection" : "Locate Selection End";
        GCommand command("Transport", locate, static_cast<const char*>(nullptr));
        command.execute(0);
    }
}

void MTimeView::addMovesKeepingDistances(MCommandBuilder& builder, const std::vector<EventInContext>& events,
                                         double earliestStart, double target)
{
    MContext* overlapContext = nullptr;
    MRemoveOverlapsPostCommand* overlaps = nullptr;
    for (const EventInContext& entry : events) {
        const double offset = entry.context->getStartSeconds(entry.event) - earliestStart;
        builder.moveEvent(entry.event, entry.context, entry.context->startFromSeconds(entry.event, target + offset),
                          false, -1);
        MEventEditMethods* methods = entry.context->getEditMethods();
        if (!methods || !methods->deleteOverlaps())
            continue;
        if (entry.context != overlapContext) {
            overlapContext = entry.context;
            overlaps = new MRemoveOverlapsPostCommand(entry.context, entry.event);
            builder.addPostCommand(overlaps);
        } else {
            overlaps->addEvent(entry.event);
        }
    }
}

std::vector<MEvent*> MTimeView::stackTops(std::vector<MEvent*> events, MContext& context)
{
    std::stable_sort(events.begin(), events.end(), [](const MEvent* a, const MEvent* b) {
        if (a->getVerticalValue() != b->getVerticalValue())
            return a->getVerticalValue() < b->getVerticalValue();
        if (a->getPriority() != b->getPriority())
            return a->getPriority() < b->getPriority();
        return a->getStart() < b->getStart();
    });
    auto near = [](double a, double b) { return a == b || std::fabs(a - b) < kStackTolerance; };
    std::vector<MEvent*> tops;
    for (size_t i = 0; i < events.size();) {
        const double start = context.getStartSeconds(events[i]);
        const double end = context.getEndSeconds(events[i]);
        size_t last = i;
        while (last + 1 < events.size() && near(context.getStartSeconds(events[last + 1]), start) &&
               near(context.getEndSeconds(events[last + 1]), end))
            ++last;
        tops.push_back(events[last]);
        i = last + 1;
    }
    return tops;
}

MEvent* MTimeView::findEventBelow(MAccessor& accessor, MContext& context, MEvent* event, double tolerance,
                                  const std::function<bool(MEvent*)>& skip)
{
    const double start = context.getStartSeconds(event);
    const double end = context.getEndSeconds(event);
    auto near = [tolerance](double a, double b) { return a == b || std::fabs(a - b) < tolerance; };
    MEvent* below = nullptr;
    for (const bool forwards : {true, false}) {
        accessor.setCurrent(event);
        while (MEvent* other = forwards ? accessor.getNext() : accessor.getPrevious()) {
            if (other == event || skip(other))
                continue;
            const double otherStart = context.getStartSeconds(other);
            const double otherEnd = context.getEndSeconds(other);
            if (otherStart > end || otherEnd < start || near(otherEnd, start) || near(otherStart, end))
                break;
            if (other->getPriority() <= event->getPriority() && (!below || other->getPriority() > below->getPriority()))
                below = other;
        }
    }
    return below;
}
