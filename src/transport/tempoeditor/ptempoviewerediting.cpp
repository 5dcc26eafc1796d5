// The tempo lane's mouse editing: what each tool's press does, the drag constraint and snapping, the
// drag's feedback text, the draw gesture that paints tempo events, and the tool bar's kind and tempo.
#include "transport/tempoeditor/ptempoviewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempocommands.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/ptimescale.h"
#include "tools/perasetool.h"
#include "transport/ttimevalue.h"

namespace {

UTranslatableString kInsertTempo("Insert Tempo");
UTranslatableString kInsertTempi("Insert Tempi");
UTranslatableString kSetTempoKind("Set Tempo Kind");
UTranslatableString kSetTempo("Set Tempo");
UTranslatableString kRemoveTempo("Remove Tempo");

constexpr int32_t kTempoViewerEditingAltKey = 2;
// How near the line a click selects the segment there, and how far the draw gesture must move
// away from its own last insertion before that insertion stays.
constexpr int32_t kCurveDistance = 5;
constexpr int32_t kKeepDistance = 7;

// One draw gesture at a time in the whole program: its macro, where it stepped and inserted last.
struct DrawGesture {
    MMacroCommand* macro = nullptr; // counted
    int32_t lastStepX = 0;
    int32_t lastInsertX = 0;
    MEvent* lastInserted = nullptr; // in the track while the gesture runs
    int32_t target = 0;             // not 0: the gesture only follows the mouse

    void dropMacro()
    {
        if (macro)
            macro->release();
        macro = nullptr;
    }
};

DrawGesture& gesture()
{
    static DrawGesture state;
    return state;
}

// The text beside the mouse during a draw gesture.
class TempoFeedback : public GStringFeedbackProvider {
public:
    explicit TempoFeedback(PTempoViewer* lane) : lane_(lane) {}
    bool getFeedbackString(UView*, const UPoint& where, CmCString& out) override
    {
        return lane_->getFeedbackText(where, nullptr, out);
    }

private:
    PTempoViewer* lane_; // the gesture's lane, which outlives the manipulator
};

int32_t tempoViewerEditingHeldModifiers()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

// The first tempo event is the start of the map: the gesture never takes it away.
bool isRemovable(const MEvent* event) { return event && event->isEditable() && !event->hasEditLock(); }

void clearSelection(GViewer* lane)
{
    GSelection* selection = lane->getSelection();
    if (!selection || selection->isEmpty())
        return;
    lane->selectionWillChange(selection);
    selection->removeAll();
}

bool tempoViewerEditingNamed(const CmCString& text, const char* name) { return text.getText() && std::strcmp(text.getText(), name) == 0; }

} // namespace

double PTempoViewer::snappedTickAt(int32_t x, int32_t y)
{
    MContext* context = getContext();
    if (!context)
        return 0.0;
    TTime time(TTimeDomain::seconds(), 0.0);
    xToTime(x, time);
    double seconds = time.getSeconds();
    if (seconds <= 0.0) {
        seconds = 0.0;
    } else {
        TTime snapped(TTimeDomain::seconds(), seconds);
        snapTime(snapped, y, nullptr, PTimeScale::kSnapNearest);
        seconds = std::max(0.0, snapped.getSeconds());
    }
    return std::floor(context->fromSeconds(seconds) + 0.5);
}

GManipulator* PTempoViewer::forwardToViewerAt(GTool* tool, const UPoint& where)
{
    if (!tool)
        return nullptr;
    if (isRehearsalMode()) {
        if (fCast<PEraseTool>(tool))
            return new GNullManipulator(false);
        // Any drag with these tools sets the rehearsal tempo.
        if (fCast<GSelectTool>(tool) || fCast<GDrawTool>(tool))
            return new GDirectManipulator(this, where, 0, nullptr);
    }
    if (fCast<GSelectTool>(tool))
        return (tempoViewerEditingHeldModifiers() & kTempoViewerEditingAltKey) ? insertAt(where) : selectSegmentAt(where);
    if (fCast<GDrawTool>(tool) && !isRehearsalMode()) {
        gesture().target = 0;
        return new GDirectManipulator(this, where, GDirectManipulator::kScroll | GDirectManipulator::kSnap, this);
    }
    return nullptr;
}

