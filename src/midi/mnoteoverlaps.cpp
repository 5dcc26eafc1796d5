// Overlapping notes: doubles, overlaps, too many voices and sustain pedal holds.
#include "midi/mnoteoverlaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "midi/mmidievent.h"
#include "midi/mnotefilters.h"

namespace {

constexpr uint8_t kControllerStatus = 0xB0;
constexpr uint8_t kNoteStatus = 0x90;
constexpr uint8_t kSustainPedal = 64;
// What a note cut at a start it shares keeps, so that it does not vanish.
constexpr double kShortestCut = 12.0;

double endOf(const MEvent& event) { return event.getStart() + event.getLength(); }

bool sameKeyAndChannel(const MMidiEvent& a, const MMidiEvent& b)
{
    return a.getData1() == b.getData1() && a.getChannel() == b.getChannel();
}

// Mono: the first later note of the key that starts inside the note cuts it.
bool cutAtNextOfKey(MCommandBuilder& builder, MDataNode* node, MMidiNote& note)
{
    FRef<MAccessor> later = mnotefilters::walk(node, mnotefilters::notes());
    if (!later)
        return false;
    later->setCurrent(&note);
    (void)later->getNext();
    while (MEvent* event = later->getNext()) {
        auto* next = static_cast<MMidiNote*>(event);
        if (next->getStart() >= endOf(note))
            break; // in start order: no later note starts inside
        if (next->getData1() == note.getData1()) {
            builder.addCommand(new MLengthCommand(&note, node, next->getStart() - note.getStart()));
            break;
        }
    }
    return true;
}

// Poly: the chord just before the note (the notes sharing the previous start) ends at the note.
bool cutChordBefore(MCommandBuilder& builder, MDataNode* node, MMidiNote& note)
{
    FRef<MAccessor> earlier = mnotefilters::walk(node, mnotefilters::notes());
    if (!earlier)
        return false;
    earlier->setCurrent(&note);
    (void)earlier->getPrevious();
    MEvent* previous = earlier->getCurrent();
    const double chordStart = previous ? previous->getStart() : 0.0;
    while (MEvent* event = earlier->getPrevious()) {
        if (event->getStart() != chordStart)
            break;
        if (endOf(*event) >= note.getStart()) {
            double length = note.getStart() - event->getStart();
            if (length <= 0.0)
                length = kShortestCut;
            builder.addCommand(new MLengthCommand(event, node, length));
        }
    }
    return true;
}

// A note that sounds while the polyphony is counted; its length follows the cuts made.
struct Sounding {
    double start;
    double length;
    MMidiNote* note;
};

} // namespace

void mnoteoverlaps::deleteDoubles(MCommandBuilder& builder, MEvent* part)
{
    std::vector<MMidiNote*> doubles;
    MDataNode* node = part ? part->getNode() : nullptr;
    mnotefilters::forEach<MMidiNote>(part, mnotefilters::notes(), false, [&](MMidiNote& note, MDataNode*) {
        for (MMidiEvent* next = note.nextOfKind(); next && next->getStart() == note.getStart(); next = next->nextOfKind())
            if (next->isClass<MMidiNote>() && sameKeyAndChannel(*next, note) &&
                std::find(doubles.begin(), doubles.end(), next) == doubles.end())
                doubles.push_back(static_cast<MMidiNote*>(next));
    });
    for (MMidiNote* note : doubles) {
        note->setSelected(false);
        builder.addCommand(new MRemoveCommand(note, node));
    }
}

bool mnoteoverlaps::deleteOverlaps(MCommandBuilder& builder, MEditContext& context, bool selectedOnly, bool mono)
{
    MDataNode* node = context.getNode();
    FRef<MAccessor> accessor = mnotefilters::walk(node, mnotefilters::notes());
    if (!accessor)
        return true;
    if (mono) {
        while (MEvent* event = accessor->getNext())
            if ((!selectedOnly || event->isSelected()) && !cutAtNextOfKey(builder, node, *static_cast<MMidiNote*>(event)))
                return false;
        return true;
    }
    MEvent* first = accessor->getNext();
    if (!first)
        return true;
    double chordStart = first->getStart(), chordEnd = endOf(*first);
    while (MEvent* event = accessor->getNext()) {
        if (event->getStart() == chordStart) {
            chordEnd = std::max(chordEnd, endOf(*event));
            continue;
        }
        if (selectedOnly && !event->isSelected())
            continue;
        if (event->getStart() < chordEnd && !cutChordBefore(builder, node, *static_cast<MMidiNote*>(event)))
            return false;
        chordStart = event->getStart();
        chordEnd = endOf(*event);
    }
    return true;
}

