// GForwardingActionProcessor: a processor that keeps no history of its own but passes the history
// operations on to others (the members of a combined processor, the inner processor of a filtered
// one).
#pragma once

#include <vector>

#include "frame/graphed/actions/gactionprocessor.h"

// Each operation goes to every processor it forwards to, in order: removals and locking to all,
// searches and single removals until one answers, the lock state when any is locked. Main thread.
class GForwardingActionProcessor : public GActionProcessorBase {
    OX_ABSTRACT_CLASS(GForwardingActionProcessor, GActionProcessorBase)
public:
    void clear() override;
    bool removeActionsOf(CmObject* target) override;
    bool removeAction(GAction* action) override;
    GAction* findAction(GActionFilter& filter) override;
    GAction* findTopLevelAction(GActionFilter& filter) override;
    void setLocked(bool lock) override;
    bool isLocked() const override;
    // Also this processor's own state.
    void setEnabled(bool enable, bool updateMenus) override;

protected:
    GForwardingActionProcessor() = default;
    GForwardingActionProcessor(const GForwardingActionProcessor& other) = default;

    // The processors as they stand, so that one's work may change the list.
    virtual std::vector<GActionProcessorBase*> forwardTargets() const = 0;
    // A macro being recorded while an action arrives belongs to this processor.
    void claimMacro();
};