GManipulator* PTempoViewer::insertAt(const UPoint& where)
{
    MContext* context = getContext();
    MDataNode* node = getTempoNode();
    if (findObjectAt(where) || !context || !node)
        return nullptr;
    const double ticks = snappedTickAt(where.x, where.y);
    const double bpm = yToTempo(where.y);
    const int32_t kind = newTempoKind_ ? newTempoKind_->getValue() : kJump;
    clearSelection(this);

    auto* event = new MTempoEvent(ticks, float(bpm), kind);
    // Kept past the macro: a refused insertion leaves the event with the command, which lets it go.
    FRef<MTempoEvent> keep = FRef<MTempoEvent>::retain(event);
    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    macro->addCommand(new MInsertCommand(event, node));
    macro->executeIfNotEmpty(kInsertTempo.getText(), context->getRoot());
    macro = nullptr;
    if (event->getParentNode() != node)
        return new GNullManipulator(true);

    selectEvent(event, true);
    setViewerFlag(kSelectionShown, true);
    FDependencies::flushDeferred();
    UController* controller = UController::get();
    GSelection* selection = getSelection();
    if (controller && selection && controller->detectDrag()) {
        selection->retain(); // the package holds the selection for the drag; the lane keeps owning it
        FRef<UDragPack> pack = FRef<UDragPack>::adopt(new UDragPack(selection, this, 0));
        URect bounds;
        if (getSelectionRect(selection, bounds))
            pack->setFeedbackRect(bounds);
        static_cast<void>(pack->doDragDrop());
    }
    return new GNullManipulator(true);
}

GManipulator* PTempoViewer::selectSegmentAt(const UPoint& where)
{
    MContext* context = getContext();
    auto* node = fCast<MTempoTrackNode>(getTempoNode());
    if (!context || !node)
        return nullptr;
    TTime time(TTimeDomain::seconds(), 0.0);
    xToTime(where.x, time);
    const double pos = std::floor(context->fromSeconds(time.getSeconds()) + 0.5);
    TTempoTrack* curve = context->getRoot() ? context->getRoot()->getTempoInterface() : nullptr;
    const double tempoThere = curve ? curve->getTempo(pos) : 120.0;
    const bool onCurve = std::abs(where.y - tempoToY(tempoThere)) <= kCurveDistance;

    MTempoEvent* previous = nullptr;
    MTempoEvent* hit = nullptr;
    for (int32_t index = 0; index < node->countEvents() && !hit; ++index) {
        auto* event = fCast<MTempoEvent>(node->getEventAt(index));
        if (!event)
            continue;
        URect handle;
        getEventRect(event, context, handle);
        if (where.x >= handle.left && where.x < handle.right && where.y >= handle.top && where.y < handle.bottom)
            return nullptr; // the tool selects and drags the event itself
        if (previous && !onCurve && event->getFunction() == kJump && where.x >= handle.left - 1 &&
            where.x <= handle.left + 9) {
            const int32_t y1 = tempoToY(previous->getTempo());
            const int32_t y2 = tempoToY(event->getTempo());
            if (where.y >= std::min(y1, y2) && where.y <= std::max(y1, y2))
                hit = event;
        }
        if (!hit && event->getStart() > pos && onCurve)
            hit = event;
        if (!hit)
            previous = event;
    }
    if (!hit)
        return nullptr;
    clearSelection(this);
    if (previous)
        selectEvent(previous, true);
    selectEvent(hit, true);
    if (GSelection* selection = getSelection())
        selectionChanged(selection);
    return new GNullManipulator(true);
}

bool PTempoViewer::snapPoint(UPoint& where, CmObject* source)
{
    if (isRehearsalMode())
        return true;
    if (fCast<UDragPack>(source)) {
        MDataNode* node = getTempoNode();
        GSelection* selection = getSelection();
        MEvent* first = node ? node->getEventAt(0) : nullptr;
        if (first && selection && selection->contains(first)) {
            // The first event never leaves position 0.
            where.x = tickToX(0.0);
            return true;
        }
    }
    where.x = std::max(where.x, 0);
    if (isSnapOn()) {
        TTime time(TTimeDomain::seconds(), 0.0);
        xToTime(where.x, time);
        snapTime(time, where.y, nullptr, PTimeScale::kSnapNearest);
        timeToX(time, where.x);
    }
    return true;
}

