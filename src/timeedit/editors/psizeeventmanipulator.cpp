// The live size drag: every sized event follows the mouse through direct commands, the events go
// back when the mouse is let go, and the real change goes to the viewer as one action.
#include "timeedit/editors/psizeeventmanipulator.h"

#include <algorithm>
#include <memory>

#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/frwlock.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/transportdevice.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(PSizeEventManipulator, 0)

namespace {

UTranslatableString kLengthLabel("Length");
constexpr int32_t kTopPriority = 2147483647;

int32_t sizeEventManipulatorKeysNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

// Lets the node that holds the event widen its range to it and tells its views.
void widenParent(MEvent* event)
{
    if (MDataNode* node = event ? event->getParentNode() : nullptr) {
        node->extendRangeToEvent(event, true);
        node->changed(1);
    }
}

} // namespace

PSizeEventManipulator::PSizeEventManipulator(GViewer* viewer, const UPoint& mouse, int32_t edges,
                                             const URect& eventRect, const URect& limit, MEvent* event, bool trim)
    : GSizeManipulator(viewer, mouse, edges, eventRect, limit, event), sizeFlags_(trim ? kTrim : 0),
      eventRect_(eventRect)
{
    auto* view = fCast<MTimeView>(viewer);
    MContext* context = view && event ? view->findContextFor(event) : nullptr;
    if (!context)
        return;
    reference_ = edgeSecondsOf(event, context);
    SizeEventEntry entry;
    if (entryFor(event, entry)) {
        entry.distance = 0.0;
        entries_.push_back(entry);
    }
}

PSizeEventManipulator::~PSizeEventManipulator() = default;

bool PSizeEventManipulator::musical() const
{
    auto* view = fCast<PTimeView>(viewer_);
    return view && view->getTimeScale() && view->getTimeScale()->isBarsBeatsLinear();
}

// The dragged edge in seconds, or in musical time when the view counts in bars and beats.
double PSizeEventManipulator::edgeSecondsOf(MEvent* event, MContext* context) const
{
    const double seconds = startEdge() ? context->getStartSeconds(event) : context->getEndSeconds(event);
    return musical() ? context->secondsToMusical(seconds) : seconds;
}

bool PSizeEventManipulator::entryFor(MEvent* event, SizeEventEntry& out) const
{
    auto* view = fCast<MTimeView>(viewer_);
    MContext* context = view && event ? view->findContextFor(event) : nullptr;
    if (!context)
        return false;
    out.event = event;
    out.context = context;
    out.start = event->getStart();
    out.offset = event->getOffset();
    out.length = event->getLength();
    out.priority = event->getPriority();
    out.distance = edgeSecondsOf(event, context) - reference_;
    return true;
}

void PSizeEventManipulator::addEvent(MEvent* event)
{
    SizeEventEntry entry;
    if (!entryFor(event, entry) || std::find(entries_.begin(), entries_.end(), entry) != entries_.end())
        return;
    entries_.push_back(entry);
    addAdditionalObject(event);
}

int32_t PSizeEventManipulator::getLiveCount() const
{
    const auto count = static_cast<int32_t>(entries_.size());
    return count > liveLimit_ ? std::min(count, 1) : count;
}

MRoot* PSizeEventManipulator::root() const
{
    return entries_.empty() || !entries_.front().context ? nullptr : entries_.front().context->getRoot();
}

void PSizeEventManipulator::previewTo(double edge)
{
    const bool start = startEdge();
    const bool isMusical = musical();
    MRoot* owner = root();
    // Commands only inside the lock: the redraw that follows reads the events under read locks of
    // its own, and the audio threads must not wait for it.
    if (owner)
        owner->getDataLock().lockWrite();
    const int32_t live = getLiveCount();
    for (int32_t i = 0; i < live; ++i) {
        const SizeEventEntry& e = entries_[size_t(i)];
        double seconds = edge + e.distance;
        if (isMusical)
            seconds = e.context->musicalToSeconds(seconds);
        const double at = e.context->fromSeconds(seconds);
        std::unique_ptr<MCommand, void (*)(MCommand*)> command(nullptr, [](MCommand* c) { c->release(); });
        if (start)
            command.reset((sizeFlags_ & kTrim) ? static_cast<MCommand*>(new MSizeStartCommand(e.event, e.context, at))
                                               : new MMoveStartCommand(e.event, e.context, at));
        else
            command.reset((sizeFlags_ & kTrim) ? static_cast<MCommand*>(new MSizeEndCommand(e.event, e.context, at, nullptr))
                                               : new MMoveEndCommand(e.event, e.context, at));
        command->performDirect();
    }
    if (owner)
        owner->getDataLock().unlockWrite();
    for (MEvent* event : linked_)
        widenParent(event);
}

