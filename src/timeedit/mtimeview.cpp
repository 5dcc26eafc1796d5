// MTimeView: drawing the events of every context, finding the event under the mouse, and handing
// mouse moves and presses to the event image.
#include "timeedit/mtimeview.h"

#include <algorithm>

#include "engine/commands/maccessor.h"
#include "engine/curves/mnumeric.h"
#include "engine/mcontext.h"
#include "engine/meditcontext.h"
#include "frame/base/fcast.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "timeedit/meventimage.h"
#include "timeedit/ptimeeditcontroller.h"
#include "timeedit/ptimescale.h"

OX_REGISTER_CLASS(MTimeView, 0)

namespace {

// The drawing and hit order of value-ordered views: value, then priority, then start.
bool drawnBefore(const MEvent* a, const MEvent* b)
{
    if (a->getVerticalValue() != b->getVerticalValue())
        return a->getVerticalValue() < b->getVerticalValue();
    if (a->getPriority() != b->getPriority())
        return a->getPriority() < b->getPriority();
    return a->getStart() < b->getStart();
}

// Inserted after the equal ones, so that of equal events the later one is drawn on top.
void insertOrdered(std::vector<MEvent*>& events, MEvent* event)
{
    events.insert(std::upper_bound(events.begin(), events.end(), event, drawnBefore), event);
}

bool containsInclusive(const URect& r, const UPoint& p)
{
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// The track event of a MIDI track has this flag.
constexpr uint32_t kMidiTrackFlag = 0x8;

} // namespace

MTimeView::MTimeView() = default;

MTimeView::MTimeView(const URect& rect, CmObject* model) : GViewer(rect, model) {}

MTimeView::MTimeView(const URect& rect, MContext* context, CmObject* model)
    : GViewer(rect, model), MEditContextOwner(context)
{
}

MTimeView::MTimeView(const MTimeView& other)
    : GViewer(other), MEditContextOwner(other), scale_(other.scale_), flags_(other.flags_),
      sizingMode_(other.sizingMode_)
{
}

MTimeView::~MTimeView() = default;

PTimeEditController* MTimeView::getTimeEditController() const
{
    return fCast<PTimeEditController>(getEditController());
}

PTimeScale* MTimeView::getTimeScale() const
{
    if (scale_)
        return scale_.get();
    PTimeEditController* controller = getTimeEditController();
    return controller ? controller->getTimeScale() : nullptr;
}

void MTimeView::setTimeScale(PTimeScale* scale) { scale_ = FRef<PTimeScale>::retain(scale); }

PTimeSnapper* MTimeView::getSnapper() const
{
    PTimeEditController* controller = getTimeEditController();
    return controller ? controller->getSnapper() : nullptr;
}

int32_t MTimeView::timeToX(const TTime& time) const
{
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return 0;
    // Clamped, so that far times never overflow a pixel column.
    const double x = scale->timeToX(time);
    return int32_t(std::clamp(x, -1.0e9, 1.0e9));
}

double MTimeView::xToSeconds(int32_t x) const
{
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return 0.0;
    TTime time;
    scale->xToTime(double(x), time);
    return time.getValueIn(TTimeDomain::seconds());
}

void MTimeView::setEventImage(MEventImage* image) { image_.reset(image); }

bool MTimeView::getEventRect(MEvent*, MContext*, URect&) { return false; }

bool MTimeView::getDrawMargins(int32_t& left, int32_t& right)
{
    left = 10;
    right = 11;
    return true;
}

void MTimeView::enableOverlapMarking()
{
    if (!overlaps_)
        overlaps_ = std::make_unique<std::vector<URect>>();
}

bool MTimeView::draw(const URect& update)
{
    URect area = update;
    if (area.getWidth() == 0)
        area.right = area.left + 1;
    UDrawPort port(this);
    drawEventBackground(port, area);
    drawEvents(port, area);
    return true;
}

void MTimeView::drawEventBackground(UDrawPort& port, const URect& update)
{
    port.setBrush(1);
    port.fillRect(update);
}

void MTimeView::drawEvent(MEvent* event, MContext* context, UDrawPort& port, const URect& rect, const URect& update,
                          const URect& visible)
{
    if (image_)
        image_->draw(event, context, port, rect, update, visible);
}

void MTimeView::drawEvents(UDrawPort& port, const URect& update)
{
    URect visible;
    getVisibleRect(visible);
    URect span = update;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    if (getDrawMargins(leftMargin, rightMargin)) {
        span.left -= leftMargin;
        span.right += rightMargin;
    }
    const double from = xToSeconds(span.left);
    const double to = xToSeconds(span.right);
    // The current context last, on top.
    for (int32_t index = countContexts() - 1; index >= 0; --index) {
        MContext* context = getContextAt(index);
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, context));
        if (!accessor)
            return;
        const double lo = context->fromSeconds(from);
        const double hi = context->fromSeconds(to);
        URect rect;
        if (flags_ & kUntilNext) {
            // Start a little before the span: the event reaching into it starts earlier.
            accessor->seekTime(lo);
            if (MEvent* previous = accessor->getPrevious())
                accessor->setCurrent(previous);
            else
                accessor->toFirst();
            while (MEvent* event = accessor->getNext()) {
                MEvent* following = accessor->getCurrent();
                if ((!following || following->getStart() >= lo) && getEventRect(event, context, rect))
                    drawEvent(event, context, port, rect, span, visible);
                if (event->getStart() > hi)
                    break;
            }
        } else {
            // Events reaching into a MIDI part from before its start are drawn muted.
            bool hasPartStart = false;
            double partStart = 0.0;
            if (MEditContext* edit = fCast<MEditContext>(context))
                if (MContext* parent = edit->getParent())
                    if (MTrackEvent* track = context->getTrackEvent(); track && (track->getTrackFlags() & kMidiTrackFlag)) {
                        partStart = context->fromSeconds(parent->getStartSeconds(context->getEvent()));
                        hasPartStart = true;
                    }
            if (flags_ & kValueOrdered) {
                std::vector<MEvent*> events;
                events.reserve(100);
                while (MEvent* event = accessor->getNext()) {
                    if (event->getStart() >= hi)
                        break;
                    if (context->getEndLocal(event) >= lo)
                        insertOrdered(events, event);
                }
                for (MEvent* event : events)
                    if (getEventRect(event, context, rect) && rect.overlaps(span)) {
                        drawEvent(event, context, port, rect, span, visible);
                        if (overlaps_)
                            overlaps_->push_back(rect);
                    }
            } else {
                while (MEvent* event = accessor->getNext()) {
                    if (event->getStart() > hi)
                        break;
                    if (context->getEndLocal(event) < lo || !getEventRect(event, context, rect) || !rect.overlaps(span))
                        continue;
                    const bool reachesIn = hasPartStart && event->getStart() < partStart &&
                                           !isNearlyEqual(event->getStart(), partStart, 0.0001) && !event->isMuted();
                    if (reachesIn)
                        event->setFlag(MEvent::kMuted, true);
                    drawEvent(event, context, port, rect, span, visible);
                    if (reachesIn)
                        event->setFlag(MEvent::kMuted, false);
                    if (overlaps_)
                        overlaps_->push_back(rect);
                }
            }
        }
        if (overlaps_)
            overlaps_->clear();
    }
}

