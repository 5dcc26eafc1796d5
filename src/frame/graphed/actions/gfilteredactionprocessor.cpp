// The filtered view of a processor's history.
#include "frame/graphed/actions/gfilteredactionprocessor.h"

#include "frame/base/fclass.h"
#include "frame/graphed/actions/gaction.h"

OX_REGISTER_CLASS(GFilteredActionProcessor, 0)

GFilteredActionProcessor::GFilteredActionProcessor(GActionProcessor* inner, GActionFilter* filter)
    : inner_(inner), filter_(filter)
{
    if (inner_) {
        inner_->retain();
        inner_->addDependent(this);
    }
}

GFilteredActionProcessor::GFilteredActionProcessor(const GFilteredActionProcessor& other)
    : GForwardingActionProcessor(other)
{
}

GFilteredActionProcessor::~GFilteredActionProcessor()
{
    if (inner_) {
        inner_->removeDependent(this);
        inner_->release();
    }
}

void GFilteredActionProcessor::update(CmObject* sender, int32_t code)
{
    if (!inner_ || sender != inner_)
        return;
    if (ownChangePending_) {
        ownChangePending_ = false; // announced by move already
        return;
    }
    if (code != -1 && isEnabled()) {
        updateEditMenus(this);
        changed(code);
    }
}

GAction* GFilteredActionProcessor::firstAccepted(CmStack& stack) const
{
    if (!filter_)
        return nullptr;
    CmAutoPtr<CmIterator> iterator(stack.createIterator());
    while (!iterator->isDone()) {
        auto* action = static_cast<GAction*>(iterator->next());
        if (filter_->matches(action))
            return action;
    }
    return nullptr;
}

GAction* GFilteredActionProcessor::getUndoAction() { return inner_ ? firstAccepted(inner_->getUndoStack()) : nullptr; }
GAction* GFilteredActionProcessor::getRedoAction() { return inner_ ? firstAccepted(inner_->getRedoStack()) : nullptr; }

void GFilteredActionProcessor::move(GAction* action, CmStack& from, CmStack& to, bool undoing)
{
    action->retain(); // the stack's reference, carried across
    from.removeObject(action);
    if (undoing)
        action->undo();
    else
        action->redo();
    to.push(action);
    updateEditMenus(this);
    const int32_t code = undoing ? kProcessorUndone : kProcessorRedone;
    ownChangePending_ = true;
    inner_->changed(code);
    ownChangePending_ = false; // also when this processor did not hear it
    changed(code);
}

void GFilteredActionProcessor::undo()
{
    if (!inner_ || isLocked())
        return;
    if (GAction* action = getUndoAction())
        move(action, inner_->getUndoStack(), inner_->getRedoStack(), true);
}

void GFilteredActionProcessor::redo()
{
    if (!inner_ || isLocked())
        return;
    if (GAction* action = getRedoAction())
        move(action, inner_->getRedoStack(), inner_->getUndoStack(), false);
}

void GFilteredActionProcessor::addAction(GAction* action)
{
    if (!inner_)
        return;
    claimMacro();
    inner_->addAction(action);
    updateEditMenus(this);
}

std::vector<GActionProcessorBase*> GFilteredActionProcessor::forwardTargets() const
{
    if (!inner_)
        return {};
    return {inner_};
}