void PSizeEventManipulator::restoreLive()
{
    const int32_t live = getLiveCount();
    for (int32_t i = 0; i < live; ++i) {
        const SizeEventEntry& e = entries_[size_t(i)];
        e.context->extendNodeToEventEnd(e.event, true);
        e.event->setStart(e.start);
        e.event->setOffset(e.offset);
        e.event->setLength(e.length);
        e.event->setPriority(e.priority);
        e.context->extendNodeToEventEnd(e.event, true);
        if (MDataNode* node = e.context->getNode())
            node->changed(1);
    }
}

void PSizeEventManipulator::setLivePriorities(bool saved)
{
    const int32_t live = getLiveCount();
    for (int32_t i = 0; i < live; ++i) {
        const SizeEventEntry& e = entries_[size_t(i)];
        e.event->setPriority(saved ? e.priority : kTopPriority);
        widenParent(e.event);
    }
}

bool PSizeEventManipulator::track()
{
    auto* view = fCast<MTimeView>(viewer_);
    MEvent* grabbed = fCast<MEvent>(getObject());
    MContext* context = view && grabbed ? view->findContextFor(grabbed) : nullptr;
    MEvent* part = context ? context->getEvent() : nullptr;
    if (!view || !context || entries_.empty())
        return false;
    if (part)
        part->setSizeEditable(false);
    manipulate(start_, kManipulationFirst, true);

    if (getEdges() & kSelection)
        if (GSelection* selection = view->getSelection()) {
            std::unique_ptr<CmIterator> it(selection->createIterator());
            while (it && !it->isDone()) {
                // The viewer sizes the selection itself: these only join the preview.
                auto* event = fCast<MEvent>(it->next());
                SizeEventEntry entry;
                if (event && event != grabbed && event->canEditSize() && entryFor(event, entry) &&
                    std::find(entries_.begin(), entries_.end(), entry) == entries_.end())
                    entries_.push_back(entry);
            }
        }
    const bool overlaps = context->getEditMethods() && context->getEditMethods()->deleteOverlaps();
    if (overlaps)
        setLivePriorities(false);
    bool shift = (sizeEventManipulatorKeysNow() & UKeyCode::kShift) != 0;

    URect visible;
    viewer_->getVisibleRect(visible);
    PTimeScale* scale = view->getTimeScale();
    UPoint p = start_;
    UPoint last = start_;
    TTime edge;
    bool haveEdge = false, moved = false;
    // Nothing happens until the mouse leaves the press column.
    while (keepTracking() && mouseNow().x == start_.x) {
    }
    while (keepTracking()) {
        const bool shiftNow = (sizeEventManipulatorKeysNow() & UKeyCode::kShift) != 0;
        if (overlaps && shiftNow != shift) {
            setLivePriorities(shiftNow);
            shift = shiftNow;
        }
        p = mouseNow();
        p.x += getOffset().x;
        p.y = start_.y;
        bool pastStart = false, pastEnd = false;
        URect around(p.x - 10, p.y - 10, p.x + 10, p.y + 10);
        if (around.left < visible.left || around.right > visible.right) {
            refreshFeedback(false, p);
            if (viewer_->makeRectVisible(around)) {
                viewer_->getVisibleRect(visible);
            } else if (p.x >= visible.right) {
                p.x = visible.right;
                pastEnd = true;
            } else if (p.x <= visible.left) {
                p.x = visible.left;
                pastStart = true;
            }
            if (!pastEnd)
                refreshFeedback(true, p);
        }
        const URect& limit = getLimit();
        if ((sizeFlags_ & kClampToLimit) && !limit.isEmpty()) {
            p.x = std::clamp(p.x, limit.left, std::max(limit.left, limit.right));
            p.y = std::clamp(p.y, limit.top, std::max(limit.top, limit.bottom));
        }
        (startEdge() ? eventRect_.left : eventRect_.right) = p.x;
        TTime t;
        if (pastStart && scale)
            t = scale->getStart();
        else if (pastEnd && scale)
            t = scale->getEnd();
        else {
            view->xToTime(p.x, t);
            if (isSnapping() && view->isSnapOn())
                view->snapTime(t, p.y, this, PTimeScale::kSnapNearest);
        }
        if (!limit.isEmpty()) {
            int32_t x = 0;
            view->timeToX(t, x);
            if (x < limit.left || x > limit.right) {
                x = std::clamp(x, limit.left, std::max(limit.left, limit.right));
                view->xToTime(x, t);
            }
            p.x = x;
        }
        if (!haveEdge || !t.isEqual(edge)) {
            edge = t;
            haveEdge = true;
            moved = true;
            previewTo(musical() ? context->secondsToMusical(t.getSeconds()) : t.getSeconds());
            if (UController* controller = UController::get())
                controller->idle();
            TransportDevice* transport = TransportDevice::get();
            if (transport && transport->isEditMode() && transport->isStopped())
                transport->setRunningTimeDeferred(edge);
        }
        if (p.x != last.x || p.y != last.y) {
            manipulate(p, kManipulationTracking, true);
            last = p;
        }
    }
    restoreLive();
    TransportDevice* transport = TransportDevice::get();
    if (moved && transport && transport->isEditMode() && transport->isStopped())
        transport->locateTo(edge);
    if (part)
        part->setSizeEditable(true);
    manipulate(p, kManipulationLast, true);
    return true;
}

