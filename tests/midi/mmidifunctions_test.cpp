// The MIDI functions through their dispatcher: which parts they work on, quantize (normal,
// iterative, random, auto), legato and fixed lengths, each as one undo step named after it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "midi/pmidisetup.h"
#include "midi/ui/mmidifunctions.h"
#include "midisong.h"

namespace {

// The MIDI setup as a new program has it, restored after each test.
class MidiFunctions : public ::testing::Test {
protected:
    void SetUp() override { PMidiSetup::get().reset(); }
    void TearDown() override { PMidiSetup::get().reset(); }

    // The function on the selected parts, as the project window sends it.
    int32_t run(const char* name, bool checkOnly = false) { return song.runFunction(name, checkOnly); }
    std::string lastStep() const { return song.lastStep(); }

    MidiSong song;
};

constexpr double kSixteenth = 120.0;

} // namespace

TEST_F(MidiFunctions, OnlySelectedPartsWithEventsAreWorkedOnAndASharedNodeOnce)
{
    EXPECT_EQ(run("Legato", true), 0); // the selected part is empty
    MMidiPartEvent* other = song.addPart(1920.0, 1920.0, {{0.0, 10.0}, {480.0, 10.0}});
    other->setSelected(false);
    EXPECT_EQ(run("Legato", true), 0);
    (void)song.note(song.part, 0.0, 10.0, 60);
    (void)song.note(song.part, 480.0, 10.0, 62);
    EXPECT_EQ(run("Legato", true), 1);
    EXPECT_EQ(run("ONote Conversion", true), 0); // the selected part's track has no drum map

    // A ghost copy shares the part's node: its notes are changed once.
    auto* ghost = new MMidiPartEvent;
    ghost->setNode(song.part->getNode());
    ghost->setStart(3840.0);
    ghost->setLength(1920.0);
    ghost->setSelected(true);
    FRef<MAccessor>::adopt(song.track->getNode()->createAccessor(MAccessor::kWrite))->insert(ghost);
    EXPECT_EQ(run("Legato"), 1);
    EXPECT_EQ(MidiSong::lengths(song.part), (std::vector<double>{480.0, 1440.0}));
    EXPECT_EQ(MidiSong::lengths(other), (std::vector<double>{10.0, 10.0}));
    EXPECT_EQ(song.undoCount(), 1);
    EXPECT_EQ(lastStep(), "Legato");
}

TEST_F(MidiFunctions, Legato)
{
    PMidiSetup::get().setLegatoOverlap(10);
    MMidiNote* a = song.note(song.part, 0.0, 100.0, 60);
    MMidiNote* b = song.note(song.part, 480.0, 100.0, 62);  // another key follows a
    MMidiNote* c = song.note(song.part, 960.0, 10.0, 62);   // the same key follows b
    MMidiNote* d = song.note(song.part, 1000.0, 2000.0, 64); // already reaches past the next start
    MMidiNote* e = song.note(song.part, 1500.0, 10.0, 65);   // the last: to the part's end
    EXPECT_EQ(run("Legato"), 1);
    EXPECT_EQ(a->getLength(), 490.0);
    EXPECT_EQ(b->getLength(), 479.0);
    EXPECT_EQ(c->getLength(), 50.0);
    EXPECT_EQ(d->getLength(), 2000.0);
    EXPECT_NEAR(e->getLength(), 430.0, 1e-6);
    song.undo();
    EXPECT_EQ(MidiSong::lengths(song.part), (std::vector<double>{100.0, 100.0, 10.0, 2000.0, 10.0}));
}

TEST_F(MidiFunctions, QuantizeFromTheUnquantizedPlace)
{
    for (double start : {10.0, 70.0, 130.0, 250.0})
        (void)song.note(song.part, start, 10.0);
    PMidiSetup::get().getQuantize().setGridLength(kSixteenth);
    EXPECT_EQ(run("Quantize"), 1);
    EXPECT_EQ(MidiSong::starts(song.part), (std::vector<double>{0.0, 120.0, 120.0, 240.0}));
    PMidiSetup::get().getQuantize().setGridLength(2 * kSixteenth);
    EXPECT_EQ(run("Quantize"), 1);
    const std::vector<double> twice = MidiSong::starts(song.part);
    EXPECT_EQ(lastStep(), "Quantize");

    MidiSong direct;
    for (double start : {10.0, 70.0, 130.0, 250.0})
        (void)direct.note(direct.part, start, 10.0);
    TestOwner owner(direct.trackContext.get());
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("MIDI", "Quantize"));
    EXPECT_EQ(mmidifunctions::handleMidiFunction(owner, *action, false), 1);
    EXPECT_EQ(MidiSong::starts(direct.part), twice);

    song.undo();
    song.undo();
    EXPECT_EQ(MidiSong::starts(song.part), (std::vector<double>{10.0, 70.0, 130.0, 250.0}));
}

