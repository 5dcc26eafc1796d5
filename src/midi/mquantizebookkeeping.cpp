// The quantize bookkeeping functions: every change goes through the notes' kept unquantized places.
#include "midi/mquantizebookkeeping.h"

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/msizecommand.h"
#include "engine/meditcontext.h"
#include "midi/mmidievent.h"
#include "midi/mmidiquantize.h"
#include "midi/mnotefilters.h"
#include "midi/mnotequantizecommand.h"
#include "transport/ttimedomain.h"

namespace {

bool wasQuantized(const MMidiNote& note)
{
    return note.getInitialStartOffset() != 0.0 || note.getInitialLengthOffset() != 0.0;
}

double unquantizedLength(const MMidiNote& note) { return note.getLength() + note.getInitialLengthOffset(); }

void setLength(MCommandBuilder& builder, MMidiNote& note, MDataNode* node, double length)
{
    if (length != note.getLength())
        builder.addCommand(new MNoteQuantizeCommand(&note, node, length, MNoteQuantizeCommand::kLength));
}

} // namespace

void mquantizebookkeeping::quantizeEnds(MCommandBuilder& builder, MEditContext& context, const MMidiQuantize& quantize,
                                        bool selectedOnly)
{
    mnotefilters::forEach<MMidiNote>(
        context.getEvent(), mnotefilters::notes(), selectedOnly, [&](MMidiNote& note, MDataNode* node) {
            const double start = context.getStartSeconds(&note);
            const double end = context.eventTimeToSeconds(&note, unquantizedLength(note));
            const double musicalEnd = context.secondsToMusical(end);
            double grid = context.musicalToSeconds(quantize.quantize(musicalEnd, MMidiQuantize::kNearest));
            if (grid <= start)
                grid = context.musicalToSeconds(quantize.quantize(musicalEnd, MMidiQuantize::kAfter));
            if (grid <= start)
                return;
            setLength(builder, note, node, context.lengthFromSeconds(&note, grid - start));
        });
}

void mquantizebookkeeping::quantizeLengths(MCommandBuilder& builder, MEditContext& context,
                                           const PMidiLengthSnap& snap, bool selectedOnly)
{
    const bool linear = !context.getDomain().isMusical();
    mnotefilters::forEach<MMidiNote>(
        context.getEvent(), mnotefilters::notes(), selectedOnly, [&](MMidiNote& note, MDataNode* node) {
            double startTicks = 0.0, lengthTicks = unquantizedLength(note);
            if (linear) {
                const double start = context.getStartSeconds(&note);
                startTicks = context.secondsToMusical(start);
                const double lengthSeconds = context.lengthToSeconds(&note, unquantizedLength(note));
                lengthTicks = context.secondsToMusical(start + lengthSeconds) - startTicks;
            } else {
                startTicks = context.toGlobal(note.getStart());
            }
            const double snapped = snap.snapLength(startTicks, lengthTicks);
            const double length =
                linear ? context.fromSeconds(context.musicalToSeconds(startTicks + snapped)) - note.getStart() : snapped;
            setLength(builder, note, node, length);
        });
}

void mquantizebookkeeping::undoQuantize(MCommandBuilder& builder, MEvent* part, bool selectedOnly)
{
    mnotefilters::forEach<MMidiNote>(part, mnotefilters::noteKinds(), selectedOnly, [&](MMidiNote& note, MDataNode* node) {
        if (wasQuantized(note))
            builder.addCommand(new MSizeCommand(&note, node, note.getStart() + note.getInitialStartOffset(),
                                                unquantizedLength(note), 0.0));
    });
}

void mquantizebookkeeping::freezeQuantize(MCommandBuilder& builder, MEvent* part, bool selectedOnly)
{
    mnotefilters::forEach<MMidiNote>(part, mnotefilters::noteKinds(), selectedOnly, [&](MMidiNote& note, MDataNode* node) {
        if (wasQuantized(note))
            builder.addCommand(new MNoteFreezeCommand(&note, node));
    });
}
