// The event area's drag feedback: the dragged parts drawn where they would land, the insertion
// marks of a shuffle move, and the drop mark for material from elsewhere.
#pragma once

#include <vector>

#include "frame/graphed/edit/gselectiondragfeedback.h"

class MContext;
class MEvent;
class PTrackView;
class PTrackViewList;

// Draws the selected events shifted by the drag from their starts plus the shift: the events
// themselves never move, so no reader of the project sees them elsewhere and no lock is held.
// Owned by the drag pack; main thread.
class EventDragPreview : public GSelectionDragFeedback {
public:
    EventDragPreview(PTrackViewList* list, UDragPack& pack);
    ~EventDragPreview() override;

    void computeFeedback(UDragPack& pack, URect& out, bool draw) override;
    int32_t countItems() const { return int32_t(items_.size()); }

private:
    struct Item {
        MEvent* event;     // not counted: the selection holds it
        MContext* context; // not counted: its row holds it
        double start;      // seconds
        PTrackView* row;
        int32_t rowIndex;
    };
    void collect();

    PTrackViewList* list_; // not owned
    std::vector<Item> items_;
    bool collected_ = false;
    double earliest_ = 0.0;
};

// 2-pixel marks where a shuffle move would insert each dragged row's block.
class SnappedDragMarker : public GSelectionDragFeedback {
public:
    SnappedDragMarker(PTrackViewList* list, UDragPack& pack);
    ~SnappedDragMarker() override;

    void computeFeedback(UDragPack& pack, URect& out, bool draw) override;

private:
    PTrackViewList* list_; // not owned
    std::vector<PTrackView*> rows_;
};

// A mark of the cursor's width at the pointer, one row high.
class DropInsertMarker : public GSelectionDragFeedback {
public:
    DropInsertMarker(PTrackViewList* list, UDragPack& pack);
    ~DropInsertMarker() override;

    void computeFeedback(UDragPack& pack, URect& out, bool draw) override;

private:
    PTrackViewList* list_; // not owned
};
