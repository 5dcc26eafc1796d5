// GCombinedActionProcessor: several processors joined so that undo always takes back the most
// recent action of any of them.
#pragma once

#include <vector>

#include "frame/graphed/actions/gactionprocessor.h"

// Keeps, from its members' change codes, the order in which they received, undid and redid actions,
// and sends undo and redo to the member whose turn it is. New actions go to the primary member (or
// to the application-wide processor without one). Reference-counted; main thread. It retains its
// members and listens to them as a dependent; the primary is one of them, not retained again.
class GCombinedActionProcessor : public GActionProcessorBase {
    OX_CLASS(GCombinedActionProcessor, GActionProcessorBase)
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
    void clear() override;
    bool removeActionsOf(CmObject* target) override;
    bool removeAction(GAction* action) override;
    GAction* findAction(GActionFilter& filter) override;
    GAction* findTopLevelAction(GActionFilter& filter) override;
    GAction* getUndoAction() override;
    GAction* getRedoAction() override;
    void setLocked(bool lock) override;
    bool isLocked() const override;
    void setEnabled(bool enable, bool updateMenus) override;

    const CmLinkedList& getMembers() const { return members_; }

private:
    GActionProcessorBase* memberAt(const CmStack& order) const;
    // The members as they stand, so that a member's work may change the list's neighbours.
    std::vector<GActionProcessorBase*> memberList() const;

    CmLinkedList members_; // of GActionProcessorBase, shared
    CmStack undoOrder_;    // members, top = the one that received or redid most recently; not retained
    CmStack redoOrder_;    // members, top = the one that undid most recently; not retained
    GActionProcessorBase* primary_ = nullptr;
};
