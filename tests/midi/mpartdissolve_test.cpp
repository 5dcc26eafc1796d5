// Dissolve Part from the project window: parts mixing channels or keys become one part per channel
// or key on new tracks at the end, the dissolved parts muted, all in one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/skinned/uradiogroup.h"
#include "frame/values/uvalue.h"
#include "midi/ui/mmidifunctions.h"
#include "midi/ui/pmididissolveoptionsdialog.h"
#include "midisong.h"

namespace {

// What the dialog offered, and the answer given.
int32_t gAnswer = PMidiDissolveOptionsDialog::kSeparateChannels;
bool gCancel = false;
int32_t gShownChoice = -1;
bool gChannelsEnabled = false, gPitchesEnabled = false;

void answer(PMidiFunctionDialog& shown)
{
    auto& dialog = static_cast<PMidiDissolveOptionsDialog&>(shown);
    gShownChoice = dialog.getChoice();
    gChannelsEnabled = dialog.getChoiceGroup()->getButton(0)->isEnabled();
    gPitchesEnabled = dialog.getChoiceGroup()->getButton(1)->isEnabled();
    dialog.getChoiceGroup()->setSelected(gAnswer);
    dialog.answer(gCancel ? PMidiFunctionDialog::kCancel : PMidiFunctionDialog::kOk);
}

class DissolvePart : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCancel = false;
        gShownChoice = -1;
        PMidiFunctionDialog::setRunner(answer);
    }
    void TearDown() override { PMidiFunctionDialog::setRunner(nullptr); }

    int32_t run(bool checkOnly = false)
    {
        TestOwner owner(song.trackContext.get());
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("MIDI", "Dissolve Part"));
        return mmidifunctions::handleMidiFunction(owner, *action, checkOnly);
    }
    MMidiNote* note(MMidiPartEvent* part, double start, int32_t key, int32_t channel)
    {
        MMidiNote* made = song.note(part, start, 100.0, key);
        made->setChannel(channel);
        return made;
    }
    std::vector<MMidiTrackEvent*> tracks() const
    {
        std::vector<MMidiTrackEvent*> found;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(song.root->getNode()->createAccessor(MAccessor::kRead));
        accessor->toFirst();
        while (MEvent* e = accessor->getNext())
            if (auto* track = fCast<MMidiTrackEvent>(e))
                found.push_back(track);
        return found;
    }
    static std::vector<MMidiPartEvent*> partsOf(MMidiTrackEvent* track)
    {
        std::vector<MMidiPartEvent*> found;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kRead));
        accessor->toFirst();
        while (MEvent* e = accessor->getNext())
            if (auto* part = fCast<MMidiPartEvent>(e))
                found.push_back(part);
        return found;
    }

    MidiSong song;
};

TEST_F(DissolvePart, ChannelsOfTwoPartsGoToOneTrackEach)
{
    note(song.part, 0.0, 60, 1);
    note(song.part, 100.0, 60, 2);
    MMidiPartEvent* second = song.addPart(1920.0, 1920.0);
    note(second, 0.0, 60, 2);
    note(second, 100.0, 60, 1);
    EXPECT_EQ(run(true), 1);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(gShownChoice, PMidiDissolveOptionsDialog::kSeparateChannels);
    EXPECT_TRUE(gChannelsEnabled);
    EXPECT_FALSE(gPitchesEnabled) << "every note has one key";

    const std::vector<MMidiTrackEvent*> all = tracks();
    ASSERT_EQ(all.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_STREQ(all[i]->getName(), "Keys") << "the source track's name, no number added";
        EXPECT_EQ(partsOf(all[i]).size(), 2u) << "one new part from each dissolved part";
    }
    EXPECT_EQ(all[1]->getMidiChannel(), 1);
    EXPECT_EQ(all[2]->getMidiChannel(), 2);
    EXPECT_TRUE(song.part->isMuted());
    EXPECT_TRUE(second->isMuted());
    EXPECT_EQ(song.undoCount(), 1);
    GAction* step = song.root->getActionProcessor()->getUndoAction();
    EXPECT_STREQ(step ? step->getTitle().getText() : "", "Dissolve Part");

    song.undo();
    EXPECT_EQ(tracks().size(), 1u);
    EXPECT_FALSE(song.part->isMuted());
    song.redo();
    EXPECT_EQ(tracks().size(), 3u);
}

TEST_F(DissolvePart, PitchesTakeTheOtherEventsAlong)
{
    note(song.part, 0.0, 36, 0);
    note(song.part, 100.0, 38, 0);
    note(song.part, 200.0, 36, 0);
    auto* bend = song.add(song.part, new MMidiPitchBend);
    bend->setStart(50.0);
    song.track->setMidiChannel(9);
    gAnswer = PMidiDissolveOptionsDialog::kSeparatePitches;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(gShownChoice, PMidiDissolveOptionsDialog::kSeparatePitches);
    EXPECT_FALSE(gChannelsEnabled);
    const std::vector<MMidiTrackEvent*> all = tracks();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->getMidiChannel(), 9) << "by key the new tracks keep the track's channel";
    const std::vector<MMidiPartEvent*> kick = partsOf(all[1]);
    ASSERT_EQ(kick.size(), 1u);
    EXPECT_EQ(kick[0]->getNode()->countEvents(), 3) << "both notes of the key and the pitch bend";
    EXPECT_EQ(partsOf(all[2])[0]->getNode()->countEvents(), 2);
    gAnswer = PMidiDissolveOptionsDialog::kSeparateChannels;
}

TEST_F(DissolvePart, NothingMixedOrCancelledChangesNothing)
{
    note(song.part, 0.0, 60, 0);
    note(song.part, 100.0, 60, 0);
    EXPECT_EQ(run(true), 0) << "the menu item is grey";
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(gShownChoice, -1) << "no question when nothing applies";
    note(song.part, 200.0, 61, 0);
    gCancel = true;
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(tracks().size(), 1u);
    EXPECT_EQ(song.undoCount(), 0);
}

} // namespace
