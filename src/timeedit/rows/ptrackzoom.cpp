// Track zoom: the track list's commands that change the rows' heights (selected tracks by a row, all
// tracks to a number of rows, a number of tracks to fill the view, a dragged range to fill it), and
// the commands it hands on to the selected tracks.
#include <cstring>

#include "engine/meventcontroller.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"

namespace {

UTranslatableString gRowsTitle("Type in number of rows");
UTranslatableString gRowsLabel("Rows");
UTranslatableString gTracksTitle("Type in number of tracks");
UTranslatableString gTracksLabel("Tracks");

bool trackZoomIsText(const CmCString& text, const char* expected) { return std::strcmp(text.getText(), expected) == 0; }

UScrollView* scrollViewOf(UView* view) { return view ? fCast<UScrollView>(view->getScrollView()) : nullptr; }

// Holds a window's drawing while heights change, and draws it once at the end.
class TrackZoomDeferredDrawing {
public:
    explicit TrackZoomDeferredDrawing(UView* view) : window_(view ? fCast<UWindow>(view->getWindow()) : nullptr)
    {
        if (window_) {
            wasDeferring_ = window_->isDrawingDeferred();
            window_->setDeferDrawing(true);
        }
    }
    TrackZoomDeferredDrawing(const TrackZoomDeferredDrawing&) = delete;
    TrackZoomDeferredDrawing& operator=(const TrackZoomDeferredDrawing&) = delete;
    ~TrackZoomDeferredDrawing()
    {
        if (window_ && !wasDeferring_) {
            window_->setDeferDrawing(false);
            window_->redraw();
        }
    }

private:
    UWindow* window_;
    bool wasDeferring_ = false;
};

// The zoom commands that act on all tracks in a view, by name: rows (-1 asks), or tracks (-1 asks,
// 0 all of them).
struct ViewZoom {
    const char* name;
    int32_t rows;
    int32_t tracks;
};
constexpr ViewZoom kViewZooms[] = {
    {"Zoom Tracks Minimal", 0, -2},  {"Zoom Tracks 1 Row", 1, -2},  {"Zoom Tracks 2 Rows", 2, -2},
    {"Zoom Tracks 3 Rows", 3, -2},   {"Zoom Tracks N Rows", -1, -2}, {"Zoom Tracks Full", -2, 0},
    {"Zoom 4 Tracks", -2, 4},        {"Zoom 8 Tracks", -2, 8},       {"Zoom N Tracks", -2, -1},
};

} // namespace

// Holds the list's layout back while heights change one by one.
class PTrackList::LayoutHold {
public:
    explicit LayoutHold(PTrackList& list) : list_(list) { list_.layoutHeld_ = true; }
    LayoutHold(const LayoutHold&) = delete;
    LayoutHold& operator=(const LayoutHold&) = delete;
    ~LayoutHold() { list_.layoutHeld_ = false; }

private:
    PTrackList& list_;
};

void PTrackList::scrollTo(UView* view, int32_t position)
{
    if (UScrollView* scroller = scrollViewOf(view))
        scroller->setVerticalPosition(position);
    FDependencies::flushDeferred();
}

bool PTrackList::zoomTracks(int32_t mode)
{
    PTrackListEntry* first = entryAt(0);
    TrackZoomDeferredDrawing drawing(first ? first->viewAt(0) : nullptr);
    bool changed = false;
    for (const auto& entry : entries_) {
        int32_t rows = entry->getRows();
        if (mode == kZoomExclusive)
            rows = entry->isSelected() ? (rows < 10 ? 10 : 18) : 1;
        else if (entry->isSelected())
            rows += mode == kZoomIn ? 1 : -1;
        if (rows != entry->getRows())
            changed |= entry->setRows(rows);
    }
    if (changed)
        FDependencies::flushDeferred();
    return changed;
}

