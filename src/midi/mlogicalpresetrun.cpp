// Feeding the parts and events to the current logical preset.
#include "midi/mlogicalpresetrun.h"

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "frame/base/fcast.h"
#include "midi/mlogicalpreset.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "midi/mnotefilters.h"

namespace {

// The run's new track for the part's track: made and inserted on first need.
MMidiTrackEvent* newTrackFor(MLogicalPreset& preset, MCommandBuilder& builder, MMidiTrackEvent& track)
{
    MLogicalPreset::TrackTable& table = preset.makeTrackTable();
    for (auto& [source, made] : table)
        if (source.get() == &track)
            return made.get();
    auto* made = new MMidiTrackEvent(track.getRoot(), track.getName());
    if (MDataNode* node = track.getNode())
        made->setDomain(node->getDomainRef());
    if (track.getTrack() && made->getTrack())
        made->getTrack()->setAddress(track.getTrack()->getAddress());
    table.emplace_back(FRef<MEvent>::retain(&track), FRef<MMidiTrackEvent>::retain(made));
    builder.insertTrack(made, -1, true); // the builder's command takes the maker's reference
    return made;
}

} // namespace

void mlogicalpresetrun::applyLogicalPreset(MCommandBuilder& builder, MEditContext* context, bool selectedOnly)
{
    MLogicalPreset& preset = MLogicalPreset::current();
    if (!context) {
        preset.dropTrackTable();
        return;
    }
    auto* part = fCast<MMidiPartEvent>(context->getEvent());
    MDataNode* node = context->getNode();
    FRef<MAccessor> accessor = mnotefilters::walk(node, mnotefilters::midiEvents());
    if (!part || !accessor)
        return;
    preset.prepare(builder, node, context, nullptr);
    if (!preset.isValidPreset()) {
        MLogicalPreset::setCurrent(nullptr);
        return;
    }
    const int32_t function = preset.getFunction();
    const bool copies = function == MLogicalPreset::kCopy || function == MLogicalPreset::kExtract;
    MMidiTrackEvent* newTrack = nullptr;
    if (copies) {
        if (builder.isEmpty())
            preset.makeTrackTable().clear(); // a new run
        auto* track = fCast<MMidiTrackEvent>(context->getTrackEvent());
        if (!track)
            return;
        newTrack = newTrackFor(preset, builder, *track);
        auto* newPart = new MMidiPartEvent(part->getName());
        newPart->setDomain(node->getDomainRef());
        newPart->setStart(part->getStart());
        newPart->setLength(part->getLength());
        newPart->setOffset(part->getOffset());
        builder.addCommand(new MInsertCommand(newPart, newTrack->getNode()));
        preset.prepare(builder, node, context, newPart->getNode());
    }
    const bool everyEvent = !selectedOnly || function == MLogicalPreset::kSelect;
    while (MEvent* event = accessor->getNext()) {
        if (!everyEvent && !event->isSelected())
            continue;
        auto& midi = *static_cast<MMidiEvent*>(event);
        preset.processEvent(midi);
        if (newTrack)
            newTrack->setMidiChannel(midi.getChannel());
    }
    if (function == MLogicalPreset::kSelect)
        if (MRoot* root = part->getRoot())
            root->changed(1);
}
