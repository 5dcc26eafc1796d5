// MEventSelection, the selection of the event viewers: whether an event is selected lives in the
// event's own flag, so the selection keeps only a count and a cached list of the selected events.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/graphed/edit/gselection.h"

class MAccessor;
class MContext;
class MEditContextOwner;
class MEvent;

// Owned by its viewer. The events are not retained (their nodes keep them); the context owner is
// not counted and must outlive the selection. Main thread.
class MEventSelection : public GSelection {
    OX_CLASS(MEventSelection, GSelection)
public:
    // The count and the cache must be rebuilt from the contexts' events.
    static constexpr uint32_t kStale = 0x2;

    MEventSelection() : MEventSelection(nullptr, nullptr) {}
    MEventSelection(GViewer* viewer, MEditContextOwner* owner);
    MEventSelection(const MEventSelection& other);

    // Change 1 from the viewer or the context owner's view: the count and the cache are stale.
    void update(CmObject* sender, int32_t code) override;
    void invalidate();
    // Recounted from the contexts' events only when stale.
    int32_t countSelected() const;
    int32_t getCount() const override { return countSelected(); }
    bool isEmpty() const override { return countSelected() == 0; }
    // Selects the event (its flag); true.
    bool add(CmObject* element) override;
    bool removeCurrent(CmIterator& iterator) override;
    // Deselects the event; false.
    bool remove(const CmObject* element) override;
    void removeAll() override;
    bool contains(const CmObject* element) const override;
    CmObject* at(int32_t index) const override;
    // Over the cache, rebuilt first when its size differs from the count.
    CmIterator* createIterator() const override;
    uint32_t getKind() const override { return kObjectKind; }

    bool isStale() const { return stale_; }
    MEditContextOwner* getOwner() const { return owner_; }

private:
    // Calls visit (event, context) for each event of each context's accessor, each node once
    // unless everyNode; false when an accessor could not be made.
    template <class Visit> bool walkEvents(bool everyNode, Visit visit) const;

    MEditContextOwner* owner_; // not counted
    mutable CmLinkedList cache_; // not owning
    mutable int32_t count_ = 0;
    mutable bool stale_ = true;
};
