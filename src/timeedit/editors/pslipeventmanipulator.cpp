// The slip drag: the offsets of the grabbed event (and of the selected ones) follow the mouse, go
// back when it is let go, and the change is executed as one undoable "Slip Event".
#include "timeedit/editors/pslipeventmanipulator.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/commands/mmacrocommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gselection.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimescale.h"

OX_REGISTER_CLASS(PSlipEventManipulator, 0)

namespace {

UTranslatableString kSlipEvent("Slip Event");
constexpr int32_t kSlipEventManipulatorTopPriority = 2147483647;

struct SlipEventEntry {
    MEvent* event = nullptr; // null when the event cannot be slipped
    MContext* context = nullptr;
    double savedOffset = 0.0;
    double offsetSeconds = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    int32_t priority = 0;
};

SlipEventEntry makeEntry(MEvent* event, MContext* context)
{
    SlipEventEntry e;
    if (!event || !context)
        return e;
    e.savedOffset = event->getOffset();
    e.offsetSeconds = context->getOffsetSeconds(event);
    e.priority = event->getPriority();
    if (event->getValueRange(context, &e.minimum, &e.maximum) && e.minimum < e.maximum) {
        e.event = event;
        e.context = context;
    }
    return e;
}

} // namespace

PSlipEventManipulator::PSlipEventManipulator(GViewer* viewer, const UPoint& mouse, MEvent* event)
    : GManipulator(viewer, mouse, nullptr), event_(event)
{
    addHook(new GStringFeedbackManipHook(new PSlipFeedbackSource(event)));
}

PSlipEventManipulator::PSlipEventManipulator(const PSlipEventManipulator& other)
    : GManipulator(other), event_(other.event_)
{
}

bool PSlipEventManipulator::track()
{
    auto* view = fCast<MTimeView>(viewer_);
    MContext* context = view && event_ ? view->findContextFor(event_) : nullptr;
    std::vector<SlipEventEntry> entries;
    entries.reserve(10);
    const SlipEventEntry first = makeEntry(event_, context);
    if (!first.event)
        return false;
    entries.push_back(first);
    event_->setPriority(kSlipEventManipulatorTopPriority);
    GSelection* selection = view->getSelection();
    if (selection && selection->contains(event_)) {
        std::unique_ptr<CmIterator> it(selection->createIterator());
        while (it && !it->isDone()) {
            auto* other = fCast<MEvent>(it->next());
            if (!other || other == event_ || (other->getFlags() & MEvent::kPositionLocked))
                continue;
            const SlipEventEntry e = makeEntry(other, view->findContextFor(other));
            if (e.event) {
                entries.push_back(e);
                other->setPriority(kSlipEventManipulatorTopPriority);
            }
        }
    }
    TTime t0;
    view->xToTime(start_.x, t0);
    MEvent* part = context->getEvent();
    if (part)
        part->setSizeEditable(false);
    manipulate(start_, kManipulationFirst, true);
    int32_t lastX = start_.x;
    UPoint p = start_;
    while (keepTracking()) {
        p = mouseNow();
        if (p.x == lastX)
            continue;
        lastX = p.x;
        TTime t;
        view->xToTime(p.x, t);
        for (const SlipEventEntry& e : entries) {
            const double seconds = std::clamp(t0.getSeconds() - t.getSeconds() + e.offsetSeconds, e.minimum, e.maximum);
            const double offset = e.context->offsetFromSeconds(e.event, seconds);
            if (offset != e.event->getOffset()) {
                FRef<MOffsetCommand> command =
                    FRef<MOffsetCommand>::adopt(new MOffsetCommand(e.event, e.context->getNode(), offset));
                command->performDirect();
            }
        }
        keepTracking();
        manipulate(p, kManipulationTracking, true);
    }
    manipulate(p, kManipulationLast, true);
    if (part)
        part->setSizeEditable(true);

    MCommand* result = nullptr;
    MMacroCommand* macro = nullptr;
    for (const SlipEventEntry& e : entries) {
        const double now = e.event->getOffset();
        e.event->setPriority(e.priority);
        if (now == e.savedOffset)
            continue;
        e.event->setOffset(e.savedOffset);
        auto* command = new MOffsetCommand(e.event, e.context->getNode(), now);
        if (!result) {
            result = command;
        } else {
            if (!macro) {
                macro = new MMacroCommand;
                macro->addCommand(result);
                result = macro;
            }
            macro->addCommand(command);
        }
    }
    if (result) {
        result->execute(kSlipEvent.getText(), context->getRoot());
        result->release();
    }
    return true;
}

bool PSlipFeedbackSource::getFeedbackString(UView* v, const UPoint&, CmCString& out)
{
    auto* view = fCast<MTimeView>(v);
    if (!view || !event_)
        return false;
    if (!context_)
        context_ = view->findContextFor(event_);
    if (!context_)
        return false;
    FRef<MRelativeTimeValue> value =
        FRef<MRelativeTimeValue>::adopt(new MRelativeTimeValue(event_, context_, MRelativeTimeValue::kBackFromStart, false));
    value->setRawValue(event_->getOffset());
    if (PTimeScale* scale = view->getTimeScale())
        value->setDomain(scale->getDisplayDomain());
    value->getText(out);
    return true;
}
