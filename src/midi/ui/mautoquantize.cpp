// Finding, undoing and replacing the previous quantize step.
#include "midi/ui/mautoquantize.h"

#include <algorithm>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mdatanode.h"
#include "engine/meditcandidatelist.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

std::vector<const CmObject*> sorted(const CmContainer& container)
{
    std::vector<const CmObject*> items;
    for (int32_t i = 0; i < container.getCount(); ++i)
        items.push_back(container.at(i));
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

// The events a quantize in an editor would now treat: the candidates' notes, selected ones only
// with the switch.
std::vector<const CmObject*> eventsToQuantize(MEditCandidateList& candidates, bool selectedOnly)
{
    std::vector<const CmObject*> events;
    for (int32_t i = 0; i < candidates.getCount(); ++i) {
        MDataNode* node = candidates.getEvent(i)->getNode();
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kRead) : nullptr);
        if (!accessor)
            continue;
        accessor->toFirst();
        while (MEvent* event = accessor->getNext())
            if (!selectedOnly || event->isSelected())
                events.push_back(event);
    }
    std::sort(events.begin(), events.end());
    return events;
}

bool replaces(MMacroCommand& macro, const std::vector<const CmObject*>& nodes, MEditCandidateList& candidates,
              bool editorCase, bool selectedOnly)
{
    if (!macro.isOfType("MNoteQuantizeCommand"))
        return false;
    CmLinkedList touchedNodes;
    CmLinkedList touchedEvents;
    macro.collectObjects(&touchedNodes, &touchedEvents);
    if (sorted(touchedNodes) != nodes)
        return false;
    if (!editorCase)
        return true;
    const std::vector<const CmObject*> allowed = eventsToQuantize(candidates, selectedOnly);
    for (const CmObject* event : sorted(touchedEvents))
        if (!std::binary_search(allowed.begin(), allowed.end(), event))
            return false;
    return true;
}

} // namespace

mautoquantize::Replaced mautoquantize::undoPrevious(MRoot* root, MEditCandidateList& candidates, bool editorCase,
                                                    bool selectedOnly)
{
    GActionProcessor* processor = root ? root->getActionProcessor() : nullptr;
    GAction* last = processor ? processor->getUndoAction() : nullptr;
    if (!last)
        return {};
    CmLinkedList actions;
    actions.add(last);
    last->collectSubActions(actions);
    CmLinkedList candidateNodes;
    for (int32_t i = 0; i < candidates.getCount(); ++i)
        candidateNodes.add(candidates.getEvent(i)->getNode());
    const std::vector<const CmObject*> nodes = sorted(candidateNodes);
    for (int32_t i = 0; i < actions.getCount(); ++i) {
        auto* action = static_cast<GAction*>(actions.at(i));
        auto* macro = fCast<MMacroCommand>(action->getObject("Command"));
        if (!macro || !replaces(*macro, nodes, candidates, editorCase, selectedOnly))
            continue;
        if (!macro->undoIfDone())
            return {};
        return {last, macro};
    }
    return {};
}

void mautoquantize::restore(const Replaced& replaced)
{
    if (replaced.macro)
        replaced.macro->performDirect();
}

void mautoquantize::forget(MRoot* root, const Replaced& replaced)
{
    GActionProcessor* processor = root ? root->getActionProcessor() : nullptr;
    if (processor && replaced.action)
        (void)processor->removeAction(replaced.action);
}
