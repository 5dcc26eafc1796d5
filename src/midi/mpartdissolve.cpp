// Splitting MIDI parts by channel or key onto new tracks.
#include "midi/mpartdissolve.h"

#include <algorithm>
#include <utility>

#include "engine/commands/maccessor.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "frame/base/fcast.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "midi/mnotefilters.h"

namespace {

// A table in order of first appearance.
template <class Key, class Value>
using Ordered = std::vector<std::pair<Key, Value>>;

template <class Key, class Value>
Value* find(Ordered<Key, Value>& table, const Key& key)
{
    for (auto& entry : table)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

MMidiPartEvent* newPartLike(MMidiPartEvent& part)
{
    auto* made = new MMidiPartEvent(part.getName());
    if (MDataNode* node = part.getNode())
        made->setDomain(node->getDomainRef());
    made->setStart(part.getStart());
    made->setLength(part.getLength());
    made->setOffset(part.getOffset());
    return made;
}

MMidiTrackEvent* newTrackLike(MRoot* root, MMidiTrackEvent& track, int32_t channel)
{
    auto* made = new MMidiTrackEvent(root, track.getName());
    if (MDataNode* node = track.getNode())
        made->setDomain(node->getDomainRef());
    if (track.getTrack() && made->getTrack())
        made->getTrack()->setAddress(track.getTrack()->getAddress());
    made->setUsesDrumMap(track.usesDrumMap());
    made->setMidiChannel(channel);
    return made;
}

void insertCopy(MMidiPartEvent* into, MEvent& event)
{
    // The node takes the copy's reference.
    if (auto* copy = static_cast<MEvent*>(event.clone()); copy && !into->getNode()->insertEvent(copy))
        copy->release();
}

using PartsOfKey = Ordered<int32_t, MMidiPartEvent*>;

// The part's events sorted into new parts by channel or key.
PartsOfKey split(MMidiPartEvent& part, bool byKey)
{
    PartsOfKey made;
    bool otherEvents = false;
    mnotefilters::forEach<MMidiEvent>(&part, mnotefilters::midiEvents(), false, [&](MMidiEvent& event, MDataNode*) {
        const bool note = event.isKindOf<MMidiNote>();
        if (byKey && !note) {
            otherEvents = true;
            return;
        }
        const int32_t key = byKey ? event.getData1() : event.getChannel();
        MMidiPartEvent** into = find(made, key);
        if (!into) {
            made.emplace_back(key, newPartLike(part));
            into = &made.back().second;
        }
        insertCopy(*into, event);
    });
    if (byKey && otherEvents)
        mnotefilters::forEach<MMidiEvent>(&part, mnotefilters::midiEvents(), false, [&](MMidiEvent& event, MDataNode*) {
            if (!event.isKindOf<MMidiNote>())
                for (auto& entry : made)
                    insertCopy(entry.second, event);
        });
    return made;
}

} // namespace

bool mpartdissolve::scan(const std::vector<MMidiPartEvent*>& parts, Mixed& mixed, bool stopEarly)
{
    bool found = false;
    for (MMidiPartEvent* part : parts) {
        MDataNode* node = part ? part->getNode() : nullptr;
        FRef<MAccessor> accessor = mnotefilters::walk(node, mnotefilters::midiEvents());
        if (!accessor)
            continue;
        int32_t channel = -1, key = -1;
        bool channels = false, keys = false;
        while (MEvent* event = accessor->getNext()) {
            auto* midi = static_cast<MMidiEvent*>(event);
            if (channel < 0)
                channel = midi->getChannel();
            else if (midi->getChannel() != channel)
                channels = true;
            if (midi->isKindOf<MMidiNote>()) {
                if (key < 0)
                    key = midi->getData1();
                else if (midi->getData1() != key)
                    keys = true;
            }
            if ((channels || keys) && stopEarly)
                return true;
            if (channels && keys)
                break;
        }
        if (channels)
            mixed.channels.push_back(part);
        if (keys)
            mixed.keys.push_back(part);
        found = found || channels || keys;
    }
    return found;
}

MMacroCommand* mpartdissolve::dissolve(MRoot* root, const std::vector<MMidiPartEvent*>& parts, bool byKey)
{
    auto* macro = new MMacroCommand;
    Ordered<MMidiTrackEvent*, Ordered<int32_t, MMidiTrackEvent*>> tracks;
    for (MMidiPartEvent* part : parts) {
        PartsOfKey made = split(*part, byKey);
        MDataNode* parent = part->getParentNode();
        auto* track = fCast<MMidiTrackEvent>(parent ? parent->getFirstUser() : nullptr);
        if (!track) {
            // Nowhere to place them: the part stays as it is.
            for (auto& entry : made)
                entry.second->release();
            continue;
        }
        auto* ofTrack = find(tracks, track);
        if (!ofTrack) {
            tracks.emplace_back(track, Ordered<int32_t, MMidiTrackEvent*>());
            ofTrack = &tracks.back().second;
        }
        for (auto& [key, newPart] : made) {
            MMidiTrackEvent** into = find(*ofTrack, key);
            if (!into) {
                ofTrack->emplace_back(key, newTrackLike(root, *track, byKey ? track->getMidiChannel() : key));
                into = &ofTrack->back().second;
            }
            if (!(*into)->getNode()->insertEvent(newPart))
                newPart->release();
        }
        if (!made.empty() && !part->isMuted())
            macro->addCommand(new MMuteCommand(part, parent, true));
    }
    for (auto& [track, ofTrack] : tracks)
        for (auto& entry : ofTrack) {
            macro->addCommand(new MInsertTrackCommand(entry.second, track->getParentNode(), -1)); // takes it
        }
    return macro;
}