// ---- feedback text --------------------------------------------------------------------------------

bool PSizeFeedbackSource::getFeedbackString(UView* v, const UPoint& where, CmCString& out)
{
    auto* view = fCast<MTimeView>(v);
    if (!view || !event_)
        return false;
    if (!context_)
        context_ = view->findContextFor(event_);
    if (!context_)
        return false;
    PTimeScale* scale = view->getTimeScale();
    const TTimeDomain display = scale ? scale->getDisplayDomain() : TTimeDomain::seconds();
    CmCString timeText, lengthText;
    MEvent* part = context_->getEvent();
    if (part && !part->canEditSize()) {
        // During the live drag the event itself shows where its edge is now.
        const double seconds = startEdge_ ? context_->getStartSeconds(event_) : context_->getEndSeconds(event_);
        FRef<TTimeValue> time = FRef<TTimeValue>::adopt(new TTimeValue(TTime(display, TTime(TTimeDomain::seconds(), seconds))));
        time->getShortText(timeText);
        FRef<MRelativeTimeValue> length =
            FRef<MRelativeTimeValue>::adopt(new MRelativeTimeValue(event_, context_, MRelativeTimeValue::kFromStart, false));
        length->setRawValue(event_->getLength());
        length->setDomain(display);
        length->getText(lengthText);
    } else {
        TTime at;
        if (!view->xToTime(where.x, at))
            return false;
        view->snapTime(at, where.y, nullptr, PTimeScale::kSnapNearest);
        FRef<TTimeValue> time = FRef<TTimeValue>::adopt(new TTimeValue(TTime(display, at)));
        time->getShortText(timeText);
        const double other = startEdge_ ? context_->getEndSeconds(event_) : context_->getStartSeconds(event_);
        const double seconds = std::abs(other - at.getSeconds());
        FRef<TTimeValue> length = FRef<TTimeValue>::adopt(new TTimeValue(TTime(display, TTime(TTimeDomain::seconds(), seconds))));
        length->getShortText(lengthText);
    }
    out.format("%s (%s: %s)", timeText.getText(), kLengthLabel.getText(), lengthText.getText());
    return true;
}