bool PTrackList::zoomRows(UView* view, int32_t rows)
{
    if (!view)
        return false;
    URect visible;
    view->getVisibleRect(visible);
    // The row at the top of the view, and the first selected row, stay in sight.
    int32_t topIndex = -1;
    for (int32_t i = 0, top = 0; i < count(); ++i) {
        const int32_t height = entries_[static_cast<size_t>(i)]->getHeight();
        if (visible.top >= top && visible.top <= top + height) {
            topIndex = i;
            break;
        }
        top += height;
    }
    int32_t selectedTop = -1, foundTop = -1;
    {
        LayoutHold hold(*this);
        int32_t top = 0;
        for (int32_t i = 0; i < count(); ++i) {
            PTrackListEntry& entry = *entries_[static_cast<size_t>(i)];
            entry.setRows(rows);
            if (selectedTop < 0 && entry.isSelected())
                selectedTop = top;
            if (i == topIndex)
                foundTop = top;
            top += entry.getHeight();
        }
    }
    TrackZoomDeferredDrawing drawing(view);
    layout(false);
    FDependencies::flushDeferred();
    if (selectedTop >= 0)
        scrollTo(view, selectedTop);
    else if (foundTop >= 0)
        scrollTo(view, foundTop);
    return true;
}

int32_t PTrackList::zoomToTracks(UView* view, int32_t tracks, bool full)
{
    UScrollView* scroller = scrollViewOf(view);
    if (!scroller || tracks <= 1 || count() == 0)
        return -1;
    tracks = std::min(tracks, count());
    URect visible;
    view->getVisibleRect(visible);
    // Rows of fixed height above the visible top take no share of the height to fill.
    int32_t topIndex = -1;
    for (int32_t i = 0, top = 0; i < count(); ++i) {
        const PTrackListEntry& entry = *entries_[static_cast<size_t>(i)];
        if (entry.getMinHeight() == entry.getMaxHeight())
            --tracks;
        if (visible.top >= top && visible.top <= top + entry.getHeight()) {
            topIndex = i;
            break;
        }
        top += entry.getHeight();
    }
    if (tracks <= 0)
        return -1;
    const double average = double(scroller->getHeight()) / tracks;
    double carry = 0.0;
    int32_t selectedTop = -1, foundTop = -1;
    {
        LayoutHold hold(*this);
        int32_t top = 0;
        for (int32_t i = 0; i < count(); ++i) {
            PTrackListEntry& entry = *entries_[static_cast<size_t>(i)];
            if (entry.getMinHeight() != entry.getMaxHeight()) {
                entry.setHeight(static_cast<int32_t>(average + carry));
                carry += average - entry.getHeight();
            }
            if (selectedTop < 0 && entry.isSelected())
                selectedTop = top;
            if (i == topIndex)
                foundTop = top;
            top += entry.getHeight();
        }
    }
    TrackZoomDeferredDrawing drawing(view);
    layout(false);
    FDependencies::flushDeferred();
    if (full)
        scrollTo(view, 0);
    else if (selectedTop >= 0)
        scrollTo(view, selectedTop);
    else if (foundTop >= 0)
        scrollTo(view, foundTop);
    return 1;
}

