// The event viewers' drag feedback: the live preview of dragged events, the shuffle insertion mark
// and the drop mark.
#include "timeedit/editors/meventdragfeedback.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/gui/core/udrawport.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimescale.h"

namespace {

// Clears the preview's view flags however the drawing ends.
class PreviewFlags {
public:
    PreviewFlags(MEventViewer& viewer, bool valuesChange) : viewer_(viewer)
    {
        viewer_.setViewerFlag(MTimeView::kDragPreview, true);
        viewer_.setViewerFlag(MTimeView::kDragPreviewValues, valuesChange);
    }
    ~PreviewFlags()
    {
        viewer_.setViewerFlag(MTimeView::kDragPreview, false);
        viewer_.setViewerFlag(MTimeView::kDragPreviewValues, false);
    }
    PreviewFlags(const PreviewFlags&) = delete;
    PreviewFlags& operator=(const PreviewFlags&) = delete;

private:
    MEventViewer& viewer_;
};

// One previewed event: where it would land, and the rectangle it would be drawn in.
struct PreviewRecord {
    MEvent* event;
    MContext* context;
    double start;
    int32_t value;
    int32_t priority;
    URect rect;
};

int32_t xAt(const PTimeScale& scale, double seconds)
{
    int32_t x = 0;
    static_cast<void>(scale.timeToX(TTime(TTimeDomain::seconds(), seconds), x));
    return x;
}

int32_t yOfValue(MEventViewer& viewer, int32_t value)
{
    int32_t y = 0;
    static_cast<void>(viewer.valueToY(value, y));
    return y;
}

} // namespace

int32_t meventdrag::valueDelta(MEventViewer& viewer, UDragPack& pack, const GSelectionDragFeedback& feedback)
{
    if (viewer.getEditFlags() & MEventViewer::kNoValueAxis)
        return 0;
    int32_t y0 = pack.getStartPoint().y;
    if (viewer.getViewerFlags() & GViewer::kMovesVertically)
        y0 -= feedback.getGrabOffset().y;
    const int32_t y1 = (pack.getFlags() & UDragPack::kHoldY) ? y0 : feedback.getPointer().y;
    int32_t from = 0;
    int32_t to = 0;
    if (!viewer.yToValue(y0, from) || !viewer.yToValue(y1, to))
        return 0;
    return to - from;
}

// ---- live preview -------------------------------------------------------------------------------

MEventMoveFeedback::MEventMoveFeedback(MEventViewer* viewer, UDragPack& pack, MEditCandidateList& events)
    : GSelectionDragFeedback(viewer, pack), viewer_(viewer)
{
    events_.takeFrom(events);
}

MEventMoveFeedback::~MEventMoveFeedback() = default;

