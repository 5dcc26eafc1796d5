// The event area's drag feedback: the live preview of dragged parts across rows, the shuffle
// insertion marks and the drop mark.
#include "timeedit/rows/ptrackdragfeedback.h"

#include <algorithm>
#include <memory>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscale.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

int32_t trackDragFeedbackXAt(const PTimeScale& scale, double seconds)
{
    int32_t x = 0;
    static_cast<void>(scale.timeToX(TTime(TTimeDomain::seconds(), seconds), x));
    return x;
}

// The pixels the dragged rectangle's left edge has moved, turned into seconds from a start.
double timeShift(const PTimeScale& scale, const GSelectionDragFeedback& feedback, UDragPack& pack, double from)
{
    const int32_t dx = feedback.getPointer().x - feedback.getGrabOffset().x - pack.getFeedbackRect().left;
    TTime moved;
    if (dx == 0 || !scale.xToTime(trackDragFeedbackXAt(scale, from) + dx, moved))
        return 0.0;
    return moved.getSeconds() - from;
}

// The span of a row, also past the last one (rows there are as high as the scale's default).
void rowSpan(const PTrackViewList& list, int32_t row, int32_t& top, int32_t& bottom)
{
    top = 0;
    bottom = 0;
    static_cast<void>(list.getRowSpan(std::max(row, 0), top, bottom));
}

// Sets the row's preview flags while one event is drawn.
class TrackDragFeedbackPreviewFlags {
public:
    TrackDragFeedbackPreviewFlags(PTrackView& row, bool otherRow) : row_(row)
    {
        row_.setViewerFlag(MTimeView::kDragPreview, true);
        row_.setViewerFlag(MTimeView::kDragPreviewValues, otherRow);
    }
    ~TrackDragFeedbackPreviewFlags()
    {
        row_.setViewerFlag(MTimeView::kDragPreview, false);
        row_.setViewerFlag(MTimeView::kDragPreviewValues, false);
    }
    TrackDragFeedbackPreviewFlags(const TrackDragFeedbackPreviewFlags&) = delete;
    TrackDragFeedbackPreviewFlags& operator=(const TrackDragFeedbackPreviewFlags&) = delete;

private:
    PTrackView& row_;
};

} // namespace

// ---- live preview -------------------------------------------------------------------------------

EventDragPreview::EventDragPreview(PTrackViewList* list, UDragPack& pack)
    : GSelectionDragFeedback(list, pack), list_(list)
{
    items_.reserve(10);
}

EventDragPreview::~EventDragPreview() = default;

void EventDragPreview::collect()
{
    collected_ = true;
    GSelection* selection = list_->getSelection();
    if (!selection)
        return;
    for (int32_t i = 0; i < list_->countRows(); ++i) {
        PTrackView* row = list_->getRowAt(i);
        MContext* context = row ? row->getContext() : nullptr;
        FRef<MAccessor> accessor = context ? FRef<MAccessor>::adopt(row->createAccessor(0, context)) : FRef<MAccessor>();
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            if (!selection->contains(event))
                continue;
            const double start = context->getStartSeconds(event);
            if (items_.empty() || start < earliest_)
                earliest_ = start;
            items_.push_back({event, context, start, row, i});
        }
    }
}

void EventDragPreview::computeFeedback(UDragPack& pack, URect& out, bool draw)
{
    if (!collected_)
        collect();
    PTimeScale* scale = list_->getTimeScale();
    if (items_.empty() || !scale)
        return;
    const int32_t delta = list_->getDragRowDelta(pack, getPointer().y);
    const double shift = std::max(timeShift(*scale, *this, pack, earliest_), -earliest_);

    URect visible;
    if (!list_->getVisibleRect(visible))
        visible = list_->getClientRect();
    std::unique_ptr<UDrawPort> port;
    if (draw)
        port = std::make_unique<UDrawPort>(list_);
    bool joined = false;
    for (const Item& item : items_) {
        URect rect;
        if (!item.row->getEventRect(item.event, item.context, rect))
            continue;
        // Into the list's coordinates, shifted in time, and into the target row keeping the
        // distances from the row's top and bottom.
        int32_t sourceTop = 0, sourceBottom = 0, targetTop = 0, targetBottom = 0;
        rowSpan(*list_, item.rowIndex, sourceTop, sourceBottom);
        rowSpan(*list_, item.rowIndex + delta, targetTop, targetBottom);
        rect.offset(trackDragFeedbackXAt(*scale, item.start + shift) - trackDragFeedbackXAt(*scale, item.start), 0);
        rect.top += targetTop;
        rect.bottom += targetBottom - (sourceBottom - sourceTop);
        if (!joined)
            out = rect;
        else
            out.join(rect);
        joined = true;
        if (port) {
            TrackDragFeedbackPreviewFlags flags(*item.row, delta != 0);
            static_cast<void>(item.row->drawEvent(item.event, item.context, *port, rect, rect, visible));
        }
    }
    out.left -= 10;
    out.right += 2;
    out.bottom += 1;
}

