// MTimeView: drawing, hit testing, ranges and snapping of the events of a view's edit contexts.
#include "timeedit/editors/mtimeview.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mlistaccessor.h"
#include "engine/mlistnode.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"

OX_REGISTER_CLASS(MTimeView, 0)

namespace {

struct TimeViewAccessorRelease {
    void operator()(MAccessor* accessor) const { accessor->release(); }
};
using TimeViewAccessorHold = std::unique_ptr<MAccessor, TimeViewAccessorRelease>;

// Drawing and hit order of the value-ordered mode: value, priority, start; equal ones keep arrival order.
bool drawsBefore(const MEvent* a, const MEvent* b)
{
    if (a->getVerticalValue() != b->getVerticalValue())
        return a->getVerticalValue() < b->getVerticalValue();
    if (a->getPriority() != b->getPriority())
        return a->getPriority() < b->getPriority();
    return a->getStart() < b->getStart();
}

void insertSorted(std::vector<MEvent*>& events, MEvent* event)
{
    events.insert(std::upper_bound(events.begin(), events.end(), event, drawsBefore), event);
}

bool contains(const URect& rect, const UPoint& point)
{
    return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

bool overlaps(const URect& a, const URect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The events of a context in start order, for a walk towards a local time that needs only those
// that last until that time or later: the walk passes over stretches of a long list whose events
// all end before it, so that a part scrolled far from its start is not walked from its first event,
// while a long event that starts far earlier and reaches the time is still delivered. In until-next
// mode an event lasts until its follower, so the walk starts at the last event before the time.
// Starting earlier than needed only delivers events the caller passes over anyway.
class SpanWalk {
public:
    SpanWalk(MAccessor& accessor, MContext* context, double time, bool untilNext) : accessor_(accessor)
    {
        accessor.toFirst();
        // Keeps events on the boundary itself, whatever the rounding of start plus length.
        time -= 1e-9 * (std::abs(time) + 1.0);
        if (!std::isfinite(time))
            return;
        if (untilNext) {
            accessor.seekTime(time);
            // An array accessor answers the end for a time before its first event; the walk then
            // starts at the first one.
            if (accessor.isAtEnd())
                accessor.toFirst();
            return;
        }
        auto* list = fCast<MListAccessor>(&accessor);
        MListNode* node = list ? list->getNode() : nullptr;
        MEvent* from = nullptr;
        if (!node || node != context->getNode() || !context->getDomain().isEqual(node->getDomainRef()) ||
            !node->findReachingStretches(time, earlier_, from))
            return;
        filter_ = accessor.getFilter();
        accessor.setCurrent(from);
        if (!accepts(from))
            accessor.getNext(); // steps on to the first event the accessor delivers
    }

    MEvent* next()
    {
        while (stretch_ < earlier_.size()) {
            const MListNode::Stretch& stretch = earlier_[stretch_];
            if (!early_)
                early_ = stretch.first;
            while (early_ && early_ != stretch.end) {
                MEvent* event = early_;
                early_ = static_cast<MEvent*>(event->getNext());
                if (accepts(event))
                    return event;
            }
            ++stretch_;
            early_ = nullptr;
        }
        return accessor_.getNext();
    }

private:
    bool accepts(MEvent* event) const { return !filter_ || filter_->accept(event); }

    MAccessor& accessor_;
    CmObjectPredicate* filter_ = nullptr;
    std::vector<MListNode::Stretch> earlier_;
    size_t stretch_ = 0;
    MEvent* early_ = nullptr;
};

} // namespace

bool MTimeView::setContext(MContext* context)
{
    const bool done = MEditContextOwner::setContext(context);
    if (done)
        if (GEditController* controller = getEditController())
            controller->updateTitle();
    return done;
}

double MTimeView::localAt(MContext* context, int32_t x) const
{
    TTime time(TTimeDomain::seconds(), 0.0);
    xToTime(x, time);
    return context->fromSeconds(time.getSeconds());
}

const UColor& MTimeView::getBackgroundColor() const
{
    static const UColor color(12);
    return color;
}

const UColor& MTimeView::getEventColor() const
{
    static const UColor color(13);
    return color;
}

bool MTimeView::getEventRect(MEvent*, MContext*, URect&) { return false; }

bool MTimeView::getDrawMargins(int32_t& left, int32_t& right)
{
    left = 10;
    right = 11;
    return true;
}

bool MTimeView::draw(const URect& update)
{
    URect rect = update;
    if (rect.right <= rect.left)
        rect.right = rect.left + 1;
    UDrawPort port(this);
    drawEventBackground(port, rect);
    drawEvents(port, rect);
    updateCursors(port, rect);
    return true;
}

bool MTimeView::drawEventBackground(UDrawDevice& port, const URect& update)
{
    UScheme* scheme = getScheme();
    port.setBrush(scheme ? scheme->getBrush(18) : getBackgroundBrush());
    port.fillRect(update);
    drawBackgroundExtras(port, update);
    if (auto* range = fCast<PRangeSelection>(getSelection())) {
        URect rect;
        range->getRect(rect);
        setRangeRect(rect);
        range->drawHighlight(port, update, PRangeSelection::getRangeBackColor());
    }
    drawGrid(port, update);
    drawExtras(port, update);
    return true;
}

bool MTimeView::drawBackgroundExtras(UDrawDevice&, const URect&) { return true; }

bool MTimeView::updateCursors(UDrawDevice&, const URect& update)
{
    drawSecondCursor(update, getSecondCursorX());
    drawCursor(update, getCursorX());
    return true;
}

MTimeView::MTimeView(const MTimeView& other)
    : PTimeView(other), MEditContextOwner(other), overlapMarking_(other.overlapMarking_), sizingMode_(other.sizingMode_)
{
}

MTimeView::~MTimeView() = default;

void MTimeView::setEventImage(MEventImage* image) { eventImage_.reset(image); }

bool MTimeView::drawEvent(MEvent* event, MContext* context, UDrawDevice& port, const URect& eventRect,
                          const URect& update, const URect& visible)
{
    if (!eventImage_)
        return false;
    eventImage_->draw(event, context, port, eventRect, update, visible);
    return true;
}

bool MTimeView::onMouseMove(const UPoint& where)
{
    if (eventImage_ && eventImage_->onMouseMove(where))
        return true;
    return PTimeView::onMouseMove(where);
}

GManipulator* MTimeView::forwardToViewerAt(GTool* tool, const UPoint& where)
{
    if (GManipulator* manipulator = PTimeView::forwardToViewerAt(tool, where))
        return manipulator;
    return eventImage_ ? eventImage_->createManipulator(tool, where) : nullptr;
}

bool MTimeView::drawEvents(UDrawDevice& port, const URect& update)
{
    URect visible;
    getVisibleRect(visible);
    URect span = update;
    int32_t left = 0;
    int32_t right = 0;
    if (getDrawMargins(left, right)) {
        span.left -= left;
        span.right += right;
    }
    for (int32_t index = countContexts() - 1; index >= 0; --index) {
        MContext* context = getContextAt(index);
        TimeViewAccessorHold accessor(createAccessor(0, context));
        if (!accessor)
            break;
        const double lo = localAt(context, span.left);
        const double hi = localAt(context, span.right);
        SpanWalk walk(*accessor, context, lo, hasViewerFlag(kUntilNext));
        URect rect;
        if (hasViewerFlag(kUntilNext)) {
            MEvent* event = walk.next();
            while (event) {
                MEvent* following = walk.next();
                if ((!following || following->getStart() >= lo) && getEventRect(event, context, rect))
                    drawEvent(event, context, port, rect, span, visible);
                if (event->getStart() > hi)
                    break;
                event = following;
            }
        } else if (hasViewerFlag(kValueOrdered)) {
            std::vector<MEvent*> events;
            events.reserve(100);
            while (MEvent* event = walk.next()) {
                if (event->getStart() >= hi)
                    break;
                if (context->getEndLocal(event) >= lo)
                    insertSorted(events, event);
            }
            for (MEvent* event : events)
                if (getEventRect(event, context, rect) && overlaps(rect, span)) {
                    drawEvent(event, context, port, rect, span, visible);
                    if (overlapMarking_)
                        overlaps_.push_back(rect);
                }
        } else {
            while (MEvent* event = walk.next()) {
                if (event->getStart() > hi)
                    break;
                if (context->getEndLocal(event) < lo || !getEventRect(event, context, rect) || !overlaps(rect, span))
                    continue;
                drawEvent(event, context, port, rect, span, visible);
                if (overlapMarking_)
                    overlaps_.push_back(rect);
            }
        }
        overlaps_.clear();
    }
    return true;
}

void MTimeView::redrawContextArea()
{
    URect visible;
    getVisibleRect(visible);
    int32_t left = 0;
    int32_t right = 0;
    getDrawMargins(left, right);
    URect area;
    bool any = false;
    for (int32_t index = 0; index < countContexts(); ++index) {
        MContext* context = getContextAt(index);
        MDataNode* node = context->getNode();
        double start = 0.0;
        double end = 0.0;
        if (!node || !node->getRange(start, end))
            continue;
        int32_t x1 = 0;
        int32_t x2 = 0;
        timeToX(TTime(TTimeDomain::seconds(), context->toSeconds(start)), x1);
        timeToX(TTime(TTimeDomain::seconds(), context->toSeconds(end)), x2);
        if (x1 > visible.left)
            x1 -= left;
        if (x2 < visible.right)
            x2 += right;
        URect span(x1, 0, x2, getHeight());
        if (!span.intersect(visible))
            continue;
        if (!any) {
            area = span;
            any = true;
        } else {
            area.left = std::min(area.left, span.left);
            area.right = std::max(area.right, span.right);
            area.top = std::min(area.top, span.top);
            area.bottom = std::max(area.bottom, span.bottom);
        }
    }
    if (any)
        redraw(area);
}

bool MTimeView::findEventAt(const UPoint& where, MEvent*& event, MContext*& context)
{
    event = nullptr;
    context = nullptr;
    for (int32_t index = 0; index < countContexts(); ++index) {
        MContext* candidate = getContextAt(index);
        TimeViewAccessorHold accessor(createAccessor(0, candidate));
        if (!accessor)
            continue;
        const double lo = localAt(candidate, where.x - 1);
        const double hi = localAt(candidate, where.x + 1);
        MEvent* found = nullptr;
        URect rect;
        // The value-ordered walk asks every event for its end, also in until-next mode.
        SpanWalk walk(*accessor, candidate, lo, hasViewerFlag(kUntilNext) && !hasViewerFlag(kValueOrdered));
        if (hasViewerFlag(kValueOrdered)) {
            std::vector<MEvent*> events;
            events.reserve(100);
            while (MEvent* e = walk.next()) {
                if (!e->isEditable())
                    continue;
                if (e->getStart() > hi)
                    break;
                if (candidate->getEndLocal(e) >= lo)
                    insertSorted(events, e);
            }
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (getEventRect(*it, candidate, rect) && contains(rect, where)) {
                    found = *it;
                    break;
                }
        } else {
            MEvent* e = walk.next();
            while (e) {
                MEvent* following = walk.next();
                if (e->isEditable()) {
                    const bool qualifies = lastsUntilNext(e) ? (!following || following->getStart() >= hi)
                                                             : candidate->getEndLocal(e) >= hi;
                    if (qualifies && getEventRect(e, candidate, rect)) {
                        if (contains(rect, where))
                            found = e;
                        else if (rect.left > where.x)
                            break;
                    }
                }
                e = following;
            }
        }
        if (found) {
            event = found;
            context = candidate;
            return true;
        }
    }
    return false;
}

CmObject* MTimeView::findObjectAt(const UPoint& where)
{
    MEvent* event = nullptr;
    MContext* context = nullptr;
    return findEventAt(where, event, context) ? event : nullptr;
}

bool MTimeView::findObjectsInRect(const URect& rect, CmContainer& into)
{
    bool added = false;
    for (int32_t index = 0; index < countContexts(); ++index) {
        MContext* context = getContextAt(index);
        TimeViewAccessorHold accessor(createAccessor(0, context));
        if (!accessor)
            return false;
        const double lo = localAt(context, rect.left);
        const double hi = localAt(context, rect.right);
        SpanWalk walk(*accessor, context, lo, hasViewerFlag(kUntilNext));
        MEvent* event = walk.next();
        URect eventRect;
        while (event) {
            MEvent* following = walk.next();
            if (event->getStart() > hi)
                break;
            if (event->isEditable()) {
                const bool qualifies = lastsUntilNext(event) ? (!following || following->getStart() >= lo)
                                                             : context->getEndLocal(event) >= lo;
                if (qualifies && getEventRect(event, context, eventRect) && overlaps(eventRect, rect))
                    added = into.add(event) || added;
            }
            event = following;
        }
    }
    return added;
}

bool MTimeView::getObjectRect(CmObject* object, URect& out)
{
    auto* event = fCast<MEvent>(object);
    if (!event)
        return false;
    MContext* context = findContextFor(event);
    return context && getEventRect(event, context, out);
}

bool MTimeView::getSelectionRect(GSelection* selection, URect& out)
{
    if (!selection)
        selection = getSelection();
    if (!selection || selection->getKind() != GSelection::kObjectKind)
        return PTimeView::getSelectionRect(selection, out);
    out = URect();
    bool any = false;
    forEachEvent([&](MEvent* event, MContext* context) {
        URect rect;
        if (event->isSelected() && getEventRect(event, context, rect)) {
            if (!any)
                out = rect;
            out.left = std::min(out.left, rect.left);
            out.top = std::min(out.top, rect.top);
            out.right = std::max(out.right, rect.right);
            out.bottom = std::max(out.bottom, rect.bottom);
            any = true;
        }
        return true;
    });
    return true;
}

namespace {

void redrawSelectionArea(MTimeView& view, URect rect)
{
    if (rect.isEmpty())
        return;
    if (rect.left > 0)
        rect.left -= 1;
    if (rect.right != 2147483647)
        rect.right += 1;
    URect visible;
    if (view.getVisibleRect(visible) && rect.intersect(visible))
        view.redraw(rect);
}

} // namespace

void MTimeView::reselect(GSelection& selection, const std::vector<MEvent*>& events, bool activateFirst)
{
    selection.setActive(false);
    hideSelection(&selection);
    selection.removeAll();
    for (MEvent* event : events)
        selection.add(event);
    if (getWindow())
        if (UController* controller = UController::get())
            controller->flushPaintAndTimers();
    if (activateFirst)
        selection.setActive(true);
    showSelection(&selection);
    if (!activateFirst)
        selection.setActive(true);
}

double MTimeView::keepEdgeWithin(double delta, double edge, double lowest, double highest)
{
    if (edge + delta > highest)
        delta = highest - edge;
    if (edge + delta < lowest)
        delta = lowest - edge;
    return delta;
}

bool MTimeView::hideSelection(GSelection* selection)
{
    if (!selection)
        selection = getSelection();
    if (!selection || selection->getKind() != GSelection::kObjectKind)
        return PTimeView::hideSelection(selection);
    setViewerFlag(kSelectionShown, false);
    URect rect;
    getSelectionRect(selection, rect);
    redrawSelectionArea(*this, rect);
    setViewerFlag(kSelectionShown, true);
    return true;
}

bool MTimeView::showSelection(GSelection* selection)
{
    if (!selection)
        selection = getSelection();
    if (!selection || selection->getKind() != GSelection::kObjectKind)
        return PTimeView::showSelection(selection);
    setViewerFlag(kSelectionShown, true);
    URect rect;
    getSelectionRect(selection, rect);
    redrawSelectionArea(*this, rect);
    return true;
}

bool MTimeView::getSelectionStart(GSelection* selection, TTime& out)
{
    if (!selection)
        selection = getSelection();
    if (auto* range = fCast<PRangeSelection>(selection)) {
        out.assign(range->getStart());
        return true;
    }
    if (!selection)
        return false;
    CmIterator* it = selection->createIterator();
    CmObject* first = it ? it->next() : nullptr;
    delete it;
    auto* event = fCast<MEvent>(first);
    if (!event)
        return false;
    MContext* context = findContextFor(event);
    if (!context)
        return true;
    const double seconds = selection->getCount() == 1 ? context->eventTimeToSeconds(event, event->getSnapOffset())
                                                      : context->getStartSeconds(event);
    out = TTime(TTimeDomain::seconds(), seconds);
    return true;
}

bool MTimeView::getSelectionRange(GSelection* selection, TTime& start, TTime& end)
{
    if (!selection)
        selection = getSelection();
    if (auto* range = fCast<PRangeSelection>(selection)) {
        start.assign(range->getStart());
        end.assign(range->getEnd());
        return true;
    }
    if (!selection || selection->getKind() != GSelection::kObjectKind)
        return false;
    double first = 0.0;
    double last = 0.0;
    bool any = false;
    CmIterator* it = selection->createIterator();
    while (CmObject* object = it ? it->next() : nullptr) {
        auto* event = fCast<MEvent>(object);
        MContext* context = event ? findContextFor(event) : nullptr;
        if (!context)
            continue;
        const double a = context->getStartSeconds(event);
        const double b = context->getEndSeconds(event);
        first = any ? std::min(first, a) : a;
        last = any ? std::max(last, b) : b;
        any = true;
    }
    delete it;
    if (!any || first > last)
        return false;
    start.assign(TTime(TTimeDomain::seconds(), first));
    end.assign(TTime(TTimeDomain::seconds(), last));
    return true;
}

bool MTimeView::getDataRange(TTime& start, TTime& end)
{
    double first = 0.0;
    double last = 0.0;
    bool any = false;
    for (int32_t index = 0; index < countContexts(); ++index) {
        MContext* context = getContextAt(index);
        TimeViewAccessorHold accessor(createAccessor(0, context));
        if (!accessor)
            continue;
        accessor->toFirst();
        MEvent* head = accessor->getNext();
        if (!head)
            continue;
        accessor->toLast();
        MEvent* tail = accessor->getCurrent();
        if (!tail)
            tail = head;
        const double a = context->getStartSeconds(head);
        const double b = lastsUntilNext(tail) ? context->getStartSeconds(tail) : context->getEndSeconds(tail);
        first = any ? std::min(first, a) : a;
        last = any ? std::max(last, b) : b;
        any = true;
    }
    if (!any)
        return false;
    start.assign(TTime(TTimeDomain::seconds(), first));
    end.assign(TTime(TTimeDomain::seconds(), last));
    return true;
}

bool MTimeView::snapTime(TTime& time, int32_t y, CmObject* source, int32_t mode)
{
    if (!isSnapOn())
        return false;
    TTime result = time;
    PTimeSnapper* snapper = getSnapper();
    if (snapper && snapper->isShuffle())
        return false; // shuffle positions belong to the event viewers that move events
    (void)y;
    if (snapper)
        snapper->snap(result, source, mode);
    else if (PTimeScale* scale = getTimeScale()) {
        scale->snapTime(result, mode, true);
    }
    time = result;
    return true;
}

bool MTimeView::getDragOffset(const UPoint& where, UDragPack* pack, UPoint& out)
{
    GSelection* selection = getSelection();
    if (fCast<PRangeSelection>(selection))
        return true;
    const URect rect = pack ? pack->getFeedbackRect() : URect();
    PTimeSnapper* snapper = getSnapper();
    if (snapper && snapper->isShuffle()) {
        out.x = where.x - rect.left;
        return true;
    }
    CmIterator* it = selection ? selection->createIterator() : nullptr;
    auto* event = fCast<MEvent>(it ? it->next() : nullptr);
    delete it;
    MContext* context = event && event->getSnapOffset() > 0.0 ? findContextFor(event) : nullptr;
    if (context) {
        int32_t x = 0;
        timeToX(TTime(TTimeDomain::seconds(), context->eventTimeToSeconds(event, event->getSnapOffset())), x);
        out.x = x - rect.left;
    }
    return true;
}

bool MTimeView::onMouseDown(const UPoint& where)
{
    if (countContexts() > 1) {
        MEvent* event = nullptr;
        MContext* context = nullptr;
        if (findEventAt(where, event, context) && context != getContext()) {
            setContext(context);
            invalidate();
        }
    }
    return PTimeView::onMouseDown(where);
}

void MTimeView::update(CmObject* sender, int32_t code)
{
    if (sender && sender == getEvent()) {
        redrawContextArea();
        return;
    }
    PTimeView::update(sender, code);
}