bool PTempoViewer::snapTime(TTime& time, int32_t, CmObject*, int32_t mode)
{
    PTimeScale* scale = getTimeScale();
    MContext* context = getContext();
    MRoot* root = context ? context->getRoot() : nullptr;
    if (isRehearsalMode() || !isSnapOn() || !scale)
        return false;
    if (!scale->getDisplayDomain().isMusical()) {
        scale->snapTime(time, mode, true);
        return true;
    }
    MSignatureTrackEvent* signatures = root ? root->getSignatureTrack() : nullptr;
    TTempoTrack* tempo = root ? root->getTempoInterface() : nullptr;
    if (!signatures || !tempo)
        return false;
    const bool musical = time.getDomain().isMusical();
    const double ticks = musical ? time.getValue() : tempo->secondsToMusical(time.getSeconds());
    const int32_t snapped = signatures->snapToBar(int32_t(std::clamp(ticks, 0.0, 2147483647.0)), 0, 0);
    if (musical)
        time.setValue(snapped);
    else
        time.assign(TTime(TTimeDomain::seconds(), tempo->musicalToSeconds(snapped)));
    return true;
}

bool PTempoViewer::getFeedbackText(const UPoint& where, UDragPack*, CmCString& out)
{
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return false;
    // The time at the point in the ruler's format.
    TTime time(scale->getDisplayDomain(), 0.0);
    xToTime(where.x, time);
    FRef<TTimeValue> value = FRef<TTimeValue>::adopt(new TTimeValue(time.getDomain()));
    value->setTime(time);
    CmCString timeText;
    value->getText(timeText);
    updateMouseTempo(where.y);
    char text[160];
    snprintf(text, sizeof text, "%s / %.2lf bpm", timeText.getText() ? timeText.getText() : "", yToTempo(where.y));
    out = text;
    return true;
}

void PTempoViewer::removeInGesture(MEvent* event)
{
    DrawGesture& state = gesture();
    selectEvent(event, false);
    auto* command = new MRemoveCommand(event, getTempoNode());
    command->performDirect();
    state.macro->addCommand(command);
}

bool PTempoViewer::manipulateDirect(GManipulator* manipulator, const UPoint& where)
{
    updateMouseTempo(where.y);
    if (isRehearsalMode()) {
        track_->setRehearsalTempo(float(yToTempo(where.y)));
        return true;
    }
    auto* direct = fCast<GDirectManipulator>(manipulator);
    if (!direct || !direct->getData())
        return false;
    DrawGesture& state = gesture();
    if (state.target != 0)
        return true;
    MContext* context = getContext();
    MDataNode* node = getTempoNode();
    if (!context || !node)
        return false;
    const int32_t phase = manipulator->getState();
    if (phase == kManipulationFirst) {
        clearSelection(this);
        setViewerFlag(kSelectionShown, true);
        state.dropMacro();
        state.macro = new MMacroCommand;
        state.lastStepX = state.lastInsertX = where.x;
        state.lastInserted = nullptr;
        manipulator->addHook(new GStringFeedbackManipHook(new TempoFeedback(this)));
    }
    if ((phase == kManipulationFirst || phase == kManipulationTracking) && state.macro) {
        const double pos = snappedTickAt(where.x, where.y);
        const double bpm = yToTempo(where.y);
        const int32_t kind = newTempoKind_ ? newTempoKind_->getValue() : kJump;
        bool removedLast = false;
        bool insert = true;
        if (phase == kManipulationTracking) {
            const URect span(std::min(state.lastStepX, where.x), 0, std::max(state.lastStepX, where.x) + 1, getHeight());
            CmLinkedList found;
            findObjectsInRect(span, found);
            std::vector<MEvent*> passed;
            for (int32_t i = 0; i < found.getCount(); ++i)
                if (auto* event = fCast<MEvent>(found.at(i)); isRemovable(event))
                    passed.push_back(event);
            for (MEvent* event : passed) {
                if (event == state.lastInserted && std::abs(where.x - state.lastInsertX) > kKeepDistance)
                    continue;
                removedLast = removedLast || event == state.lastInserted;
                removeInGesture(event);
            }
            state.lastStepX = where.x;
        }
        MEvent* existing = nullptr;
        if (findEventStartingAt(pos, existing)) {
            if (isRemovable(existing)) {
                removedLast = removedLast || existing == state.lastInserted;
                removeInGesture(existing);
            } else {
                insert = false;
            }
        }
        if (insert) {
            auto* event = new MTempoEvent(pos, float(bpm), kind);
            auto* command = new MInsertCommand(event, node);
            command->performDirect();
            state.macro->addCommand(command);
            if (event->getParentNode() == node) {
                state.lastInserted = event;
                selectEvent(event, true);
            }
            if (!removedLast)
                state.lastInsertX = where.x;
        }
    }
    if (phase == kManipulationLast && state.macro) {
        if (!state.macro->isEmpty())
            state.macro->addPerformed(kInsertTempi.getText(), context->getRoot(), true);
        state.dropMacro();
        state.lastInserted = nullptr;
    }
    if (UController* controller = UController::get())
        controller->flushPaintAndTimers();
    manipulator->manipulate(where, phase, false);
    return true;
}

