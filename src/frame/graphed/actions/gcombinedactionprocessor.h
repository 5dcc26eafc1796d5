// GCombinedActionProcessor: several processors joined so that undo always takes back the most
// recent action of any of them.
#pragma once

#include <vector>

#include "frame/graphed/actions/gforwardingactionprocessor.h"

// Keeps, from its members' change codes, the order in which they received, undid and redid actions,
// and sends undo and redo to the member whose turn it is. New actions go to the primary member (or
// to the application-wide processor without one); the other operations go to every member
// (GForwardingActionProcessor). Reference-counted; main thread. It retains its members and listens
// to them as a dependent; the primary is one of them, not retained again.
class GCombinedActionProcessor : public GForwardingActionProcessor {
    OX_CLASS(GCombinedActionProcessor, GForwardingActionProcessor)
public:
    GCombinedActionProcessor();
    // Shares the members (retained) and copies both orders and the primary, but does not listen to
    // the members.
    GCombinedActionProcessor(const GCombinedActionProcessor& other);
    GCombinedActionProcessor& operator=(const GCombinedActionProcessor&) = delete;
    ~GCombinedActionProcessor() override;

    // Listens to the processor, then appends it (retained). Null and a processor already joined
    // are ignored: a member heard twice would take two places in the order for each action.
    void addProcessor(GActionProcessorBase* processor);
    // The member that receives new actions; null, or a processor that is not a member, clears it.
    void setPrimary(GActionProcessorBase* processor);
    GActionProcessorBase* getPrimary() const { return primary_; }

    // A member's change codes 1000 to 1003 move it within the undo and redo orders.
    void update(CmObject* sender, int32_t code) override;

    void addAction(GAction* action) override;
    void undo() override;
    void redo() override;
    // Also forgets the orders.
    void clear() override;
    GAction* getUndoAction() override;
    GAction* getRedoAction() override;

    const CmLinkedList& getMembers() const { return members_; }

protected:
    std::vector<GActionProcessorBase*> forwardTargets() const override;

private:
    GActionProcessorBase* memberAt(const CmStack& order) const;

    CmLinkedList members_; // of GActionProcessorBase, shared
    CmStack undoOrder_;    // members, top = the one that received or redid most recently; not retained
    CmStack redoOrder_;    // members, top = the one that undid most recently; not retained
    GActionProcessorBase* primary_ = nullptr;
};
