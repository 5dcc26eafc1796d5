// The target track of a merge, and the copying of what a track plays in a range.
#include "midi/mmidimerge.h"

#include <algorithm>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "midi/mnotefilters.h"

namespace {

struct MidiTracks : CmObjectPredicate {
    bool accept(CmObject* object) override { return object && object->isKindOf<MMidiTrackEvent>(); }
};

struct MidiParts : CmObjectPredicate {
    bool accept(CmObject* object) override { return object && object->isKindOf<MMidiPartEvent>(); }
};

} // namespace

MMidiTrackEvent* mmidimerge::findTarget(MRoot* root, bool& anyMidiTrack)
{
    anyMidiTrack = false;
    if (!root)
        return nullptr;
    MidiTracks tracks;
    CmLinkedList found;
    (void)root->collectEvents(tracks, found, true);
    anyMidiTrack = found.getCount() > 0;
    for (int32_t i = 0; i < found.getCount(); ++i)
        if (auto* track = static_cast<MMidiTrackEvent*>(found.at(i)); track->isSelected())
            return track;
    return nullptr;
}

void mmidimerge::renderInto(MContext& trackContext, MMidiTrackEvent& track, MMidiPartEvent& into, double from,
                            double to)
{
    MDataNode* target = into.getNode();
    static MidiParts partsOnly;
    FRef<MAccessor> parts = mnotefilters::walk(track.getNode(), partsOnly);
    if (!target || !parts)
        return;
    FRef<MContext> intoContext = fAdopt(new MContext(&trackContext, &into));
    while (MEvent* event = parts->getNext()) {
        if (event == &into || event->isMuted())
            continue;
        FRef<MContext> partContext = fAdopt(new MContext(&trackContext, event));
        mnotefilters::forEach<MMidiEvent>(event, mnotefilters::midiEvents(), false, [&](MMidiEvent& midi, MDataNode*) {
            const double start = partContext->getStartSeconds(&midi);
            if (start < from || start >= to)
                return;
            auto* copy = static_cast<MMidiEvent*>(midi.clone());
            copy->setSelected(false);
            copy->setStart(intoContext->fromSeconds(start));
            if (copy->isKindOf<MMidiNote>()) {
                const double end = std::min(partContext->getEndSeconds(&midi), to);
                copy->setLength(intoContext->fromSeconds(end) - copy->getStart());
            }
            if (!target->insertEvent(copy))
                copy->release();
        });
    }
}