TEST_F(MidiFunctions, IterativeQuantizeTwiceAtHalfStrengthGoesThreeQuarters)
{
    MMidiNote* note = song.note(song.part, 80.0, 10.0);
    PMidiSetup::get().getQuantize().setGridLength(2 * kSixteenth);
    PMidiSetup::get().setIterativeStrength(0.5f);
    PMidiSetup::get().setRandomQuantize(50); // not for iterative quantize
    EXPECT_EQ(run("Iterative Quantize"), 1);
    EXPECT_EQ(run("Iterative Quantize"), 1);
    EXPECT_DOUBLE_EQ(note->getStart(), 20.0);
    EXPECT_EQ(lastStep(), "Iterative Quantize");
}

TEST_F(MidiFunctions, RandomQuantizeStaysWithinItsAmountAndTheRangeSpares)
{
    for (int i = 0; i < 40; ++i)
        (void)song.note(song.part, 10.0 + 40.0 * i, 10.0);
    PMidiSetup::get().setRandomQuantize(7);
    EXPECT_EQ(run("Quantize"), 1);
    for (double start : MidiSong::starts(song.part)) {
        const double grid = std::round(start / kSixteenth) * kSixteenth;
        EXPECT_LE(std::fabs(start - grid), 7.0) << start;
    }

    MidiSong spared;
    MMidiNote* near = spared.note(spared.part, 115.0, 10.0);
    MMidiNote* far = spared.note(spared.part, 300.0, 10.0);
    PMidiSetup::get().setRandomQuantize(0);
    PMidiSetup::get().setNonQuantize(6);
    TestOwner owner(spared.trackContext.get());
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("MIDI", "Quantize"));
    EXPECT_EQ(mmidifunctions::handleMidiFunction(owner, *action, false), 1);
    EXPECT_EQ(near->getStart(), 115.0);
    EXPECT_EQ(far->getStart(), 240.0);
}

TEST_F(MidiFunctions, AutoQuantizeReplacesItsPreviousStep)
{
    MMidiNote* note = song.note(song.part, 70.0, 10.0);
    auto* chord = new MChordEvent;
    chord->setStart(300.0);
    song.add(song.part, chord); // chord events quantize like notes
    EXPECT_EQ(run("Auto Quantize"), 1);
    PMidiSetup::get().getQuantize().setGridLength(4 * kSixteenth);
    EXPECT_EQ(run("Auto Quantize"), 1);
    EXPECT_EQ(song.undoCount(), 1);
    EXPECT_EQ(lastStep(), "Quantize");
    EXPECT_EQ(note->getStart(), 0.0);
    EXPECT_EQ(chord->getStart(), 480.0);
    song.undo();
    EXPECT_EQ(MidiSong::starts(song.part), (std::vector<double>{70.0, 300.0}));
    EXPECT_EQ(note->getInitialStartOffset(), 0.0);

    // After a quantize of other parts the auto quantize is a step of its own.
    MMidiPartEvent* other = song.addPart(1920.0, 1920.0, {{30.0, 10.0}});
    song.part->setSelected(false);
    EXPECT_EQ(run("Quantize"), 1);
    song.part->setSelected(true);
    other->setSelected(false);
    EXPECT_EQ(run("Auto Quantize"), 1);
    EXPECT_EQ(song.undoCount(), 2);
}

TEST_F(MidiFunctions, FixedLengthsFromTheLengthSnap)
{
    (void)song.note(song.part, 0.0, 10.0);
    (void)song.note(song.part, 100.0, 120.0);
    auto* chord = new MChordEvent;
    chord->setStart(200.0);
    song.add(song.part, chord);
    EXPECT_EQ(run("Fixed Lengths", true), 1);
    EXPECT_EQ(run("Fixed Lengths"), 1);
    EXPECT_EQ(MidiSong::lengths(song.part), (std::vector<double>{120.0, 120.0, 0.0}));
    EXPECT_EQ(song.undoCount(), 1); // the note already that long was left alone
    EXPECT_EQ(lastStep(), "Fixed Lengths");
}

TEST_F(MidiFunctions, InAnEditorWithoutASelectionEveryNote)
{
    MMidiNote* a = song.note(song.part, 0.0, 10.0, 60);
    MMidiNote* b = song.note(song.part, 480.0, 10.0, 62);
    MMidiNote* c = song.note(song.part, 960.0, 10.0, 64);
    FRef<MEditContext> partContext = FRef<MEditContext>::adopt(new MEditContext(song.trackContext.get(), song.part));
    TestOwner owner(partContext.get());
    FRef<GAction> legato = FRef<GAction>::adopt(new GAction("MIDI", "Legato"));
    // Without a view there is no selection: every note.
    EXPECT_EQ(mmidifunctions::handleMidiFunction(owner, *legato, true), 1);
    EXPECT_EQ(mmidifunctions::handleMidiFunction(owner, *legato, false), 1);
    EXPECT_EQ(a->getLength(), 480.0);
    EXPECT_EQ(b->getLength(), 480.0);
    EXPECT_NEAR(c->getLength(), 960.0, 1e-6);
}
