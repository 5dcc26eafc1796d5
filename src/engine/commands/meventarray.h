// MEventArray: events in a pointer array kept in start order, chained through their own links in
// the same order for walking without indexes.
#pragma once

#include "collect/cmidlinkedlist.h"
#include "collect/cmorderedarray.h"

class MEvent;

// A member of its node (ownership mode as the node sets it); used under the node's root lock.
class MEventArray : public CmOrderedArray {
    OX_CLASS(MEventArray, CmOrderedArray)
public:
    MEventArray() : CmOrderedArray(0, 10) {}
    // The other's mode and a clone of each of its events.
    MEventArray(const MEventArray& other);
    // Owning (mode 1) clones of the other container's events; other elements are left out.
    explicit MEventArray(const CmContainer& other);
    MEventArray& operator=(const MEventArray&) = delete;
    ~MEventArray() override;

    // After every event with an equal start; false for null, for a non-event, for an event that
    // stands in a list already, and when the array cannot grow.
    bool add(CmObject* element) override;
    bool removeAt(int32_t index) override;
    void removeAll() override;
    // Replaces the events by clones of the source's (nothing when it is this array).
    void copyFrom(const MEventArray& source);
    using CmOrderedArray::copyFrom;

    // 32-bit count, then each event in array order as an object.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The object list "Events".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    MEvent* eventAt(int32_t index) const;
    const CmIDLinkedList& getLinks() const { return links_; }

private:
    // At the end, whatever its start (stored order is kept as read).
    bool append(MEvent* event);
    bool insertAt(int32_t index, MEvent* event);

    CmIDLinkedList links_; // mode 0: the array holds the references
};
