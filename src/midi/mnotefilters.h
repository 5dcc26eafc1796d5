// The event filters the MIDI functions walk a part's events with, and the walk itself.
#pragma once

#include "engine/commands/maccessor.h"
#include "engine/mevent.h"
#include "frame/base/fref.h"

class CmObjectPredicate;
class MDataNode;

namespace mnotefilters {
// Exactly notes: chord events stay out.
CmObjectPredicate& notes();
// Notes and chord events.
CmObjectPredicate& noteKinds();
// Every MIDI event.
CmObjectPredicate& midiEvents();
// A reading accessor on the node, filtered and at its first event; null without a node or accessor.
FRef<MAccessor> walk(MDataNode* node, CmObjectPredicate& filter);
// Each event of the part the filter passes, in list order (only selected ones with selectedOnly),
// as the filter's class, with the part's node.
template <class Event, class Visit>
void forEach(MEvent* part, CmObjectPredicate& filter, bool selectedOnly, Visit visit)
{
    MDataNode* node = part ? part->getNode() : nullptr;
    FRef<MAccessor> accessor = walk(node, filter);
    if (!accessor)
        return;
    while (MEvent* event = accessor->getNext())
        if (!selectedOnly || event->isSelected())
            visit(*static_cast<Event*>(event), node);
}
} // namespace mnotefilters
