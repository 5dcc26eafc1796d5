// Note lengths from the following notes, or fixed.
#include "midi/mnotelengths.h"

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/msizecommand.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"
#include "midi/mnotefilters.h"
#include "midi/pmidisetup.h"

namespace {

FRef<MAccessor> notesOf(MDataNode* node) { return mnotefilters::walk(node, mnotefilters::notes()); }

// Where the note's legato ends: the next later start of a note (and whether a note of the same key
// starts there), or the part's end.
double nextStart(const MMidiEvent& note, double partEnd, bool& sameKeyFollows)
{
    sameKeyFollows = false;
    const MMidiEvent* next = note.nextOfKind();
    while (next && next->getStart() == note.getStart())
        next = next->nextOfKind();
    if (!next)
        return partEnd;
    const double start = next->getStart();
    for (; next && next->getStart() == start; next = next->nextOfKind())
        if (next->getData1() == note.getData1())
            sameKeyFollows = true;
    return start;
}

} // namespace

void mnotelengths::legatoNotes(MCommandBuilder& builder, MEditContext& context, bool selectedOnly)
{
    MDataNode* node = context.getNode();
    FRef<MAccessor> accessor = notesOf(node);
    MContext* parent = context.getParent();
    MEvent* part = context.getEvent();
    if (!accessor || !parent || !part)
        return;
    const double partEnd = context.fromSeconds(parent->getEndSeconds(part));
    const double overlap = double(PMidiSetup::get().getLegatoOverlap());
    while (MEvent* event = accessor->getNext()) {
        auto* note = static_cast<MMidiNote*>(event);
        if (selectedOnly && !note->isSelected())
            continue;
        bool sameKeyFollows = false;
        const double next = nextStart(*note, partEnd, sameKeyFollows);
        if (note->getStart() + note->getLength() >= next)
            continue;
        double length = next - note->getStart();
        if (sameKeyFollows)
            length -= 1.0;
        else if (overlap >= 0.0)
            length += overlap;
        builder.addCommand(new MLengthCommand(note, node, length));
    }
}

void mnotelengths::setFixedLengths(MCommandBuilder& builder, MEvent* part, double length, bool selectedOnly)
{
    MDataNode* node = part ? part->getNode() : nullptr;
    FRef<MAccessor> accessor = notesOf(node);
    if (!accessor)
        return;
    while (MEvent* note = accessor->getNext())
        if ((!selectedOnly || note->isSelected()) && note->getLength() != length)
            builder.addCommand(new MLengthCommand(note, node, length));
}
