// The MIDI menu's note functions through their dispatcher, each as one undo step named after it:
// transpose, velocity and Delete Notes with their stored settings, the quantize bookkeeping, the
// overlap and polyphony clean-ups, the pedal, reverse and controller functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "devices/pdrummappool.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/controls/ualert.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/values/uvalue.h"
#include "midi/mmidifunctionsettings.h"
#include "midi/mnotevalues.h"
#include "midi/pmidisetup.h"
#include "midi/ui/mmidifunctions.h"
#include "midi/ui/pmidifunctiondialog.h"
#include "midisong.h"
#include "support/testoutput.h"

namespace {

namespace mf = mmidifunctionsettings;

const char* const kSections[] = {mf::kTransposeSection, mf::kVelocitySection, mf::kRemoveNotesSection};

void clearSections()
{
    for (const char* name : kSections)
        if (FDefaults* section = FDefaultPool::get()->getSection(name, 0, false))
            FDefaultPool::get()->removeSection(name, section);
}


int32_t gVoices = 1;

class NoteFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        PMidiSetup::get().reset();
        clearSections();
        PMidiFunctionDialog::setRunner([](PMidiFunctionDialog& dialog) { dialog.answer(PMidiFunctionDialog::kOk); });
        mmidifunctions::setVoicesPrompt([] { return gVoices; });
    }
    void TearDown() override
    {
        PMidiFunctionDialog::setRunner(nullptr);
        mmidifunctions::setVoicesPrompt(nullptr);
        clearSections();
        PMidiSetup::get().reset();
    }

    int32_t run(const char* name, bool checkOnly = false) { return song.runFunction(name, checkOnly); }
    std::string lastStep() const { return song.lastStep(); }
    MMidiNote* note(double start, double length, int32_t key = 60, int32_t velocity = 100, int32_t channel = 0)
    {
        MMidiNote* made = song.note(song.part, start, length, key);
        made->setData2(velocity);
        made->setChannel(channel);
        return made;
    }
    template <class Event>
    Event* event(double start, Event* made)
    {
        made->setStart(start);
        return song.add(song.part, made);
    }
    std::vector<int> keys() const
    {
        std::vector<int> values;
        walk([&](MMidiEvent& e) { values.push_back(e.getData1()); }, true);
        return values;
    }
    std::vector<int> velocities() const
    {
        std::vector<int> values;
        walk([&](MMidiEvent& e) { values.push_back(e.getData2()); }, true);
        return values;
    }
    // Every MIDI event (notes only) of the part in list order.
    template <class Visit>
    void walk(Visit visit, bool notesOnly = false) const
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(song.part->getNode()->createAccessor(MAccessor::kRead));
        accessor->toFirst();
        while (MEvent* e = accessor->getNext())
            if (auto* midi = fCast<MMidiEvent>(e); midi && (!notesOnly || e->isKindOf<MMidiNote>()))
                visit(*midi);
    }
    int32_t countEvents() const { return song.part->getNode()->countEvents(); }

    MidiSong song;
};

TEST(NoteFunctionRules, TransposedKeys)
{
    struct Case {
        int amount, top, bottom;
        bool range;
        int key, expected;
    } cases[] = {
        {5, 127, 0, false, 125, 127}, // held to the MIDI keys
        {-5, 127, 0, false, 2, 0},
        {12, 64, 60, true, 62, 62},   // 74 folds back onto the old key
        {0, 62, 60, true, 50, 62},    // folds up by octaves
        {0, 62, 60, true, 70, 62},    // 58 then 70: barriers closer than an octave clamp
        {0, 72, 48, true, 60, 60},    // inside: untouched
        {0, 50, 70, true, 60, 50},    // a stored upper barrier below the lower one still ends
        {127, 127, 0, false, 127, 127},
    };
    for (const Case& c : cases) {
        mf::Transpose settings{c.amount, c.top, c.bottom, c.range};
        EXPECT_EQ(mnotevalues::transposedKey(c.key, settings), c.expected) << c.amount << " " << c.key;
    }
}

