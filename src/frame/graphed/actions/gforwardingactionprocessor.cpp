// The history operations a forwarding processor passes on.
#include "frame/graphed/actions/gforwardingactionprocessor.h"

#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(GForwardingActionProcessor)

void GForwardingActionProcessor::clear()
{
    for (GActionProcessorBase* target : forwardTargets())
        target->clear();
}

bool GForwardingActionProcessor::removeActionsOf(CmObject* target)
{
    bool removed = false;
    for (GActionProcessorBase* processor : forwardTargets())
        removed = processor->removeActionsOf(target) || removed;
    return removed;
}

bool GForwardingActionProcessor::removeAction(GAction* action)
{
    for (GActionProcessorBase* target : forwardTargets())
        if (target->removeAction(action))
            return true;
    return false;
}

GAction* GForwardingActionProcessor::findAction(GActionFilter& filter)
{
    for (GActionProcessorBase* target : forwardTargets())
        if (GAction* found = target->findAction(filter))
            return found;
    return nullptr;
}

GAction* GForwardingActionProcessor::findTopLevelAction(GActionFilter& filter)
{
    for (GActionProcessorBase* target : forwardTargets())
        if (GAction* found = target->findTopLevelAction(filter))
            return found;
    return nullptr;
}

void GForwardingActionProcessor::setLocked(bool lock)
{
    for (GActionProcessorBase* target : forwardTargets())
        target->setLocked(lock);
}

bool GForwardingActionProcessor::isLocked() const
{
    for (GActionProcessorBase* target : forwardTargets())
        if (target->isLocked())
            return true;
    return false;
}

void GForwardingActionProcessor::setEnabled(bool enable, bool updateMenus)
{
    for (GActionProcessorBase* target : forwardTargets())
        target->setEnabled(enable, updateMenus);
    GActionProcessorBase::setEnabled(enable, updateMenus);
}

void GForwardingActionProcessor::claimMacro()
{
    if (macroAction && !macroProcessor)
        macroProcessor = this;
}
