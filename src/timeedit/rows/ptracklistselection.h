// PTrackListSelection: the event selection of the project window's event area: whether an event is
// selected lives in its own flag, so the selection keeps only a lazily recounted count and a cached
// list of the selected events of all track rows.
#pragma once

#include <cstdint>

#include "collect/cmarray.h"
#include "frame/graphed/edit/gselection.h"

class MEvent;
class MRoot;

// Owned by its viewer (the event area, whose children are the track rows). The events are not
// retained (their nodes keep them); neither are the viewer and the root. Main thread.
class PTrackListSelection : public GSelection {
    OX_CLASS(PTrackListSelection, GSelection)
public:
    // The count and the cache must be rebuilt from the rows.
    static constexpr uint32_t kStale = 0x2;
    static constexpr int32_t kViewerGrowth = 200;
    static constexpr int32_t kDefaultGrowth = 10;

    PTrackListSelection();
    PTrackListSelection(GViewer* viewer, MRoot* root);
    PTrackListSelection(const PTrackListSelection& other);

    int32_t getCapacity() const override;
    int32_t getCount() const override { return getCapacity(); }
    bool isEmpty() const override { return getCapacity() == 0; }
    // Selects the event (and its virtual group); true.
    bool add(CmObject* element) override;
    bool removeCurrent(CmIterator& iterator) override;
    // Deselects the event (and its virtual group); true.
    bool remove(const CmObject* element) override;
    void removeAll() override;
    bool contains(const CmObject* element) const override;
    // Over the cache, rebuilt from the rows when its length differs from the count.
    CmIterator* createIterator() const override;
    uint32_t getKind() const override { return kObjectKind; }
    // Change 1 of the root: the count is recounted and the cache rebuilt when next asked.
    void update(CmObject* sender, int32_t code) override;

    MRoot* getRoot() const { return root_; }
    bool isStale() const { return stale_; }
    // Whether the cache holds the list of the last count (for tests of its reuse).
    int32_t getCachedCount() const { return cache_.getCount(); }

private:
    // Calls visit (event) for each event of each row of the viewer.
    template <class Visit> void walkRows(Visit visit) const;
    void markGroup(MEvent* event, bool selected);
    void invalidate();

    MRoot* root_ = nullptr; // not counted
    mutable CmArray cache_;
    mutable int32_t count_ = 0;
    mutable bool stale_ = true;
};