int32_t PTrackList::zoomVertical(FMessage& message)
{
    auto* view = fCast<UView>(message.getObject("View"));
    UScrollView* scroller = scrollViewOf(view);
    if (!scroller || count() == 0)
        return -1;
    if (auto* undo = fCast<UScale>(message.getObject("UndoObject"))) {
        {
            LayoutHold hold(*this);
            for (int32_t i = 0; i < count() && i < undo->getExceptionCount(); ++i)
                entries_[static_cast<size_t>(i)]->setHeight(undo->getExceptionSize(i));
        }
        layout(false);
        FDependencies::flushDeferred();
        scrollTo(view, undo->getDefaultSize());
        return 1;
    }
    const int32_t top = message.getInt("Top");
    const int32_t bottom = message.getInt("Bottom");
    if (top >= bottom)
        return -1;
    // The heights before, and the scroll position, go into the message for the sender's undo.
    auto* undo = new UScale;
    undo->setDefaultSize(scroller->getVerticalPosition());
    const double factor = double(scroller->getHeight()) / (bottom - top);
    int32_t position = 0;
    {
        LayoutHold hold(*this);
        int64_t oldSum = 0, newSum = 0;
        for (int32_t i = 0; i < count(); ++i) {
            PTrackListEntry& entry = *entries_[static_cast<size_t>(i)];
            const int32_t oldHeight = entry.getHeight();
            undo->setItemSize(i + 1, oldHeight);
            oldSum += oldHeight;
            const int64_t newTop = newSum;
            entry.setHeight(static_cast<int32_t>(oldHeight * factor));
            newSum += entry.getHeight();
            if (position == 0 && top < oldSum && oldHeight > 0)
                position = static_cast<int32_t>(newTop + entry.getHeight() -
                                                int64_t((oldSum - top) * entry.getHeight() / oldHeight));
        }
    }
    message.setObject("UndoObject", undo, true); // the message takes the reference
    layout(false);
    FDependencies::flushDeferred();
    scrollTo(view, position);
    return 1;
}

int32_t PTrackList::forwardToSelected(FMessage& message)
{
    const auto rows = entries_;
    for (const auto& entry : rows) {
        if (!entry->isSelected())
            continue;
        MTrackEvent* track = entry->getTrack();
        if (CmObject* controller = track ? static_cast<CmObject*>(track->getController()) : nullptr; controller &&
                                                                             controller->handleMessage(message) == 1)
            return 1;
        for (int32_t i = 0; i < entry->countViews(); ++i)
            if (entry->viewAt(i)->handleMessage(message) == 1)
                break;
    }
    return 1;
}

int32_t PTrackList::handleZoomCommand(FMessage& message, bool query)
{
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action)
        return 0;
    const CmCString& name = action->getName();
    if (trackZoomIsText(name, "Solo") || trackZoomIsText(name, "Mute") || trackZoomIsText(name, "Record Enable"))
        return forwardToSelected(message);
    if (!trackZoomIsText(action->getCategory(), "Zoom"))
        return 0;
    if (trackZoomIsText(name, "Zoom In Tracks") || trackZoomIsText(name, "Zoom Out Tracks") || trackZoomIsText(name, "Zoom Tracks Exclusive")) {
        if (!query)
            zoomTracks(trackZoomIsText(name, "Zoom In Tracks")    ? kZoomIn
                       : trackZoomIsText(name, "Zoom Out Tracks") ? kZoomOut
                                                         : kZoomExclusive);
        return 1;
    }
    if (trackZoomIsText(name, "Zoom In Vertical") || trackZoomIsText(name, "Zoom Out Vertical")) {
        if (!query) {
            if (trackZoomIsText(name, "Zoom In Vertical"))
                rowHeight_->increment();
            else
                rowHeight_->decrement();
            rowHeightChanged();
        }
        return 1;
    }
    for (const ViewZoom& zoom : kViewZooms) {
        if (!trackZoomIsText(name, zoom.name))
            continue;
        auto* view = fCast<UView>(action->getObject("View"));
        if (!scrollViewOf(view))
            return -1;
        if (query)
            return 1;
        if (zoom.rows != -2) {
            const int32_t rows =
                zoom.rows >= 0 ? zoom.rows : UCommonDialog::askNumber(gRowsTitle.getText(), gRowsLabel.getText(), 4, 0, kMaxRows);
            zoomRows(view, rows);
            return 1;
        }
        int32_t tracks = zoom.tracks;
        if (tracks == 0)
            tracks = count();
        else if (tracks < 0)
            tracks = UCommonDialog::askNumber(gTracksTitle.getText(), gTracksLabel.getText(), 8, 2, count());
        if (tracks <= 1)
            return 1; // cancelled
        return zoomToTracks(view, tracks, zoom.tracks == 0);
    }
    return 0;
}
