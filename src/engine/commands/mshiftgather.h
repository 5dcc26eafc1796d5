// The gathering shared by the shuffle commands: one move inside the node per event to shift.
#pragma once

#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"

// Appends to the macro a move by the delta of every event of the node that starts at or after the
// threshold and that the skip test does not reject; nothing without an accessor. The read
// accessor is released before anything is done.
template <typename Skip>
inline void mGatherShifts(MMacroCommand& macro, MDataNode* node, double threshold, double delta, Skip skip)
{
    MAccessor* accessor = node ? node->createAccessor(MAccessor::kRead) : nullptr;
    if (!accessor)
        return;
    while (MEvent* event = accessor->getNext()) {
        if (event->getStart() < threshold || skip(event))
            continue;
        macro.addCommand(new MMoveInsideCommand(event, node, event->getStart() + delta, event->getPriority(), -1));
    }
    accessor->release();
}