// ---- shuffle insertion marks --------------------------------------------------------------------

SnappedDragMarker::SnappedDragMarker(PTrackViewList* list, UDragPack& pack)
    : GSelectionDragFeedback(list, pack), list_(list)
{
    for (int32_t i = 0; i < list->countRows(); ++i)
        rows_.push_back(list->getRowAt(i));
}

SnappedDragMarker::~SnappedDragMarker() = default;

void SnappedDragMarker::computeFeedback(UDragPack& pack, URect& out, bool draw)
{
    PTimeScale* scale = list_->getTimeScale();
    GSelection* selection = list_->getSelection();
    const int32_t delta = list_->getDragRowDelta(pack, getPointer().y);
    const int32_t topRow = std::max(list_->getRowIndexAt(pack.getFeedbackRect().top), 0);
    const int32_t bottomRow = std::max(list_->getRowIndexAt(pack.getFeedbackRect().bottom - 1), topRow);
    std::vector<URect> marks;
    auto mark = [&](int32_t row, int32_t x) {
        int32_t top = 0, bottom = 0;
        rowSpan(*list_, row, top, bottom);
        marks.emplace_back(x - 1, top, x + 1, bottom);
    };
    mark(topRow + delta, getPointer().x);
    for (int32_t i = topRow + 1; scale && selection && i <= bottomRow && i < int32_t(rows_.size()); ++i) {
        PTrackView* row = rows_[size_t(i)];
        MContext* context = row ? row->getContext() : nullptr;
        if (!context)
            continue;
        CmLinkedList gathered;
        double earliest = 0.0;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->createAccessor(0, context));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr)
            if (selection->contains(event)) {
                if (gathered.getCount() == 0 || event->getStart() < earliest)
                    earliest = event->getStart();
                gathered.add(event);
            }
        if (gathered.getCount() == 0)
            continue;
        PTrackView* target = list_->getRowAt(i + delta);
        MContext* targetContext = target ? target->getContext() : nullptr;
        if (!targetContext) {
            mark(i + delta, 0);
            continue;
        }
        if (targetContext->getTrackEvent() != context->getTrackEvent() &&
            !(targetContext->getDomain() == context->getDomain()))
            continue;
        const double from = context->toSeconds(earliest);
        const double moved = targetContext->fromSeconds(from + timeShift(*scale, *this, pack, from));
        MCommandBuilder probe(list_->getRoot(), nullptr, true);
        const double snapped = probe.snapPosition(moved, targetContext, &gathered, true, true);
        mark(i + delta, trackDragFeedbackXAt(*scale, targetContext->toSeconds(snapped)));
    }
    out = marks.front();
    for (const URect& r : marks)
        out.join(r);
    if (!draw)
        return;
    UDrawPort port(list_);
    port.setBrush(15);
    for (const URect& r : marks)
        port.fillRect(r);
}

// ---- drop mark ----------------------------------------------------------------------------------

DropInsertMarker::DropInsertMarker(PTrackViewList* list, UDragPack& pack)
    : GSelectionDragFeedback(list, pack), list_(list)
{
}

DropInsertMarker::~DropInsertMarker() = default;

void DropInsertMarker::computeFeedback(UDragPack&, URect& out, bool draw)
{
    const UPoint& pointer = getPointer();
    const int32_t width = std::max(PTimeView::getCursorWidth(), 2);
    int32_t top = 0, bottom = 0;
    rowSpan(*list_, list_->getRowIndexAt(pointer.y), top, bottom);
    out = URect(pointer.x - width / 2, top, pointer.x + (width + 1) / 2, bottom);
    if (!draw)
        return;
    UDrawPort port(list_);
    port.setBrush(18);
    port.fillRect(out);
}