TEST(NoteFunctionRules, ChangedVelocities)
{
    struct Case {
        int type, value1, value2, velocity, expected;
    } cases[] = {
        {0, -20, 0, 10, 0},   {0, -20, 0, 100, 80}, {0, 50, 0, 100, 127},
        {1, 50, 0, 101, 50},  {1, 300, 0, 60, 127}, {1, 0, 0, 90, 0},
        {2, 100, 40, 120, 100}, {2, 100, 40, 30, 40}, {2, 100, 40, 70, 70},
        {2, 30, 60, 90, 30},  // lower bound above the upper: above the upper still gives the upper
        {2, 30, 60, 10, 60},
        {7, 50, 0, 64, 64},   // an unknown type changes nothing
    };
    for (const Case& c : cases) {
        mf::Velocity settings{c.type, c.value1, c.value2};
        EXPECT_EQ(mnotevalues::changedVelocity(c.velocity, settings), c.expected)
            << c.type << " " << c.value1 << " " << c.velocity;
    }
}

TEST(NoteFunctionRules, RemovedNotes)
{
    struct Case {
        bool useTicks, useVelocity;
        int combination;
        double length;
        int velocity;
        bool removed;
    } cases[] = {
        {true, true, 0, 60, 10, true},   {true, true, 0, 60, 30, false}, {true, true, 0, 200, 10, false},
        {true, true, 1, 60, 30, true},   {true, true, 1, 200, 10, true}, {true, true, 1, 200, 30, false},
        {true, true, 1, 120, 20, false}, // exactly at the limits is neither short nor soft
        {true, false, 0, 60, 127, true}, {false, true, 0, 5000, 10, true}, {false, false, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        mf::RemoveNotes settings{120, 20, c.useTicks, c.useVelocity, c.combination};
        EXPECT_EQ(mnotevalues::isRemoved(c.length, c.velocity, settings), c.removed) << c.length << " " << c.velocity;
    }
}

// Values in the store outside what the dialogs offer are held to their ranges.
TEST_F(NoteFunctions, HostileStoredSettingsAreHeldToTheDialogRanges)
{
    struct Case {
        const char* section;
        const char* key;
        int stored;
        int read;
    } cases[] = {
        {mf::kTransposeSection, "Amount", 100000, 127},       {mf::kTransposeSection, "Amount", -9999, -127},
        {mf::kTransposeSection, "Top Note", 400, 127},        {mf::kTransposeSection, "Bottom Note", -3, 0},
        {mf::kVelocitySection, "Value 1", -500, -127},        {mf::kVelocitySection, "Value 2", 999, 127},
        {mf::kRemoveNotesSection, "Minimum Ticks", 0, 1},     {mf::kRemoveNotesSection, "Minimum Ticks", 1 << 30, 10000},
        {mf::kRemoveNotesSection, "Minimum Velocity", -1, 0}, {mf::kRemoveNotesSection, "Combination", 9, 0},
        {mf::kRemoveNotesSection, "Combination", -2, 0},
    };
    for (const Case& c : cases) {
        clearSections();
        FDefaults* section = mf::section(c.section);
        ASSERT_NE(section, nullptr);
        (void)section->setInt(c.key, c.stored);
        mf::Transpose transpose;
        mf::Velocity velocity;
        mf::RemoveNotes remove;
        ASSERT_TRUE(mf::read(section, transpose) && mf::read(section, velocity) && mf::read(section, remove));
        const std::string key = c.key;
        const int read = key == "Amount"              ? transpose.amount
                         : key == "Top Note"          ? transpose.top
                         : key == "Bottom Note"       ? transpose.bottom
                         : key == "Value 1"           ? velocity.value1
                         : key == "Value 2"           ? velocity.value2
                         : key == "Minimum Ticks"     ? remove.minimumTicks
                         : key == "Minimum Velocity"  ? remove.minimumVelocity
                                                      : remove.combination;
        EXPECT_EQ(read, c.read) << c.key << " " << c.stored;
    }
    // The ratio of Compress/Expand keeps its own range.
    clearSections();
    FDefaults* section = mf::section(mf::kVelocitySection);
    (void)section->setInt("Type", 1);
    (void)section->setInt("Value 1", 5000);
    mf::Velocity velocity;
    ASSERT_TRUE(mf::read(section, velocity));
    EXPECT_EQ(velocity.value1, 300);
}

TEST_F(NoteFunctions, DefaultsGoOnlyIntoAnEmptySection)
{
    ASSERT_TRUE(mf::initRemoveNotesDefaults());
    mf::RemoveNotes defaults;
    ASSERT_TRUE(mf::read(mf::section(mf::kRemoveNotesSection), defaults));
    EXPECT_EQ(defaults.minimumTicks, 120);
    EXPECT_EQ(defaults.minimumVelocity, 20);
    EXPECT_TRUE(defaults.useTicks && defaults.useVelocity);
    (void)mf::section(mf::kTransposeSection)->setInt("Amount", 7);
    ASSERT_TRUE(mf::initTransposeDefaults());
    mf::Transpose transpose;
    ASSERT_TRUE(mf::read(mf::section(mf::kTransposeSection), transpose));
    EXPECT_EQ(transpose.amount, 7);
}

TEST_F(NoteFunctions, TransposeMovesNotesAndChordsAsOneStep)
{
    note(0.0, 100.0, 60);
    note(480.0, 100.0, 62);
    event(600.0, new MMidiController(7, 100));
    auto* chord = event(960.0, new MChordEvent);
    chord->setData1(48);
    mf::write(mf::section(mf::kTransposeSection), mf::Transpose{12, 64, 60, true});
    EXPECT_EQ(run("Transpose"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{60, 62, 60}));
    EXPECT_EQ(lastStep(), "Transpose");
    EXPECT_EQ(song.undoCount(), 1);

    mf::write(mf::section(mf::kTransposeSection), mf::Transpose{-2, 127, 0, false});
    EXPECT_EQ(run("Transpose"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{58, 60, 58}));
    int controller = -1;
    walk([&](MMidiEvent& e) {
        if (e.getStatus() == 0xB0)
            controller = e.getData1();
    });
    EXPECT_EQ(controller, 7) << "controllers are never transposed";
    song.undo();
    song.undo();
    EXPECT_EQ(keys(), (std::vector<int>{60, 62, 48}));

    // Nothing to do: no step; cancelled: nothing at all.
    mf::write(mf::section(mf::kTransposeSection), mf::Transpose{0, 127, 0, false});
    EXPECT_EQ(run("Transpose"), 1);
    PMidiFunctionDialog::setRunner([](PMidiFunctionDialog& dialog) { dialog.answer(PMidiFunctionDialog::kCancel); });
    EXPECT_EQ(run("Transpose"), -1);
    EXPECT_EQ(song.undoCount(), 0);
}

TEST_F(NoteFunctions, VelocityAndFixedVelocitySkipChords)
{
    note(0.0, 100.0, 60, 120);
    note(100.0, 100.0, 60, 30);
    note(200.0, 100.0, 60, 70);
    auto* chord = event(300.0, new MChordEvent);
    chord->setData2(5);
    mf::write(mf::section(mf::kVelocitySection), mf::Velocity{mf::Velocity::kLimit, 100, 40});
    EXPECT_EQ(run("Velocity"), 1);
    EXPECT_EQ(velocities(), (std::vector<int>{100, 40, 70, 5}));
    EXPECT_EQ(lastStep(), "Velocity");
    EXPECT_EQ(run("Fixed Velocity"), 1);
    EXPECT_EQ(velocities(), (std::vector<int>{100, 100, 100, 5}));
    EXPECT_EQ(lastStep(), "Fixed Velocity");
    EXPECT_EQ(run("Fixed Velocity"), 1);
    EXPECT_EQ(song.undoCount(), 2) << "notes that already have it get no step";
    song.undo();
    EXPECT_EQ(velocities(), (std::vector<int>{100, 40, 70, 5}));
}

TEST_F(NoteFunctions, DeleteNotesWithTheDefaultsThenOneOf)
{
    ASSERT_TRUE(mf::initRemoveNotesDefaults());
    note(0.0, 60.0, 60, 10);
    note(100.0, 60.0, 61, 30);
    note(200.0, 200.0, 62, 10);
    auto* chord = event(300.0, new MChordEvent);
    chord->setLength(10.0);
    chord->setData2(1);
    EXPECT_EQ(run("Delete Notes"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{61, 62, 0}));
    EXPECT_EQ(lastStep(), "Delete Notes");
    mf::RemoveNotes oneOf;
    oneOf.combination = mf::RemoveNotes::kOneOf;
    mf::write(mf::section(mf::kRemoveNotesSection), oneOf);
    EXPECT_EQ(run("Delete Notes"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{0})) << "the chord event is never deleted";
    song.undo();
    song.undo();
    EXPECT_EQ(keys(), (std::vector<int>{60, 61, 62, 0}));
}

TEST_F(NoteFunctions, QuantizeEndsAndLengthsFromTheUnquantizedEnd)
{
    MMidiNote* a = note(0.0, 100.0);
    MMidiNote* b = note(10.0, 5.0, 62);
    EXPECT_EQ(run("Quantize Ends"), 1);
    EXPECT_EQ(a->getLength(), 120.0);
    EXPECT_EQ(b->getLength(), 110.0) << "the end goes to the next grid point after the start";
    EXPECT_EQ(run("Quantize Ends"), 1);
    EXPECT_EQ(song.undoCount(), 1) << "a second time changes nothing";
    PMidiSetup::get().getQuantize().setGridLength(480.0);
    EXPECT_EQ(run("Quantize Ends"), 1);
    EXPECT_EQ(a->getLength(), 480.0);
    PMidiSetup::get().getQuantize().setGridLength(60.0);
    EXPECT_EQ(run("Quantize Ends"), 1);
    EXPECT_EQ(a->getLength(), 120.0) << "a finer grid starts again from the recorded length";
    EXPECT_EQ(lastStep(), "Quantize Ends");

    EXPECT_EQ(run("Undo Quantize"), 1);
    EXPECT_EQ(a->getLength(), 100.0);
    EXPECT_EQ(b->getLength(), 5.0);
    EXPECT_EQ(lastStep(), "Undo Quantize");
    EXPECT_EQ(run("Quantize Lengths"), 1);
    EXPECT_EQ(lastStep(), "Quantize Lengths");
    EXPECT_EQ(a->getLength(), 120.0);
    EXPECT_EQ(run("Freeze Quantize"), 1);
    EXPECT_EQ(lastStep(), "Freeze Quantize");
    const int32_t steps = song.undoCount();
    EXPECT_EQ(run("Undo Quantize"), 1);
    EXPECT_EQ(song.undoCount(), steps) << "frozen notes have nothing to go back to";
    EXPECT_EQ(a->getLength(), 120.0);
}

TEST_F(NoteFunctions, DeleteDoublesKeepsTheFirstOfEachChannel)
{
    note(0.0, 10.0, 60, 100, 1);
    note(0.0, 20.0, 60, 100, 1);
    note(0.0, 30.0, 60, 100, 1);
    note(0.0, 40.0, 60, 100, 2);
    note(0.0, 50.0, 62, 100, 1);
    EXPECT_EQ(run("Delete Doubles"), 1);
    EXPECT_EQ(MidiSong::lengths(song.part), (std::vector<double>{10.0, 40.0, 50.0}));
    EXPECT_EQ(lastStep(), "Delete Doubles");
}

TEST_F(NoteFunctions, DeleteOverlapsMonoAndPoly)
{
    note(0.0, 960.0, 60);
    note(240.0, 100.0, 62); // another key: not considered
    note(480.0, 100.0, 60);
    EXPECT_EQ(run("Delete Overlaps (mono)"), 1);
    EXPECT_EQ(MidiSong::lengths(song.part), (std::vector<double>{480.0, 100.0, 100.0}));
    EXPECT_EQ(lastStep(), "Delete Overlaps (mono)");

    MidiSong poly;
    for (double length : {960.0, 500.0, 400.0})
        (void)poly.note(poly.part, 0.0, length);
    (void)poly.note(poly.part, 480.0, 100.0, 64);
    EXPECT_EQ(poly.runFunction("Delete Overlaps (poly)"), 1);
    EXPECT_EQ(MidiSong::lengths(poly.part), (std::vector<double>{480.0, 480.0, 400.0, 100.0}));
}

TEST_F(NoteFunctions, RestrictPolyphonyCutsTheOldestNotes)
{
    for (int key : {60, 64, 67})
        note(0.0, 960.0, key);
    gVoices = 1;
    EXPECT_EQ(run("Restrict Polyphony"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{67})) << "of a chord only the last in list order stays";
    EXPECT_EQ(lastStep(), "Restrict Polyphony");
    song.undo();

    MidiSong staggered;
    for (double start : {0.0, 100.0, 200.0})
        (void)staggered.note(staggered.part, start, 960.0);
    gVoices = 2;
    EXPECT_EQ(staggered.runFunction("Restrict Polyphony"), 1);
    EXPECT_EQ(MidiSong::lengths(staggered.part), (std::vector<double>{200.0, 960.0, 960.0}));

    gVoices = 0; // the prompt cancelled
    EXPECT_EQ(run("Restrict Polyphony"), -1);
}

TEST_F(NoteFunctions, PedalsBecomeNoteLengths)
{
    event(0.0, new MMidiController(64, 127));
    MMidiNote* held = note(100.0, 100.0, 60);
    MMidiNote* before = note(-0.0, 0.0, 61); // ends at the pedal-down time
    MMidiNote* other = note(150.0, 50.0, 62, 100, 3);
    event(960.0, new MMidiController(64, 0));
    event(1200.0, new MMidiController(64, 0)); // a release without a press
    EXPECT_EQ(run("Pedals To Note Length"), 1);
    EXPECT_EQ(held->getLength(), 860.0);
    EXPECT_EQ(before->getLength(), 0.0);
    EXPECT_EQ(other->getLength(), 50.0);
    int pedals = 0;
    walk([&](MMidiEvent& e) { pedals += e.getStatus() == 0xB0 ? 1 : 0; });
    EXPECT_EQ(pedals, 2) << "the presses go, the releases stay";
    EXPECT_EQ(lastStep(), "Pedals To Note Length");
}

TEST_F(NoteFunctions, ReverseMirrorsStartsAndDeleteControllersKeepsNotesAndPrograms)
{
    note(0.0, 10.0, 60);
    note(480.0, 10.0, 62);
    note(960.0, 10.0, 64);
    EXPECT_EQ(run("Reverse"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{64, 62, 60}));
    EXPECT_EQ(MidiSong::starts(song.part), (std::vector<double>{0.0, 480.0, 960.0}));
    EXPECT_EQ(lastStep(), "Reverse");

    MidiSong single;
    (void)single.note(single.part, 0.0, 100.0);
    EXPECT_EQ(single.runFunction("Reverse"), 1);
    EXPECT_EQ(MidiSong::starts(single.part), (std::vector<double>{1920.0})) << "a lone event mirrors about the part";

    event(100.0, new MMidiController(7, 90));
    event(200.0, new MMidiController(64, 127));
    event(300.0, new MMidiProgramChange(5));
    event(400.0, new MMidiPitchBend);
    event(500.0, new MMidiAfterTouch);
    event(600.0, new MMidiPolyPressure(60, 10));
    const int32_t before = countEvents();
    EXPECT_EQ(run("Delete Controllers"), 1);
    EXPECT_EQ(countEvents(), before - 5);
    EXPECT_EQ(lastStep(), "Delete Controllers");
}

// An independent check (Python) over the notes as CSV: no more sounding notes than voices, no
// overlapping notes of one key and channel, every key between the barriers.
TEST_F(NoteFunctions, RandomNotesPassTheIndependentChecks)
{
    std::mt19937 random(83);
    auto fill = [&](MidiSong& into) {
        for (int i = 0; i < 300; ++i) {
            MMidiNote* made = into.note(into.part, double(random() % 1900), double(1 + random() % 400),
                                        int32_t(30 + random() % 70));
            made->setChannel(int32_t(random() % 3));
        }
    };
    auto dump = [](MidiSong& from, const char* name) {
        const auto path = testsupport::outputFolder("midi") / name;
        std::ofstream out(path);
        out << "start,length,key,channel\n";
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(from.part->getNode()->createAccessor(MAccessor::kRead));
        accessor->toFirst();
        while (MEvent* e = accessor->getNext())
            if (auto* n = fCast<MMidiNote>(e))
                out << n->getStart() << "," << n->getLength() << "," << int(n->getData1()) << ","
                    << int(n->getChannel()) << "\n";
        return path.string();
    };
    MidiSong poly, mono, ranged;
    fill(poly);
    fill(mono);
    fill(ranged);
    gVoices = 3;
    ASSERT_EQ(poly.runFunction("Restrict Polyphony"), 1);
    ASSERT_EQ(mono.runFunction("Delete Overlaps (mono)"), 1);
    mf::write(mf::section(mf::kTransposeSection), mf::Transpose{7, 72, 55, true});
    ASSERT_EQ(ranged.runFunction("Transpose"), 1);
    const std::string command = "/usr/bin/python3 " OXBEAM_SOURCE_TESTS "/midi/notechecks.py " +
                                dump(poly, "polyphony.csv") + " " + dump(mono, "mono.csv") + " " +
                                dump(ranged, "range.csv") + " 3 55 72";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace

namespace {

PDrumMap* gDrumMap = nullptr;

TEST_F(NoteFunctions, ONoteConversionOnlyOnDrumTracks)
{
    FRef<PDrumMap> map = fAdopt(new PDrumMap("Kit", true)); // every entry plays its own note
    ASSERT_TRUE(map->getEntry(38)->setOutputNote(40));
    ASSERT_TRUE(map->getEntry(40)->setOutputNote(38));
    gDrumMap = map.get();
    mmidifunctions::setDrumMapLookup([](MMidiTrackEvent&) { return gDrumMap; });
    note(0.0, 10.0, 40);
    note(10.0, 10.0, 36);
    note(20.0, 10.0, 37);
    EXPECT_EQ(run("ONote Conversion"), 1);
    EXPECT_EQ(song.undoCount(), 0) << "the track uses no drum map";
    song.track->setUsesDrumMap(true);
    EXPECT_EQ(run("ONote Conversion"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{38, 36, 37})) << "36 plays itself, no entry plays 37";
    EXPECT_EQ(lastStep(), "O-Note Conversion");
    song.undo();

    // Two entries share output 40: asked, with the map's name as plain text; the lower entry wins.
    map->setName("100% %s Kit");
    ASSERT_TRUE(map->getEntry(39)->setOutputNote(40));
    UAlert::clearShownTexts();
    UAlert::queueAnswer(1);
    EXPECT_EQ(run("ONote Conversion"), 1);
    ASSERT_FALSE(UAlert::getShownTexts().empty());
    EXPECT_NE(UAlert::getShownTexts().back().find("\"100% %s Kit\""), std::string::npos)
        << UAlert::getShownTexts().back();
    EXPECT_EQ(keys(), (std::vector<int>{38, 36, 37}));
    song.undo();
    UAlert::queueAnswer(2);
    EXPECT_EQ(run("ONote Conversion"), 1);
    EXPECT_EQ(keys(), (std::vector<int>{40, 36, 37})) << "Cancel leaves the part";
    UAlert::clearAnswers();
    mmidifunctions::setDrumMapLookup(nullptr);
}

} // namespace
