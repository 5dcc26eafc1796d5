// Merge Midi in Loop without MIDI effects: a part "Merged" holding exactly what the track plays
// between the locators, on the first selected MIDI track or a new one, in one undo step.
#include <gtest/gtest.h>

#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/values/uvalue.h"
#include "midi/ui/mmidiactioninterpreter.h"
#include "midi/ui/pmidimergeoptionsdialog.h"
#include "midisong.h"
#include "transport/ttime.h"
#include "transport/ttimedomain.h"

namespace {

bool gMergeErase = false;
bool gMergeCancel = false;
bool gIncludesOffered = true;

void answerMergeOptions(PMidiFunctionDialog& shown)
{
    auto& dialog = static_cast<PMidiMergeOptionsDialog&>(shown);
    gIncludesOffered = dialog.getIncludeInserts()->isEnabled() || dialog.getIncludeSends()->isEnabled();
    EXPECT_FALSE(dialog.erasesDestination()) << "every switch opens off";
    dialog.getEraseDestination()->setUserValue(gMergeErase ? 1 : 0);
    dialog.answer(gMergeCancel ? PMidiFunctionDialog::kCancel : PMidiFunctionDialog::kOk);
}

class MergeMidi : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMergeErase = gMergeCancel = false;
        PMidiFunctionDialog::setRunner(answerMergeOptions);
    }
    void TearDown() override { PMidiFunctionDialog::setRunner(nullptr); }

    int32_t merge(double fromTicks, double toTicks, bool query = false)
    {
        TestOwner owner(song.trackContext.get());
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("MIDI", "Merge Midi"));
        const TTime left(TTimeDomain::seconds(), song.trackContext->toSeconds(fromTicks));
        const TTime right(TTimeDomain::seconds(), song.trackContext->toSeconds(toTicks));
        return MMidiActionInterpreter::mergeMidiInLoop(&owner, action.get(), query, left, right);
    }
    std::vector<MEvent*> eventsOf(MEvent* holder) const
    {
        std::vector<MEvent*> found;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(holder->getNode()->createAccessor(MAccessor::kRead));
        accessor->toFirst();
        while (MEvent* e = accessor->getNext())
            found.push_back(e);
        return found;
    }
    MMidiPartEvent* merged(MEvent* track) const
    {
        for (MEvent* e : eventsOf(track))
            if (auto* part = fCast<MMidiPartEvent>(e); part && std::string(part->getName()) == "Merged")
                return part;
        return nullptr;
    }

    MidiSong song;
};

TEST_F(MergeMidi, TheSelectedTrackGetsExactlyWhatPlaysInTheLoop)
{
    for (double start : {0.0, 480.0, 960.0, 1500.0})
        (void)song.note(song.part, start, 100.0);
    MMidiPartEvent* second = song.addPart(1920.0, 1920.0, {{80.0, 1000.0}, {600.0, 10.0}});
    song.track->setSelected(true);
    EXPECT_EQ(merge(480.0, 2400.0, true), 1);
    EXPECT_EQ(merge(480.0, 2400.0), 1);
    EXPECT_FALSE(gIncludesOffered) << "without MIDI effects the include switches are grey";
    MMidiPartEvent* part = merged(song.track);
    ASSERT_NE(part, nullptr);
    EXPECT_NEAR(part->getStart(), 480.0, 1e-6);
    EXPECT_NEAR(part->getLength(), 1920.0, 1e-6);
    EXPECT_EQ(MidiSong::starts(part), (std::vector<double>{0.0, 480.0, 1020.0, 1520.0}));
    EXPECT_NEAR(MidiSong::lengths(part)[3], 400.0, 1e-6) << "the last note is cut at the loop's end";
    EXPECT_EQ(second->getNode()->countEvents(), 2) << "without Erase Destination the parts stay";
    GAction* step = song.root->getActionProcessor()->getUndoAction();
    EXPECT_STREQ(step ? step->getTitle().getText() : "", "Merge Midi in Loop");
    song.undo();
    EXPECT_EQ(merged(song.track), nullptr);
}

TEST_F(MergeMidi, EraseDestinationClearsUnderTheLoop)
{
    (void)song.note(song.part, 0.0, 100.0);
    (void)song.note(song.part, 960.0, 100.0);
    song.track->setSelected(true);
    gMergeErase = true;
    EXPECT_EQ(merge(480.0, 1440.0), 1);
    for (MEvent* e : eventsOf(song.track)) {
        if (e != merged(song.track)) {
            EXPECT_TRUE(e->getStart() + e->getLength() <= 480.0 + 1e-6 || e->getStart() >= 1440.0 - 1e-6)
                << "a part still lies under the loop: " << e->getStart() << "+" << e->getLength();
        }
    }
    song.undo();
    EXPECT_NEAR(song.part->getLength(), 1920.0, 1e-6);
}

TEST_F(MergeMidi, WithoutASelectedTrackANewOneAndCancelAddsNothing)
{
    (void)song.note(song.part, 0.0, 100.0);
    auto countTracks = [this] { return song.root->getNode()->countEvents(); };
    gMergeCancel = true;
    EXPECT_EQ(merge(0.0, 960.0), 0);
    EXPECT_EQ(countTracks(), 1) << "cancelling adds no track";
    gMergeCancel = false;
    EXPECT_EQ(merge(0.0, 0.0), 1) << "equal locators are allowed";
    ASSERT_EQ(countTracks(), 2);
    MEvent* added = eventsOf(song.root.get()).back();
    MMidiPartEvent* part = merged(added);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getLength(), 0.0);
    song.undo();
    EXPECT_EQ(countTracks(), 1) << "one undo removes the part and the new track";

    EXPECT_EQ(merge(960.0, 0.0), -1) << "locators the wrong way round";
}

} // namespace
