// MEditorActionFilter: which actions an editor's undo history shows.
#include "timeedit/editors/meditoractionfilter.h"

#include <set>

#include "collect/cmarray.h"
#include "engine/commands/mcommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "timeedit/editors/mtimeeditcontroller.h"

namespace {

// The edited nodes and the nodes of the events inside them.
std::set<const CmObject*> editedNodes(const MTimeEditController& controller)
{
    std::set<const CmObject*> nodes;
    for (int32_t i = 0; i < controller.countContexts(); ++i) {
        MDataNode* node = controller.getContextAt(i)->getNode();
        if (!node)
            continue;
        nodes.insert(node);
        for (int32_t e = 0; e < node->countEvents(); ++e)
            if (MEvent* event = node->getEventAt(e); event && event->getNode())
                nodes.insert(event->getNode());
    }
    return nodes;
}

bool touches(GAction* action, const std::set<const CmObject*>& nodes)
{
    auto* command = fCast<MCommand>(action ? action->getObject("Command") : nullptr);
    if (!command)
        return false;
    CmArray touched;
    command->collectObjects(&touched, nullptr);
    for (int32_t i = 0; i < touched.getCount(); ++i)
        if (nodes.count(touched.at(i)))
            return true;
    return false;
}

} // namespace

bool MEditorActionFilter::matches(GAction* action)
{
    if (!action || !controller_)
        return false;
    const std::set<const CmObject*> nodes = editedNodes(*controller_);
    if (touches(action, nodes))
        return true;
    CmArray subActions;
    action->collectSubActions(subActions);
    for (int32_t i = 0; i < subActions.getCount(); ++i)
        if (touches(fCast<GAction>(subActions.at(i)), nodes))
            return true;
    return false;
}
