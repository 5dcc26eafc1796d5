// A row of the track list: its height in rows and pixels, its selection and its views.
#include "timeedit/rows/ptracklistentry.h"

#include <algorithm>

#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/uview.h"
#include "frame/storage/fattributevalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptracklist.h"

OX_REGISTER_CLASS(PTrackListEntry, 0)

namespace {

// A limit in rows from the track's integer attribute; other kinds and missing ones keep the default.
bool readRowsLimit(const MTrackEvent& track, uint32_t id, int32_t& pixels)
{
    const auto* value = track.getAttributes().find(id);
    if (!value || value->kind() != FAttributeValue::kInteger)
        return false;
    const int64_t rows = std::clamp<int64_t>(value->getInt64(), 0, PTrackList::kMaxRows);
    pixels = PTrackList::heightOfRows(static_cast<int32_t>(rows));
    return true;
}

} // namespace

PTrackListEntry::PTrackListEntry(MTrackEvent* track, PTrackList* trackList)
    : trackList_(trackList), track_(FRef<MTrackEvent>::retain(track))
{
    if (!track)
        return;
    readRowsLimit(*track, kMinRowsId, minHeight_);
    readRowsLimit(*track, kMaxRowsId, maxHeight_);
    if (track->getHeight() != 0) {
        setHeight(track->getHeight());
    } else if (trackList) {
        // Taken from the row height value: written back only at the next change.
        const int32_t value = trackList->getRowHeightValue()->getValue();
        height_ = trackList->isSnapped() ? PTrackList::heightOfRows(value) : value;
        height_ = std::clamp(height_, minHeight_, std::max(minHeight_, maxHeight_));
    }
    if (trackList && track->isSelected())
        trackList->postSelectionChanged();
}

PTrackListEntry::PTrackListEntry(const PTrackListEntry& other)
    : FShared(other), minHeight_(other.minHeight_), maxHeight_(other.maxHeight_), trackList_(other.trackList_),
      track_(other.track_), height_(other.height_)
{
}

PTrackListEntry::~PTrackListEntry() = default;

bool PTrackListEntry::isSelected() const { return track_ && track_->isSelected(); }

void PTrackListEntry::setSelected(bool selected)
{
    if (!track_ || isSelected() == selected)
        return;
    track_->setSelected(selected);
    for (UView* view : views_)
        if (view->isKindOf<PTrackControls>())
            view->invalidate();
    if (trackList_)
        trackList_->postSelectionChanged();
}

void PTrackListEntry::addView(UView* view)
{
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void PTrackListEntry::removeView(UView* view) { std::erase(views_, view); }

UView* PTrackListEntry::viewAt(int32_t index) const
{
    return index >= 0 && index < countViews() ? views_[static_cast<size_t>(index)] : nullptr;
}

bool PTrackListEntry::setHeight(int32_t pixels)
{
    if (pixels <= minHeight_)
        pixels = minHeight_;
    else if (trackList_ && trackList_->isSnapped())
        pixels = ((pixels + 8) / PTrackList::kRowUnit) * PTrackList::kRowUnit + 2;
    if (pixels > maxHeight_)
        pixels = maxHeight_;
    if (pixels == height_)
        return false;
    height_ = pixels;
    if (track_)
        track_->setHeight(pixels);
    if (trackList_)
        trackList_->layout(false);
    return true;
}

int32_t PTrackListEntry::getRows() const
{
    return height_ <= PTrackList::kMinHeight ? 0 : (height_ + 8) / PTrackList::kRowUnit;
}

bool PTrackListEntry::setRows(int32_t rows) { return setHeight(PTrackList::heightOfRows(rows)); }
