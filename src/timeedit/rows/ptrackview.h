// PTrackView: one row of the project window's event area: a time view of one track's parts and
// events, sharing its parent's selection, vertical zoom, range selection and background.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "timeedit/editors/mtimeview.h"

class MTrackEvent;
class PTrackListEntry;

// Shared like every view; made by the event area, which registers it with its track-list entry.
// Main thread. Holds its track without a reference (the entry does) and its entry with one.
class PTrackView : public MTimeView {
    OX_CLASS(PTrackView, MTimeView)
public:
    PTrackView() = default;
    // A row of 2000 x 25 over the context, whose model is the track's data node.
    PTrackView(MTrackEvent* track, MContext* context);
    PTrackView(const PTrackView& other);
    PTrackView& operator=(const PTrackView&) = delete;
    ~PTrackView() override;

    MTrackEvent* getTrack() const { return track_; }
    virtual void setTrackEntry(PTrackListEntry* entry);
    PTrackListEntry* getTrackEntry() const { return entry_.get(); }

    // Whether rows draw their separator lines (set by the program's look).
    static void setSeparatorsEnabled(bool on);
    static bool areSeparatorsEnabled();

    // Rows have no selection of their own: the parent time view's.
    GSelection* getSelection() override;
    double getVerticalZoom() const override;
    // Only the separator lines: the parent draws the background across rows.
    bool drawEventBackground(UDrawDevice& port, const URect& update) override;
    bool updateCursors(UDrawDevice&, const URect&) override { return true; }
    // From 2 pixels below the top to 2 above the bottom, between the event's start and end.
    bool getEventRect(MEvent* event, MContext* context, URect& out) override;
    // The span of the row's selected events over the row's full height.
    bool getSelectionRect(GSelection* selection, URect& out) override;
    // The parent's range rectangle in row coordinates, when the range covers this row.
    bool getRangeRect(URect& out) override;
    // An event of another track is looked up in the parent's contexts.
    MContext* findContextFor(MEvent* event) override;

private:
    MTimeView* parentTimeView() const;

    MTrackEvent* track_ = nullptr; // not counted
    FRef<PTrackListEntry> entry_;
};
