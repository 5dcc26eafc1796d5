// GTreeSelection: the entries picked in a tree viewer, in the order they were picked.
#pragma once

#include "collect/cmlinkedlist.h"
#include "frame/graphed/edit/gselection.h"

class GTreeEntry;

// Not owning: the entries belong to their tree, and the viewer empties the selection when the tree
// loses one. Owned by its viewer; main thread. Its iterator yields each entry's data object, or the
// entry itself when it stands for none.
class GTreeSelection : public GSelection {
    OX_CLASS(GTreeSelection, GSelection)
public:
    explicit GTreeSelection(GViewer* viewer = nullptr) : GSelection(viewer) {}
    GTreeSelection(const GTreeSelection& other);

    bool add(CmObject* entry) override;
    bool remove(const CmObject* entry) override;
    bool removeCurrent(CmIterator& iterator) override;
    void removeAll() override;
    // True for a selected entry and for the data object of one.
    bool contains(const CmObject* object) const override;
    CmObject* at(int32_t index) const override;
    CmIterator* createIterator() const override;
    uint32_t getKind() const override { return kObjectKind; }

    int32_t countEntries() const { return entries_.getCount(); }
    GTreeEntry* entryAt(int32_t index) const;
    bool containsEntry(const GTreeEntry* entry) const;

private:
    CmLinkedList entries_; // not owning
};
