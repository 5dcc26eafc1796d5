// Logical Preset: the current preset over every part, Select seeing every event, Copy and Extract
// filling one new track per source track, an invalid preset dropped.
#include <gtest/gtest.h>

#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "midi/mlogicalpreset.h"
#include "midi/ui/mmidifunctions.h"
#include "midisong.h"

namespace {

// A preset whose condition takes the notes of one key.
class KeyPreset : public MLogicalPreset {
public:
    KeyPreset(int32_t function, int32_t key) : MLogicalPreset(function), key_(key) {}

protected:
    bool matches(const MMidiEvent& event) const override { return event.isKindOf<MMidiNote>() && event.getData1() == key_; }

private:
    int32_t key_;
};

class LogicalPreset : public ::testing::Test {
protected:
    void TearDown() override { MLogicalPreset::setCurrent(nullptr); }

    int32_t run(MEditContextOwner& owner)
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("MIDI", "Logical Preset"));
        return mmidifunctions::handleMidiFunction(owner, *action, false);
    }
    int32_t run()
    {
        TestOwner owner(song.trackContext.get());
        return run(owner);
    }
    void use(int32_t function, int32_t key) { MLogicalPreset::setCurrent(fAdopt(new KeyPreset(function, key)).get()); }
    std::vector<MEvent*> tracks() const
    {
        std::vector<MEvent*> found;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(song.root->getNode()->createAccessor(MAccessor::kRead));
        accessor->toFirst();
        while (MEvent* e = accessor->getNext())
            found.push_back(e);
        return found;
    }

    MidiSong song;
};

TEST_F(LogicalPreset, CopyMakesOneTrackPerSourceTrackAgainEachRun)
{
    (void)song.note(song.part, 0.0, 10.0, 60);
    (void)song.note(song.part, 10.0, 10.0, 62);
    MMidiPartEvent* second = song.addPart(1920.0, 1920.0, {{0.0, 10.0}});
    use(MLogicalPreset::kCopy, 60);
    EXPECT_EQ(run(), 1);
    std::vector<MEvent*> all = tracks();
    ASSERT_EQ(all.size(), 2u) << "one new track for both parts of the track";
    EXPECT_EQ(all[1]->getNode()->countEvents(), 2) << "a new part for each part";
    EXPECT_EQ(MidiSong::starts(song.part).size(), 2u) << "copying leaves the source";
    EXPECT_EQ(MLogicalPreset::current().getTrackTable(), nullptr) << "the run's table is gone";
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(tracks().size(), 3u) << "a second run makes its own track";
    song.undo();
    song.undo();
    EXPECT_EQ(tracks().size(), 1u);
    (void)second;
}

TEST_F(LogicalPreset, ExtractLeavesAnEmptyPartWhenNothingMatches)
{
    (void)song.note(song.part, 0.0, 10.0, 60);
    use(MLogicalPreset::kExtract, 99);
    EXPECT_EQ(run(), 1);
    std::vector<MEvent*> all = tracks();
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(all[1]->getNode()->countEvents(), 1);
    use(MLogicalPreset::kExtract, 60);
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(MidiSong::starts(song.part).empty()) << "extracting takes the notes out";
}

TEST_F(LogicalPreset, SelectSeesEveryEventAndAnInvalidPresetIsDropped)
{
    MMidiNote* a = song.note(song.part, 0.0, 10.0, 60);
    MMidiNote* b = song.note(song.part, 10.0, 10.0, 60);
    a->setSelected(true);
    use(MLogicalPreset::kSelect, 60);
    FRef<MEditContext> partContext = fAdopt(new MEditContext(song.trackContext.get(), song.part));
    TestOwner editor(partContext.get());
    EXPECT_EQ(run(editor), 1);
    EXPECT_TRUE(b->isSelected()) << "Select is not limited to the selection";

    auto* invalid = new KeyPreset(MLogicalPreset::kDelete, 60);
    invalid->setValidPreset(false);
    MLogicalPreset::setCurrent(invalid);
    invalid->release();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(MidiSong::starts(song.part).size(), 2u);
    EXPECT_NE(&MLogicalPreset::current(), invalid) << "a fresh preset replaces the invalid one";
}

} // namespace
