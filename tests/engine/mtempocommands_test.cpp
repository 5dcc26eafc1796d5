// Tempo changes as undoable commands: the swap of the two small commands, and the tempo track's
// setTempo with and without a live root, the map compared before and after.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mroot.h"
#include "engine/mtempocommands.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

using TempoCommandsPoints = std::vector<std::tuple<double, double, double, int32_t>>;

TempoCommandsPoints tempoCommandsPointsOf(const MTempoTrackEvent& track)
{
    TempoCommandsPoints points;
    auto map = track.getMap();
    for (int32_t i = 0; i < map->count(); ++i) {
        const MTempoPoint& p = map->at(i);
        points.emplace_back(p.position, p.secondsPerBeat, p.time, p.function);
    }
    return points;
}

MTempoEvent* eventAt(MTempoTrackEvent& track, int32_t index)
{
    return static_cast<MTempoEvent*>(track.getTempoNode()->getEventAt(index));
}

class TempoCommandsTest : public ::testing::Test {
protected:
    TempoCommandsTest() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
        track = root->getTempoTrack();
    }

    int32_t undoDepth() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    FRef<MRoot> root;
    MTempoTrackEvent* track; // the root's
};

TEST_F(TempoCommandsTest, SetTempoCommandSwapsAndClamps)
{
    MTempoEvent* first = eventAt(*track, 0);
    FRef<MSetTempoCommand> command = FRef<MSetTempoCommand>::adopt(new MSetTempoCommand(first, track->getTempoNode(), 90.0f));
    command->doIt();
    EXPECT_FLOAT_EQ(first->getTempo(), 90.0f);
    EXPECT_FLOAT_EQ(command->getValue(), 120.0f);
    EXPECT_NEAR(track->getMap()->musicalToSeconds(480.0), 60.0 / 90.0, 1e-6) << "times recomputed on release";
    command->undo();
    EXPECT_FLOAT_EQ(first->getTempo(), 120.0f);
    EXPECT_FLOAT_EQ(command->getValue(), 90.0f);

    // Tempi outside the track's range never reach the map.
    for (float bpm : {-50.0f, 0.0001f, 1e9f}) {
        FRef<MSetTempoCommand> wild = FRef<MSetTempoCommand>::adopt(new MSetTempoCommand(first, track->getTempoNode(), bpm));
        EXPECT_GE(wild->getValue(), mtempo::kMinBpm) << bpm;
        EXPECT_LE(wild->getValue(), mtempo::kMaxBpm) << bpm;
        wild->doIt();
        EXPECT_GT(first->getSecondsPerBeat(), 0.0f) << bpm;
        wild->undo();
        EXPECT_FLOAT_EQ(first->getTempo(), 120.0f) << bpm;
    }

    FRef<MTempoTypeCommand> type = FRef<MTempoTypeCommand>::adopt(new MTempoTypeCommand(first, track->getTempoNode(), mtempo::kRamp));
    type->doIt();
    EXPECT_EQ(first->getFunction(), mtempo::kRamp);
    EXPECT_EQ(type->getValue(), mtempo::kJump);
    type->undo();
    EXPECT_EQ(first->getFunction(), mtempo::kJump);

    FRef<MSetTempoCommand> empty = FRef<MSetTempoCommand>::adopt(new MSetTempoCommand);
    empty->doIt();
    EXPECT_FALSE(empty->getFlags() & MCommand::kUndoable) << "a command without an event leaves the history";
}

TEST_F(TempoCommandsTest, SetTempoInsertsChangesAndUndoesExactly)
{
    const TempoCommandsPoints initial = tempoCommandsPointsOf(*track);

    ASSERT_TRUE(track->setTempo(960.0, 100.0f, mtempo::kJump));
    EXPECT_EQ(undoDepth(), 1);
    const TempoCommandsPoints inserted = tempoCommandsPointsOf(*track);
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_DOUBLE_EQ(std::get<0>(inserted[1]), 960.0);
    EXPECT_DOUBLE_EQ(std::get<2>(inserted[1]), 1.0);

    EXPECT_FALSE(track->setTempo(960.0, 100.0f, mtempo::kJump)) << "nothing differs: no action";
    EXPECT_EQ(undoDepth(), 1);

    // Within 0.0001 ticks it is the same event: both values change in one action.
    ASSERT_TRUE(track->setTempo(960.00005, 150.0f, mtempo::kRamp));
    EXPECT_EQ(undoDepth(), 2);
    EXPECT_EQ(track->getMap()->count(), 2);
    EXPECT_FLOAT_EQ(eventAt(*track, 1)->getTempo(), 150.0f);
    EXPECT_EQ(eventAt(*track, 1)->getFunction(), mtempo::kRamp);
    const TempoCommandsPoints changed = tempoCommandsPointsOf(*track);

    GActionProcessor& history = *root->getActionProcessor();
    history.undo();
    EXPECT_EQ(tempoCommandsPointsOf(*track), inserted);
    history.undo();
    EXPECT_EQ(tempoCommandsPointsOf(*track), initial);
    history.redo();
    EXPECT_EQ(tempoCommandsPointsOf(*track), inserted);
    history.redo();
    EXPECT_EQ(tempoCommandsPointsOf(*track), changed);

    // A tempo out of range is clamped on the way in.
    ASSERT_TRUE(track->setTempo(1920.0, -5.0f, mtempo::kJump));
    EXPECT_FLOAT_EQ(eventAt(*track, 2)->getTempo(), mtempo::kMinBpm);
}

TEST(TempoTrackWithoutRoot, SetTempoChangesTheMapAtOnce)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(new MTempoTrackEvent(120.0f));
    ASSERT_TRUE(track->setTempo(0.0, 60.0f, mtempo::kJump));
    EXPECT_DOUBLE_EQ(track->getMap()->musicalToSeconds(480.0), 1.0);
    ASSERT_TRUE(track->setTempo(480.0, 120.0f, mtempo::kJump));
    EXPECT_EQ(track->getMap()->count(), 2);
    EXPECT_DOUBLE_EQ(track->getMap()->musicalToSeconds(960.0), 1.5);
    EXPECT_FALSE(track->setTempo(480.0, 90.0f, 0x12345)) << "a function the stored form cannot hold";
    EXPECT_FLOAT_EQ(static_cast<MTempoEvent*>(track->getTempoNode()->getEventAt(1))->getTempo(), 120.0f);
}

} // namespace
