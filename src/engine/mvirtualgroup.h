// MVirtualGroup: the node of a virtual group: the events that are selected and edited together
// while they stay in their own nodes, in the order they joined.
#pragma once

#include "collect/cmlinkedlist.h"
#include "engine/mdatanode.h"

class MVNodeAccessor;

// Reference-counted like every node; held by its group events. Retains each member, so a member
// lives at least as long as it is in the group. Every member carries the grouped flag (0x0400) and
// an event stands in at most one group. Main thread; takes none of the root's locks.
class MVirtualGroup : public MDataNode {
    OX_CLASS(MVirtualGroup, MDataNode)
public:
    explicit MVirtualGroup(const char* name = nullptr);
    // The node part, and the same members, each counted once more.
    MVirtualGroup(const MVirtualGroup& other);
    ~MVirtualGroup() override;

    // Name and domain, then the members as shared objects; reading marks every member read.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    int32_t countEvents() const override;
    // In the order of insertion; null out of range.
    MEvent* getEventAt(int32_t index) const override;
    // A new MVNodeAccessor of this group (reference for the caller).
    MAccessor* createAccessor(int32_t mode) override;
    // False for null and non-members; otherwise unmarks, unlinks and releases the event.
    bool removeEvent(MEvent* event) override;
    // False for null and for an event that is grouped already; otherwise marks and appends it.
    bool insertEvent(MEvent* event) override;
    // Whether that very event is a member.
    virtual bool containsEvent(const MEvent* event) const;

private:
    friend class MVNodeAccessor;
    CmLinkedList members_; // mode 2: each member retained
};
