// Actions by their commands.
#include "audio/clips/pcommandactions.h"

#include "collect/cmlinkedlist.h"
#include "engine/commands/mcommand.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace pcommandactions {

GActionProcessorBase* processorOf(MRoot* root)
{
    return root ? root->getActionProcessor() : GActionProcessorBase::applicationProcessor;
}

MCommand* commandOf(GAction* action) { return action ? fCast<MCommand>(action->getObject("Command")) : nullptr; }

bool touches(MCommand* command, MEvent* event)
{
    if (!command || !event)
        return false;
    CmLinkedList events;
    command->collectObjects(nullptr, &events);
    return events.containsObject(event);
}

bool CommandFilter::matches(GAction* action)
{
    MCommand* command = commandOf(action);
    return command && test_(command);
}

} // namespace pcommandactions
