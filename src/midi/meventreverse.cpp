// Mirroring a part's events and removing its controllers.
#include "midi/meventreverse.h"

#include <algorithm>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/meditcontext.h"
#include "midi/mmidievent.h"
#include "midi/mnotefilters.h"

void meventreverse::reverseEvents(MCommandBuilder& builder, MEditContext& context, bool selectedOnly)
{
    MEvent* part = context.getEvent();
    MDataNode* node = context.getNode();
    FRef<MAccessor> accessor = mnotefilters::walk(node, mnotefilters::midiEvents());
    if (!accessor || !part)
        return;
    double lowest = 2147483647.0, highest = 0.0;
    // A lone event mirrors about the part's length rather than onto itself.
    if (!selectedOnly && accessor->count() < 2)
        highest = part->getLength();
    mnotefilters::forEach<MEvent>(part, mnotefilters::midiEvents(), selectedOnly, [&](MEvent& event, MDataNode*) {
        lowest = std::min(lowest, event.getStart());
        if (event.getStart() + event.getLength() > highest)
            highest = event.getStart();
    });
    mnotefilters::forEach<MEvent>(part, mnotefilters::midiEvents(), selectedOnly, [&](MEvent& event, MDataNode*) {
        builder.addCommand(new MMoveInsideCommand(&event, node, highest - event.getStart() + lowest,
                                                  event.getPriority(), MMoveInsideCommand::kKeepVertical));
    });
}

void meventreverse::deleteControllers(MCommandBuilder& builder, MEvent* part)
{
    mnotefilters::forEach<MMidiEvent>(part, mnotefilters::midiEvents(), false, [&](MMidiEvent& event, MDataNode* node) {
        switch (event.getStatus()) {
        case 0xA0: // poly pressure
        case 0xB0: // controller
        case 0xD0: // aftertouch
        case 0xE0: // pitch bend
            event.setSelected(false);
            builder.addCommand(new MRemoveCommand(&event, node));
            break;
        default: break;
        }
    });
}
