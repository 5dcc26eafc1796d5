// MVNodeAccessor: the accessor through which commands and editors walk and change the members of
// a virtual group.
#pragma once

#include <memory>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"

class MVirtualGroup;

// Made by MVirtualGroup::createAccessor for one access and released by the caller, on the main
// thread. Holds no reference to its group: whoever obtained it keeps the group alive. Takes none
// of the root's locks and announces nothing when released.
class MVNodeAccessor : public MAccessor {
    OX_CLASS(MVNodeAccessor, MAccessor)
public:
    explicit MVNodeAccessor(MVirtualGroup* group = nullptr, int32_t mode = kRead);
    // The same group, filter and position.
    MVNodeAccessor(const MVNodeAccessor& other);
    MVNodeAccessor& operator=(const MVNodeAccessor&) = delete;
    ~MVNodeAccessor() override;

    bool isAtEnd() override;
    // The current member, then a step (past members the filter rejects).
    MEvent* getNext() override;
    MEvent* getPrevious() override;
    MEvent* getCurrent() override;
    // From the first member forward to the event; at the end when it is not a member.
    void setCurrent(MEvent* event) override;
    void toFirst() override;
    void toLast() override;
    bool removeCurrent() override;
    bool remove(MEvent* event) override;
    bool insert(MEvent* event) override;
    bool contains(MEvent* event) override;
    // Positions and counts are taken over the members the filter accepts.
    int32_t indexOf(MEvent* event) override;
    MEvent* getAt(int32_t index) override;
    int32_t count() override;
    bool removeAll() override;
    // A group keeps its members in the order they joined: placing next to a member is refused.
    virtual bool insertBefore(MEvent* reference, MEvent* event);
    virtual bool insertAfter(MEvent* reference, MEvent* event);

private:
    void parkAtEnd();
    void skipRejectedForward();
    void skipRejectedBackward();

    MVirtualGroup* group_;                    // not counted
    CmLinkedList* members_;                   // the group's list; null without a group
    std::unique_ptr<CmListIterator> cursor_;  // over the members; null without a group
};
