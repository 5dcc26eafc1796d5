// The combined processor and the order in which its members take their turns.
#include "frame/graphed/actions/gcombinedactionprocessor.h"

#include <vector>

#include "frame/base/fclass.h"
#include "frame/graphed/actions/gaction.h"

OX_REGISTER_CLASS(GCombinedActionProcessor, 0)

GCombinedActionProcessor::GCombinedActionProcessor() { members_.ownership = CmOwnership::kShared; }

GCombinedActionProcessor::GCombinedActionProcessor(const GCombinedActionProcessor& other)
    : GForwardingActionProcessor(other), members_(other.members_), undoOrder_(other.undoOrder_),
      redoOrder_(other.redoOrder_), primary_(other.primary_)
{
}

GCombinedActionProcessor::~GCombinedActionProcessor()
{
    for (GActionProcessorBase* member : forwardTargets())
        member->removeDependent(this);
    // The members list releases them as it goes.
}

std::vector<GActionProcessorBase*> GCombinedActionProcessor::forwardTargets() const
{
    std::vector<GActionProcessorBase*> list;
    CmAutoPtr<CmIterator> iterator(members_.createIterator());
    while (!iterator->isDone())
        list.push_back(static_cast<GActionProcessorBase*>(iterator->next()));
    return list;
}

void GCombinedActionProcessor::addProcessor(GActionProcessorBase* processor)
{
    if (!processor || processor == this || members_.containsObject(processor))
        return;
    processor->addDependent(this);
    members_.append(processor);
}

void GCombinedActionProcessor::setPrimary(GActionProcessorBase* processor)
{
    primary_ = members_.containsObject(processor) ? processor : nullptr;
}

void GCombinedActionProcessor::update(CmObject* sender, int32_t code)
{
    if (!sender || !members_.containsObject(sender))
        return;
    switch (code) {
    case kProcessorActionAdded:
        redoOrder_.removeAll();
        undoOrder_.push(sender);
        updateEditMenus(this);
        return;
    case kProcessorUndone:
        redoOrder_.push(sender);
        undoOrder_.removeObject(sender); // the first counted from the top
        break;
    case kProcessorRedone:
        undoOrder_.push(sender);
        redoOrder_.removeObject(sender);
        break;
    case kProcessorCleared:
        while (undoOrder_.removeObject(sender)) {
        }
        while (redoOrder_.removeObject(sender)) {
        }
        break;
    default:
        return;
    }
    refreshIfEnabled();
}

void GCombinedActionProcessor::addAction(GAction* action)
{
    claimMacro();
    if (primary_)
        primary_->addAction(action);
    else if (applicationProcessor)
        applicationProcessor->addAction(action);
}

GActionProcessorBase* GCombinedActionProcessor::memberAt(const CmStack& order) const
{
    return static_cast<GActionProcessorBase*>(order.top());
}

void GCombinedActionProcessor::undo()
{
    if (GActionProcessorBase* member = memberAt(undoOrder_))
        member->undo();
}

void GCombinedActionProcessor::redo()
{
    if (GActionProcessorBase* member = memberAt(redoOrder_))
        member->redo();
}

GAction* GCombinedActionProcessor::getUndoAction()
{
    GActionProcessorBase* member = memberAt(undoOrder_);
    return member ? member->getUndoAction() : nullptr;
}

GAction* GCombinedActionProcessor::getRedoAction()
{
    GActionProcessorBase* member = memberAt(redoOrder_);
    return member ? member->getRedoAction() : nullptr;
}

void GCombinedActionProcessor::clear()
{
    GForwardingActionProcessor::clear();
    undoOrder_.removeAll();
    redoOrder_.removeAll();
}

