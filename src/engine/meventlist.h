// MEventList: the events of a list node, chained through their own links in start order, with the
// list's stored forms.
#pragma once

#include "collect/cmidlinkedlist.h"

class MEvent;

// Embedded in its list node (mode 0: it counts no references while the node lives); used under the
// node's root lock.
class MEventList : public CmIDLinkedList {
    OX_CLASS(MEventList, CmIDLinkedList)
public:
    // A list on its own owns its events (what it reads carries one reference each); a node that holds
    // a list sets its own mode.
    MEventList() { ownership = CmOwnership::kOwns; }
    // Clones of the other's events, in order, with the other's mode.
    MEventList(const MEventList& other);
    // Replaces the events by clones of the other's.
    MEventList& operator=(const MEventList& other);

    void dump(std::ostream& out) const override;
    // 32-bit count, then each event as a shared object.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The object list "Events".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // Events are never found by equality.
    CmObject* find(const CmObject* element) const override;
    bool contains(const CmObject* element) const override;

    // After the last event whose start is not above the event's: equal starts keep insertion order.
    bool insertByStart(MEvent* event);

    MEvent* first() const;
    MEvent* last() const;
};