bool mnoteoverlaps::restrictPolyphony(MCommandBuilder& builder, MEditContext& context, bool selectedOnly,
                                      int32_t voices)
{
    MDataNode* node = context.getNode();
    FRef<MAccessor> accessor = mnotefilters::walk(node, mnotefilters::notes());
    if (!accessor)
        return false;
    std::vector<Sounding> sounding; // oldest first
    while (MEvent* event = accessor->getNext()) {
        if (selectedOnly && !event->isSelected())
            continue;
        const double start = event->getStart();
        sounding.push_back({start, event->getLength(), static_cast<MMidiNote*>(event)});
        sounding.erase(std::remove_if(sounding.begin(), sounding.end(),
                                      [start](const Sounding& s) { return s.start + s.length <= start; }),
                       sounding.end());
        const int32_t excess = int32_t(sounding.size()) - voices;
        // The oldest notes end where the newest ones begin, pairing from both ends inwards.
        size_t back = sounding.size() - 1;
        for (int32_t i = 0; i < excess; ++i) {
            Sounding& front = sounding[size_t(i)];
            const double length = std::max(0.0, std::trunc(sounding[back].start - front.start));
            if (length > 0.0)
                builder.addCommand(new MLengthCommand(front.note, node, length));
            else
                builder.addCommand(new MRemoveCommand(front.note, node));
            front.length = length;
            if (back > 0)
                --back;
        }
    }
    return true;
}

void mnoteoverlaps::pedalsToNoteLength(MCommandBuilder& builder, MEditContext& context, bool selectedOnly)
{
    // One pass: per channel the time its pedal went down (-1: up) and the notes so far that may
    // still end while a pedal holds them. A note ending at or before a pedal-down can only be held
    // by an earlier press, so it leaves the list then; a release ends every hold before it.
    std::array<double, 16> pedalDown;
    pedalDown.fill(-1.0);
    std::array<std::vector<MMidiEvent*>, 16> pending;
    MDataNode* node = context.getNode();
    auto dropEndingBy = [](std::vector<MMidiEvent*>& notes, double time) {
        notes.erase(std::remove_if(notes.begin(), notes.end(), [time](MMidiEvent* n) { return endOf(*n) <= time; }),
                    notes.end());
    };
    mnotefilters::forEach<MMidiEvent>(
        context.getEvent(), mnotefilters::midiEvents(), false, [&](MMidiEvent& event, MDataNode*) {
            const size_t channel = event.getChannel() & 0x0F;
            if (event.getStatus() == kNoteStatus) {
                pending[channel].push_back(&event);
                return;
            }
            if (event.getStatus() != kControllerStatus || event.getData1() != kSustainPedal ||
                (selectedOnly && !event.isSelected()))
                return;
            if (event.getData2() != 0) {
                pedalDown[channel] = event.getStart();
                dropEndingBy(pending[channel], event.getStart());
                builder.addCommand(new MRemoveCommand(&event, node));
                return;
            }
            const double down = pedalDown[channel];
            const double release = event.getStart();
            if (down < 0.0 || release <= down)
                return;
            pedalDown[channel] = -1.0;
            for (MMidiEvent* note : pending[channel])
                if (endOf(*note) > down && endOf(*note) < release)
                    builder.addCommand(new MLengthCommand(note, node, release - note->getStart()));
            // Held until the release: no later press reaches back to them.
            pending[channel].erase(std::remove_if(pending[channel].begin(), pending[channel].end(),
                                                  [release](MMidiEvent* n) { return endOf(*n) < release; }),
                                   pending[channel].end());
        });
}
