// Overlap removal and shuffle shifts: the results of the edits, and undo and redo of the commands
// chosen at the first do.
#include <gtest/gtest.h>

#include <string>

#include "commandtestmodel.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/commands/mshufflemovecommand.h"
#include "engine/commands/mshufflemovevcommand.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

namespace {

// Keeps its overlaps, or counts the overlap questions it was asked.
class AskedEvent : public CmdEvent {
    OX_CLASS(AskedEvent, CmdEvent)
public:
    AskedEvent(double start = 0.0, double length = 1.0, const char* name = "", bool keep = false)
        : CmdEvent(start, length, name), keep_(keep)
    {
    }
    AskedEvent(const AskedEvent& other) = default;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isName("Should Keep Overlaps"))
            return 0;
        ++asked;
        return keep_ ? 1 : 0;
    }
    int32_t asked = 0;

private:
    bool keep_;
};

} // namespace

OX_UNREGISTERED_CLASS(AskedEvent)

namespace {

// Does the command, checks the result, and checks that undo and redo go back and forth exactly.
void expectEdit(SecondsTrack& track, MCommand* command, const std::string& expected)
{
    const std::string before = track.times();
    command->performDirect();
    EXPECT_EQ(track.times(), expected);
    command->undo();
    EXPECT_EQ(track.times(), before);
    command->redo();
    EXPECT_EQ(track.times(), expected);
    command->release();
}

TEST(ShuffleCommands, ShiftEveryEventFromTheThreshold)
{
    struct Case {
        const char* name;
        bool byTime;
        bool includeReference;
        const char* expected;
    };
    // Events at 0, 4 and 10, and one at 2-6 that starts before the threshold 4 and reaches over it.
    const Case cases[] = {
        {"reference excluded", false, false, "0-1 2-6 4-5 6-7"},
        {"reference included", false, true, "0-1 0-1 2-6 6-7"},
        {"from a time, one event excluded", true, false, "0-1 2-6 4-5 6-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SecondsTrack track;
        addEvent(track.node, 0, 1);
        addEvent(track.node, 2, 4);
        MEvent* reference = addEvent(track.node, 4, 1);
        addEvent(track.node, 10, 1);
        MCommand* command;
        if (c.byTime)
            command = new MShuffleMoveVCommand(track.node, 4.0, -4.0, reference);
        else
            command = new MShuffleMoveCommand(track.node, reference, -4.0, c.includeReference);
        expectEdit(track, command, c.expected);
    }
}

TEST(OverlapRemoval, NeighboursOfAnEditedEventMakeRoomForIt)
{
    SecondsTrack track;
    MEvent* edited = addEvent(track.node, 2, 4); // 2-6
    addEvent(track.node, 0, 3);                  // ends at 2
    addEvent(track.node, 5, 3);                  // begins at 6, its content stays in place
    addEvent(track.node, 3, 2);                  // removed
    addEvent(track.node, 1, 8);                  // becomes 1-2 and 6-9
    addEvent(track.node, 0, 2);                  // only touches: unchanged
    addEvent(track.node, 6, 1);                  // only touches: unchanged
    auto* kept = new AskedEvent(3, 1, "", true); // keeps its overlap
    track.node->insertEvent(kept);

    auto* command = new MRemoveOverlapsPostCommand(track.context, edited);
    EXPECT_EQ(track.times(), "0-2 0-3 1-9 2-6 3-4 3-5 5-8 6-7");
    expectEdit(track, command, "0-2 0-2 1-2 2-6 3-4 6-7 6-8~1 6-9~5");
}

TEST(OverlapRemoval, TheWalkStopsBehindTheEditedGround)
{
    SecondsTrack track;
    MEvent* edited = addEvent(track.node, 2, 4);
    auto* first = new AskedEvent(7, 1);
    auto* second = new AskedEvent(8, 1);
    track.node->insertEvent(first);
    track.node->insertEvent(second);
    auto* command = new MRemoveOverlapsPostCommand(track.context, edited);
    command->performDirect();
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 0);
    EXPECT_EQ(command->getContext(), nullptr);
    EXPECT_EQ(command->countEvents(), 0);
    command->release();
}

TEST(OverlapRemoval, RedoRepeatsTheFirstChoice)
{
    SecondsTrack track;
    MEvent* edited = addEvent(track.node, 2, 4);
    addEvent(track.node, 3, 1);
    auto* command = new MRemoveOverlapsPostCommand(track.context, edited);
    command->performDirect();
    EXPECT_EQ(track.times(), "2-6");
    command->undo();
    addEvent(track.node, 4, 1); // arrives between undo and redo: not looked at again
    command->redo();
    EXPECT_EQ(track.times(), "2-6 4-5");
    command->release();
}

TEST(OverlapRemoval, ARangeIsCleared)
{
    SecondsTrack track;
    addEvent(track.node, 0, 3); // keeps 0-2
    addEvent(track.node, 3, 1); // inside: removed
    addEvent(track.node, 5, 3); // keeps 6-8
    addEvent(track.node, 1, 8); // keeps 1-2 and 6-9
    addEvent(track.node, 9, 1); // after the range
    auto* command = new MRemoveOverlapsPostCommand(track.context, 2.0, 4.0);
    expectEdit(track, command, "0-2 1-2 6-8~1 6-9~5 9-10");

    // Nothing in the range: an empty macro keeps no history.
    auto* empty = new MRemoveOverlapsPostCommand(track.context, 20.0, 4.0);
    empty->performDirect();
    EXPECT_FALSE(empty->getFlags() & MCommand::kUndoable);
    empty->release();
}

// A clone holds its own reference to the context: both can be destroyed in any order.
TEST(OverlapRemoval, ClonesHoldTheirOwnContext)
{
    SecondsTrack track;
    MEvent* edited = addEvent(track.node, 2, 4);
    addEvent(track.node, 3, 1);
    auto* command = new MRemoveOverlapsPostCommand(track.context, edited);
    auto* copy = static_cast<MRemoveOverlapsPostCommand*>(command->clone());
    EXPECT_EQ(copy->getContext(), track.context);
    EXPECT_EQ(copy->countEvents(), 1);
    command->release();
    expectEdit(track, copy, "2-6");
}

} // namespace