void MEventMoveFeedback::computeFeedback(UDragPack& pack, URect& out, bool draw)
{
    out = URect();
    PTimeScale* scale = viewer_->getTimeScale();
    if (events_.getCount() == 0 || !scale)
        return;
    const int32_t dx = (getPointer().x - getGrabOffset().x) - pack.getFeedbackRect().left;
    double dt = 0.0;
    MEvent* first = events_.getEvent(0);
    MContext* firstContext = events_.getContext(0);
    if (first && !(first->getFlags() & MEvent::kPositionLocked) && dx != 0) {
        const double s = firstContext->getStartSeconds(first);
        TTime moved;
        if (scale->xToTime(xAt(*scale, s) + dx, moved))
            dt = moved.getSeconds() - s;
    }
    const bool values = !(viewer_->getEditFlags() & MEventViewer::kNoValueAxis);
    const int32_t dv = values ? meventdrag::valueDelta(*viewer_, pack, *this) : 0;
    const int32_t maximum = viewer_->getMaxValue();

    // Each event's rectangle is shifted by the pixels its start and value would move; the events
    // themselves stay where they are.
    std::vector<PreviewRecord> records;
    records.reserve(size_t(events_.getCount()));
    for (int32_t i = 0; i < events_.getCount(); ++i) {
        MEvent* event = events_.getEvent(i);
        MContext* context = events_.getContext(i);
        URect rect;
        if (!event || !context || !viewer_->getEventRect(event, context, rect))
            continue;
        const double start = context->getStartSeconds(event);
        PreviewRecord record{event, context, start + dt, event->getVerticalValue(), event->getPriority(), rect};
        if (dt != 0.0)
            record.rect.offset(xAt(*scale, start + dt) - xAt(*scale, start), 0);
        if (values) {
            int32_t value = std::max(event->getVerticalValue() + dv, 0);
            if (maximum >= 0)
                value = std::min(value, maximum);
            record.rect.offset(0, yOfValue(*viewer_, value) - yOfValue(*viewer_, record.value));
            record.value = value;
        }
        records.push_back(record);
    }
    if (records.empty())
        return;
    std::stable_sort(records.begin(), records.end(), [](const PreviewRecord& a, const PreviewRecord& b) {
        if (a.value != b.value)
            return a.value < b.value;
        if (a.priority != b.priority)
            return a.priority < b.priority;
        return a.start < b.start;
    });

    URect visible;
    if (!viewer_->getVisibleRect(visible))
        visible = viewer_->getClientRect();
    PreviewFlags flags(*viewer_, dv != 0);
    std::unique_ptr<UDrawPort> port;
    if (draw)
        port = std::make_unique<UDrawPort>(viewer_);
    bool joined = false;
    for (const PreviewRecord& record : records) {
        if (!joined)
            out = record.rect;
        else
            out.join(record.rect);
        joined = true;
        if (port)
            static_cast<void>(viewer_->drawEvent(record.event, record.context, *port, record.rect, record.rect, visible));
    }
    out.inset(-2, -2);
}

// ---- shuffle insertion mark ---------------------------------------------------------------------

MShuffleInsertFeedback::MShuffleInsertFeedback(MEventViewer* viewer, UDragPack& pack, MEditCandidateList& events)
    : GSelectionDragFeedback(viewer, pack), viewer_(viewer)
{
    events_.takeFrom(events);
}

MShuffleInsertFeedback::~MShuffleInsertFeedback() = default;

void MShuffleInsertFeedback::computeFeedback(UDragPack& pack, URect& out, bool draw)
{
    out = URect();
    MEvent* first = events_.getCount() > 0 ? events_.getEvent(0) : nullptr;
    if (!first || !viewer_->getEventRect(first, events_.getContext(0), out))
        return;
    const int32_t x = getPointer().x;
    out.left = x - 1;
    out.right = x + 1;
    if (!(viewer_->getEditFlags() & MEventViewer::kNoValueAxis)) {
        int32_t dv = meventdrag::valueDelta(*viewer_, pack, *this);
        int32_t top = 0;
        if (viewer_->yToValue(pack.getFeedbackRect().top, top) && top + dv < 0)
            dv = -top;
        // The mark sits on the row where the first event will land.
        if (dv != 0)
            out.offset(0, yOfValue(*viewer_, first->getVerticalValue() + dv) -
                              yOfValue(*viewer_, first->getVerticalValue()));
    }
    if (!draw)
        return;
    UDrawPort port(viewer_);
    port.setBrush(15);
    port.fillRect(out);
}

// ---- drop mark ----------------------------------------------------------------------------------

MEventDropMarker::MEventDropMarker(MEventViewer* viewer, UDragPack& pack)
    : GSelectionDragFeedback(viewer, pack), viewer_(viewer)
{
}

MEventDropMarker::~MEventDropMarker() = default;

void MEventDropMarker::computeFeedback(UDragPack&, URect& out, bool draw)
{
    const UPoint& pointer = getPointer();
    out = URect(pointer.x - 1, 0, pointer.x + 1, viewer_->getClientRect().getHeight());
    int32_t value = 0;
    if (!(viewer_->getEditFlags() & MEventViewer::kNoValueAxis) && viewer_->yToValue(pointer.y, value)) {
        // The row runs from its own top to the top of the neighbouring row below it.
        out.top = yOfValue(*viewer_, value);
        out.bottom = std::max(yOfValue(*viewer_, value - 1), yOfValue(*viewer_, value + 1));
    }
    if (!draw)
        return;
    UDrawPort port(viewer_);
    port.setBrush(18);
    port.fillRect(out);
}
