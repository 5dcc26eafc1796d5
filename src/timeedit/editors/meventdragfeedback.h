// The drag feedback of the event viewers: the dragged events drawn at their would-be places, the
// insertion mark of a shuffle move, and the drop mark for packs from elsewhere.
#pragma once

#include "engine/meditcandidatelist.h"
#include "frame/graphed/edit/gselectiondragfeedback.h"

class MEventViewer;

// Draws the held events shifted by the drag without touching the events themselves, so the
// project stays as it was whatever happens while drawing. Owned by the drag pack; main thread.
class MEventMoveFeedback : public GSelectionDragFeedback {
public:
    // Takes over the candidates (the list is emptied).
    MEventMoveFeedback(MEventViewer* viewer, UDragPack& pack, MEditCandidateList& events);
    ~MEventMoveFeedback() override;

    void computeFeedback(UDragPack& pack, URect& out, bool draw) override;
    const MEditCandidateList& getEvents() const { return events_; }

private:
    MEventViewer* viewer_; // not owned
    MEditCandidateList events_;
};

// A 2-pixel mark at the pointer, over the first held event's row.
class MShuffleInsertFeedback : public GSelectionDragFeedback {
public:
    MShuffleInsertFeedback(MEventViewer* viewer, UDragPack& pack, MEditCandidateList& events);
    ~MShuffleInsertFeedback() override;

    void computeFeedback(UDragPack& pack, URect& out, bool draw) override;

private:
    MEventViewer* viewer_; // not owned
    MEditCandidateList events_;
};

// A 2-pixel mark at the pointer, one value row high (the whole height without a value axis).
class MEventDropMarker : public GSelectionDragFeedback {
public:
    MEventDropMarker(MEventViewer* viewer, UDragPack& pack);
    ~MEventDropMarker() override;

    void computeFeedback(UDragPack& pack, URect& out, bool draw) override;

private:
    MEventViewer* viewer_; // not owned
};

namespace meventdrag {
// The value delta of a drag from the pack's start to the pointer; 0 without a value axis.
int32_t valueDelta(MEventViewer& viewer, UDragPack& pack, const GSelectionDragFeedback& feedback);
} // namespace meventdrag