bool MTimeView::findEventAt(const UPoint& where, MEvent*& event, MContext*& context)
{
    event = nullptr;
    context = nullptr;
    const double from = xToSeconds(where.x - 1);
    const double to = xToSeconds(where.x + 1);
    URect rect;
    for (int32_t index = 0; index < countContexts(); ++index) {
        MContext* candidate = getContextAt(index);
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, candidate));
        if (!accessor)
            continue;
        const double lo = candidate->fromSeconds(from);
        const double hi = candidate->fromSeconds(to);
        MEvent* found = nullptr;
        if (flags_ & kValueOrdered) {
            std::vector<MEvent*> events;
            events.reserve(100);
            while (MEvent* e = accessor->getNext()) {
                if (!e->isEditable())
                    continue;
                if (e->getStart() > hi)
                    break;
                if (candidate->getEndLocal(e) >= lo)
                    insertOrdered(events, e);
            }
            for (auto it = events.rbegin(); it != events.rend() && !found; ++it)
                if (getEventRect(*it, candidate, rect) && containsInclusive(rect, where))
                    found = *it;
        } else {
            while (MEvent* e = accessor->getNext()) {
                if (!e->isEditable())
                    continue;
                bool qualifies;
                if (e->lastsUntilNext()) {
                    MEvent* following = accessor->getCurrent();
                    qualifies = !following || following->getStart() >= hi;
                } else {
                    qualifies = candidate->getEndLocal(e) >= hi;
                }
                if (!qualifies || !getEventRect(e, candidate, rect))
                    continue;
                if (containsInclusive(rect, where))
                    found = e; // a later one lies on top
                else if (rect.left > where.x)
                    break;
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

bool MTimeView::onMouseMove(const UPoint& where)
{
    if (image_ && image_->onMouseMove(where))
        return true;
    return GViewer::onMouseMove(where);
}

GManipulator* MTimeView::forwardToViewerAt(GTool* tool, const UPoint& where)
{
    if (GManipulator* manipulator = GViewer::forwardToViewerAt(tool, where))
        return manipulator;
    return image_ ? image_->createManipulator(tool, where) : nullptr;
}

CmObject* MTimeView::findObjectAt(const UPoint& where)
{
    MEvent* event = nullptr;
    MContext* context = nullptr;
    return findEventAt(where, event, context) ? event : nullptr;
}

bool MTimeView::getObjectRect(CmObject* object, URect& out)
{
    MEvent* event = fCast<MEvent>(object);
    return event && getEventRect(event, findContextFor(event), out);
}