void PTempoViewer::setTempoKind(int32_t kind)
{
    if (isRehearsalMode() || !tempoKind_ || !tempoKind_->isEnabled() || kind < 0 || kind > kRamp)
        return;
    auto* selection = fCast<MEventSelection>(getSelection());
    MContext* context = getContext();
    auto* node = fCast<MTempoTrackNode>(getTempoNode());
    if (!selection || !context || !node)
        return;
    MTempoEvent* first = nullptr;
    int32_t count = 0;
    const bool run = isContiguousRun(first, count);
    if (count >= 2) {
        if (!run)
            return;
        // A segment's shape is the kind of the event it arrives at: the events after the run's
        // first one carry the kinds of the selected segments.
        FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
        int32_t index = node->indexOf(first);
        for (int32_t step = 1; step < count; ++step) {
            auto* event = fCast<MTempoEvent>(node->getEventAt(++index));
            if (!event)
                break;
            if (event->getFunction() != kind)
                macro->addCommand(new MTempoTypeCommand(event, node, kind));
        }
        macro->executeIfNotEmpty(kSetTempoKind.getText(), context->getRoot());
    }
    if (newTempoKind_)
        newTempoKind_->setValue(kind);
}

void PTempoViewer::setTempo(double bpm)
{
    if (isRehearsalMode()) {
        track_->setRehearsalTempo(float(bpm));
        return;
    }
    MContext* context = getContext();
    MTempoEvent* event = getSingleSelectedEvent();
    if (!event || !context)
        return;
    FRef<MSetTempoCommand> command =
        FRef<MSetTempoCommand>::adopt(new MSetTempoCommand(event, fCast<MTempoTrackNode>(getTempoNode()), float(bpm)));
    command->execute(kSetTempo.getText(), context->getRoot());
}

int32_t PTempoViewer::handleMessage(FMessage& message)
{
    auto* action = message.getId() == kActionExecute ? fCast<GAction>(message.getObject("Action")) : nullptr;
    if (action && tempoViewerEditingNamed(action->getCategory(), "Edit") && tempoViewerEditingNamed(action->getName(), "Delete")) {
        if (auto* event = fCast<MTempoEvent>(action->getObject("Object"))) {
            MContext* context = getContext();
            MDataNode* node = getTempoNode();
            if (isRehearsalMode() || !context || !node || event->getParentNode() != node || !isRemovable(event))
                return -1;
            auto* command = new MRemoveCommand(event, node);
            command->attachToAction(action, kRemoveTempo.getText(), context->getRoot());
            command->release(); // the action owns it now
            return 1;
        }
    }
    return MEventViewer::handleMessage(message);
}
