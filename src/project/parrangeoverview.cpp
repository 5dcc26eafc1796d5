// PArrangeOverview: rendering the tracks' parts into the strip's bitmap, and when to render again.
#include "project/parrangeoverview.h"

#include <cmath>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/gdocument.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackview.h"

OX_REGISTER_CLASS(PArrangeOverview, 0)

namespace {

constexpr int kStripColor = 1;
constexpr int kFrameColor = 0;
constexpr int kPlainPartColor = 7;
constexpr int32_t kMinBandHeight = 4;
// Tempo, signature and marker tracks carry this track flag; with the automation tracks they get no
// band.
constexpr uint32_t kTimeOrMarkerTrack = 0x02;

bool hasBand(const MTrackEvent* track)
{
    return track && !(track->getTrackFlags() & (kTimeOrMarkerTrack | MTrackEvent::kAutomationTrack));
}

// The entry's row in the event area, or null.
PTrackView* rowViewOf(PTrackListEntry* entry)
{
    for (int32_t i = 0; i < entry->countViews(); ++i)
        if (auto* row = fCast<PTrackView>(entry->viewAt(i)))
            return row;
    return nullptr;
}

} // namespace

PArrangeOverview::PArrangeOverview(const URect& rect, PTrackList* trackList, PTimeEditController* controller)
    : PTimeOverview(rect, nullptr, controller)
{
    setModel(trackList);
}

PArrangeOverview::PArrangeOverview(const PArrangeOverview& other) : PTimeOverview(other) {}

PArrangeOverview::~PArrangeOverview()
{
    if (observed_)
        observed_->removeDependent(this);
}

PTrackList* PArrangeOverview::getTrackList() const { return fCast<PTrackList>(getModel()); }

MRoot* PArrangeOverview::getRoot() const
{
    PTrackList* list = getTrackList();
    return list ? list->getRoot() : nullptr;
}

void PArrangeOverview::renderTracks()
{
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    if (w <= 0 || h <= 0) {
        image_ = nullptr;
        return;
    }
    if (image_ && (image_->getWidth() != w || image_->getHeight() != h))
        image_ = nullptr;
    if (!image_) {
        image_ = fAdopt(new UBitmap(UPoint(w, h)));
        if (!image_->createHandle()) {
            image_ = nullptr;
            return;
        }
    }
    auto canvas = fAdopt(new UView(URect(0, 0, w, h), nullptr));
    UDrawPort port(canvas.get(), new UOffscreen(image_.get()), nullptr, 0);
    port.setBrush(UBrush(kStripColor));
    port.fillRect(URect(0, 0, w, h));

    std::vector<PTrackView*> rows;
    if (PTrackList* list = getTrackList())
        for (int32_t i = 0; i < list->count(); ++i)
            if (PTrackListEntry* entry = list->entryAt(i); entry && hasBand(entry->getTrack()))
                if (PTrackView* row = rowViewOf(entry))
                    rows.push_back(row);
    PTimeScale* scale = getTimeScale();
    if (rows.empty() || !scale)
        return;
    const double rowHeight = static_cast<double>(h) / static_cast<double>(rows.size());
    const double origin = scale->getStart().getSeconds();
    const double range = scale->getEnd().getSeconds() - origin;
    if (!(range > 0.0)) // an empty edit range has no place for any part
        return;
    port.setPen(UPen(kFrameColor));
    MEventImage plainImage;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int32_t top = static_cast<int32_t>(static_cast<double>(k) * rowHeight);
        const int32_t bottom = std::max(static_cast<int32_t>(static_cast<double>(k + 1) * rowHeight), top + kMinBandHeight);
        PTrackView* row = rows[k];
        MContext* context = row->getContext();
        MDataNode* node = context ? context->getNode() : nullptr;
        FRef<MAccessor> accessor = node ? FRef<MAccessor>::adopt(node->createAccessor(0)) : FRef<MAccessor>();
        if (!accessor)
            continue;
        MEventImage* image = row->getEventImage() ? row->getEventImage() : &plainImage;
        while (MEvent* event = accessor->getNext()) {
            const auto left = static_cast<int32_t>((context->getStartSeconds(event) - origin) / range * w);
            const auto right = static_cast<int32_t>(w * ((context->getEndSeconds(event) - origin) / range));
            UColor color;
            port.setBrush(image->findEventColor(color, event, context) ? UBrush(color) : UBrush(kPlainPartColor));
            const URect box(left, top, right, bottom);
            port.fillRect(box);
            port.frameRect(box);
        }
    }
}

void PArrangeOverview::drawContent(UDrawDevice& port, const URect&)
{
    if (image_) {
        const URect bounds(0, 0, getWidth(), getHeight());
        port.drawBitmap(image_.get(), bounds, bounds, UBitmap::kCopyMode);
    }
}

void PArrangeOverview::attached(UView* parent)
{
    if (MRoot* root = getRoot(); root && root != observed_) {
        if (observed_)
            observed_->removeDependent(this);
        observed_ = root;
        root->addDependent(this);
    }
    PTimeOverview::attached(parent);
    renderTracks();
}

void PArrangeOverview::removed(UView* parent)
{
    if (observed_) {
        observed_->removeDependent(this);
        observed_ = nullptr;
    }
    image_ = nullptr;
    PTimeOverview::removed(parent);
}

void PArrangeOverview::sizeChanged(const URect& oldClientRect)
{
    PTimeOverview::sizeChanged(oldClientRect);
    if (getWidth() != oldClientRect.getWidth())
        renderTracks();
}

void PArrangeOverview::rerender()
{
    if (!getWindow())
        return;
    renderTracks();
    invalidate();
    if (auto* window = fCast<UWindow>(getWindow()))
        window->paint(false);
}

void PArrangeOverview::update(CmObject* sender, int32_t code)
{
    MRoot* root = getRoot();
    if (sender && root && sender == root) {
        MDataNode* node = root->getNode();
        if (root->canEditSize() && node && (node->getFlags() & MDataNode::kTrackChanged))
            rerender();
        return;
    }
    if (sender && root && sender == root->getDocument()) {
        updateVisibleRange();
        rerender();
        return;
    }
    if (sender && sender == getModel()) {
        // Rows added, removed or reordered: the bands change.
        rerender();
        return;
    }
    PTimeOverview::update(sender, code);
}
