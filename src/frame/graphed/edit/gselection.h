// GSelection, the objects picked in one viewer, and GSelectionList, the ordered list that every
// viewer starts with.
#pragma once

#include <cstdint>

#include "collect/cmcontainer.h"
#include "collect/cmdlinkedlist.h"

class GViewer;

// A container that does not own its objects (they must outlive their entries). Tells its viewer of
// every change while active (update (this, 1)); switched inactive it changes silently, and
// switching it active again announces one change at once. Owned by its viewer; main thread.
class GSelection : public CmContainer {
    OX_ABSTRACT_CLASS(GSelection, CmContainer)
public:
    static constexpr uint32_t kActive = 0x1;
    // Kinds a tool's selection mask is matched against.
    static constexpr uint32_t kObjectKind = 1;
    static constexpr uint32_t kRangeKind = 2;

    explicit GSelection(GViewer* viewer = nullptr) : viewer_(viewer) {}
    ~GSelection() override;

    bool removeAt(int32_t) override { return false; }
    virtual uint32_t getKind() const = 0;
    virtual void setActive(bool on);
    bool isActive() const { return (flags_ & kActive) != 0; }
    GViewer* getViewer() const { return viewer_; }
    void setViewer(GViewer* viewer) { viewer_ = viewer; }
    // After the dependents heard of a change: the viewer hears of it too.
    void didChange() override;

protected:
    GSelection(const GSelection& other) : CmContainer(other), viewer_(other.viewer_), flags_(other.flags_) {}
    // An active selection announces change 1 through the deferred queue.
    void announce();

private:
    GViewer* viewer_; // not retained
    uint32_t flags_ = kActive;
};

// The selected objects in the order they were added. A clone shares the objects.
class GSelectionList : public GSelection {
    OX_CLASS(GSelectionList, GSelection)
public:
    explicit GSelectionList(GViewer* viewer = nullptr) : GSelection(viewer) {}
    GSelectionList(const GSelectionList& other);

    // False, and nothing announced, for an object already selected.
    bool add(CmObject* object) override;
    bool removeCurrent(CmIterator& iterator) override;
    bool remove(const CmObject* object) override;
    void removeAll() override;
    bool contains(const CmObject* object) const override;
    CmObject* at(int32_t index) const override { return objects_.at(index); }
    CmIterator* createIterator() const override { return objects_.createIterator(); }
    uint32_t getKind() const override { return kObjectKind; }

private:
    CmDLinkedList objects_; // not owning
};
