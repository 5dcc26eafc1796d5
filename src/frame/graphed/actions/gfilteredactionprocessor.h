// GFilteredActionProcessor: the part of another processor's history that a filter accepts, undone
// and redone within that part.
#pragma once

#include <memory>

#include "frame/graphed/actions/gforwardingactionprocessor.h"

// Shows and works on the actions of an inner GActionProcessor that its filter matches, wherever
// they lie in the inner stacks; everything else is passed to the inner processor
// (GForwardingActionProcessor). Reference-counted; main thread. It retains the inner processor and
// listens to it as a dependent, and owns its filter. One made by class name (or copied) has neither
// inner processor nor filter and does nothing.
class GFilteredActionProcessor : public GForwardingActionProcessor {
    OX_CLASS(GFilteredActionProcessor, GForwardingActionProcessor)
public:
    GFilteredActionProcessor() = default;
    // Takes over the filter; a null filter lets nothing through.
    GFilteredActionProcessor(GActionProcessor* inner, GActionFilter* filter);
    // Only the base state: a filter cannot be copied, and no inner processor or filter may belong
    // to two processors.
    GFilteredActionProcessor(const GFilteredActionProcessor& other);
    GFilteredActionProcessor& operator=(const GFilteredActionProcessor&) = delete;
    ~GFilteredActionProcessor() override;

    // Changes of the inner processor, passed on unless they come from this processor's own work.
    void update(CmObject* sender, int32_t code) override;

    void addAction(GAction* action) override;
    void undo() override;
    void redo() override;
    // The first action from the top of the inner undo (redo) stack that the filter accepts.
    GAction* getUndoAction() override;
    GAction* getRedoAction() override;

    GActionProcessor* getInner() const { return inner_; }

protected:
    std::vector<GActionProcessorBase*> forwardTargets() const override;

private:
    GAction* firstAccepted(CmStack& stack) const;
    // Moves the action from one inner stack to the other through the given work, then announces
    // the change on the inner processor and on this one.
    void move(GAction* action, CmStack& from, CmStack& to, bool undoing);

    GActionProcessor* inner_ = nullptr;
    std::unique_ptr<GActionFilter> filter_;
    bool ownChangePending_ = false;
};
