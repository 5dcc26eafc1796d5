// Restrict Polyphony and Pedals To Note Length over a part of 100,000 notes (chords of four that
// overlap, with a sustain pedal pressed and released every sixteen notes), beside building as many
// length commands into a plain macro: the cost of the functions' own bookkeeping.
#include <benchmark/benchmark.h>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "midi/mnoteoverlaps.h"
#include "transport/ttimedomain.h"

namespace {

constexpr int kNotes = 100000;

// A project of one MIDI track with one part of kNotes notes.
struct Song {
    Song()
    {
        root->setLength(1e9);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        auto* track = new MMidiTrackEvent(root.get(), "Keys");
        list->insertEvent(track);
        part = new MMidiPartEvent("Riff");
        part->setDomain(TTimeDomain(nullptr, nullptr));
        part->setLength(double(kNotes) * 120.0);
        FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kWrite))->insert(part);
        FRef<MAccessor> writer = FRef<MAccessor>::adopt(part->getNode()->createAccessor(MAccessor::kWrite));
        for (int i = 0; i < kNotes; ++i) {
            auto* note = new MMidiNote(48 + i % 4 * 4, 100);
            note->setStart(double(i / 4) * 240.0);
            note->setLength(900.0);
            (void)writer->insert(note);
            if (i % 16 == 0) {
                auto* down = new MMidiController(64, 127);
                down->setStart(double(i / 4) * 240.0);
                (void)writer->insert(down);
                auto* up = new MMidiController(64, 0);
                up->setStart(double(i / 4) * 240.0 + 720.0);
                (void)writer->insert(up);
            }
        }
        rootContext = fAdopt(new MContext(root.get()));
        trackContext = fAdopt(new MContext(rootContext.get(), track));
        partContext = fAdopt(new MEditContext(trackContext.get(), part));
    }
    FRef<MRoot> root = fAdopt(new MRoot);
    MMidiPartEvent* part = nullptr;
    FRef<MContext> rootContext;
    FRef<MContext> trackContext;
    FRef<MEditContext> partContext;
};

Song& song()
{
    static Song made;
    return made;
}

void BM_RestrictPolyphony(benchmark::State& state)
{
    Song& s = song();
    for (auto _ : state) {
        MCommandBuilder builder(s.root.get(), nullptr, false);
        (void)mnoteoverlaps::restrictPolyphony(builder, *s.partContext, false, 2);
        benchmark::DoNotOptimize(builder.isEmpty());
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

void BM_PedalsToNoteLength(benchmark::State& state)
{
    Song& s = song();
    for (auto _ : state) {
        MCommandBuilder builder(s.root.get(), nullptr, false);
        mnoteoverlaps::pedalsToNoteLength(builder, *s.partContext, false);
        benchmark::DoNotOptimize(builder.isEmpty());
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

// The floor: one length command per note into a plain macro, walking the same part.
void BM_LengthCommandsIntoAMacro(benchmark::State& state)
{
    Song& s = song();
    MDataNode* node = s.part->getNode();
    FRef<MAccessor> reader = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    for (auto _ : state) {
        FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
        reader->toFirst();
        while (MEvent* event = reader->getNext())
            macro->addCommand(new MLengthCommand(event, node, 480.0));
        benchmark::DoNotOptimize(macro.get());
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

} // namespace

BENCHMARK(BM_RestrictPolyphony)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PedalsToNoteLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LengthCommandsIntoAMacro)->Unit(benchmark::kMillisecond);
