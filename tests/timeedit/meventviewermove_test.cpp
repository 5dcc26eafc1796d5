// Moving, copying and repeating events in an event viewer: each edit is one undo step with its
// name, undo and redo give back the project byte for byte, and the distinct move keeps its node
// ordered.
#include <gtest/gtest.h>

#include "editprojectfixture.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "frame/base/fcast.h"
#include "frame/gui/core/upoint.h"
#include "support/classtesting.h"
#include "timeedit/editors/mdistinctmovecommand.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"

namespace {

std::vector<std::pair<double, int32_t>> startsAndValues(MListNode& node)
{
    std::vector<std::pair<double, int32_t>> out;
    FRef<MAccessor> accessor = fAdopt(node.createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        out.emplace_back(event->getStart(), event->getVerticalValue());
    return out;
}

using Layout = std::vector<std::pair<double, int32_t>>;

} // namespace

TEST(MDistinctMoveCommand, ExchangedPlacesStayOrderedAndUndoPutsRemovedEventsBack)
{
    FRef<MListNode> node = fAdopt(new MListNode);
    auto notes = fillNode(*node, {new NoteEvent(1.0, 1.0, 5), new NoteEvent(2.0, 1.0, 6), new NoteEvent(3.0, 1.0, 7)});
    FRef<MDistinctMoveCommand> command = fAdopt(new MDistinctMoveCommand(node.get()));
    EXPECT_TRUE(command->isEmpty());
    command->setMove(notes[0], 2.0, MDistinctMoveCommand::kKeepVertical); // only the start changes
    command->setMove(notes[1], 1.0, 9);
    command->addRemovedEvent(notes[2]);
    const Layout before = startsAndValues(*node);
    command->doIt();
    EXPECT_EQ(startsAndValues(*node), (Layout{{1.0, 9}, {2.0, 5}}));
    command->undo();
    EXPECT_EQ(startsAndValues(*node), before);
    command->doIt();
    EXPECT_EQ(startsAndValues(*node), (Layout{{1.0, 9}, {2.0, 5}}));
    command->undo();
    EXPECT_EQ(startsAndValues(*node), before);

    // A node that gives no accessor: nothing happens, and the macro drops the command.
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    auto* orphan = new MDistinctMoveCommand(nullptr);
    orphan->setMove(notes[0], 5.0, 1);
    macro->addCommand(orphan);
    macro->doIt();
    EXPECT_EQ(macro->countCommands(), 0);
    EXPECT_EQ(notes[0]->getStart(), 1.0);
}

TEST(EditCommands, AreMadeByName)
{
    for (const char* name : {"MDistinctMoveCommand", "PRangeSelectionMoveCommand"}) {
        FRef<CmObject> made = FRef<CmObject>::adopt(classtesting::makeByName(name, "MCommand"));
        auto* command = fCast<MCommand>(made.get());
        ASSERT_NE(command, nullptr);
        command->doIt(); // without a node or states: nothing to do, and no failure
        command->undo();
    }
}

TEST(PRangeSelectionMoveCommand, WithoutAWindowDoAndUndoOnlySwapTheStates)
{
    FRef<MListNode> node = fAdopt(new MListNode);
    auto* before = new PRangeSelection;
    auto* after = new PRangeSelection;
    after->setTimes(TTime(TTimeDomain::seconds(), 1.0), TTime(TTimeDomain::seconds(), 2.0));
    FRef<PRangeSelectionMoveCommand> command = fAdopt(new PRangeSelectionMoveCommand(node.get(), before, after));
    command->doIt();
    command->undo();
    command->redo();
    CmLinkedList nodes, events;
    command->collectObjects(&nodes, &events);
    EXPECT_EQ(nodes.getCount() + events.getCount(), 0) << "touches no object";
}

// Each drag: the name of the action, from and to (pixels), light copy, what the lane holds after
// (start, value; in order), the undo step's name.
struct DragCase {
    const char* name;
    UPoint from;
    UPoint to;
    bool light;
    Layout after;
    const char* title;
};

TEST(MEventViewerMove, DragsAreOneUndoStepThatUndoesAndRedoesTheSavedProjectExactly)
{
    const DragCase cases[] = {
        // Two notes at 1 s (value 2) and 2 s (value 4), both selected; 100 px a second, 10 px a row.
        {"Move", {150, 25}, {250, 45}, false, {{2.0, 4}, {3.0, 6}}, "Move Events"},
        {"Move", {150, 25}, {150, 5}, false, {{1.0, 0}, {2.0, 2}}, "Move Events"}, // values only, kept at 0
        {"Move", {150, 25}, {150, 1500}, false, {{1.0, 127}, {2.0, 127}}, "Move Events"}, // up to the maximum
        {"Duplicate", {150, 25}, {450, 25}, false, {{1.0, 2}, {2.0, 4}, {4.0, 2}, {5.0, 4}}, "Duplicate"},
        {"Duplicate", {150, 25}, {450, 25}, true, {{1.0, 2}, {2.0, 4}, {4.0, 2}, {5.0, 4}}, "Duplicate"},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.light ? " light" : "") + " to " + std::to_string(c.to.x));
        EditProjectFixture f;
        auto notes = f.fill(0, {new KeyNote(1.0, 0.5, 2), new KeyNote(2.0, 0.5, 4)});
        for (NoteEvent* note : notes)
            f.viewers[0]->selectEvent(note, true);
        notes[0]->setFlag(MEvent::kPositionLocked, std::string(c.name) == "Duplicate");
        const std::string before = f.savedForm();
        const int32_t steps = f.undoSteps();

        EXPECT_EQ(f.drag(*f.viewers[0], c.name, c.from, c.to, c.light), 1);
        EXPECT_EQ(startsAndValues(*f.lanes[0]), c.after);
        EXPECT_EQ(f.undoSteps(), steps + 1);
        EXPECT_EQ(f.lastTitle(), c.title);
        const std::string after = f.savedForm();
        if (std::string(c.name) == "Duplicate") {
            FRef<MAccessor> accessor = fAdopt(f.lanes[0]->createAccessor(MAccessor::kRead));
            std::vector<MEvent*> all;
            while (MEvent* event = accessor->getNext())
                all.push_back(event);
            ASSERT_EQ(all.size(), 4u);
            MEvent* copy = all[2];
            EXPECT_NE(copy, notes[0]);
            EXPECT_FALSE(copy->getFlags() & MEvent::kPositionLocked) << "a copy is never locked in place";
            EXPECT_TRUE(copy->isSelected());
            EXPECT_FALSE(notes[0]->isSelected()) << "the selection moves to the copies";
        }
        f.undo();
        EXPECT_EQ(f.savedForm(), before);
        f.redo();
        EXPECT_EQ(f.savedForm(), after);
    }
}

TEST(MEventViewerMove, ALockedEventHoldsTheTimeAndDistinctStartsReplaceTheEventLandedOn)
{
    EditProjectFixture f;
    auto notes = f.fill(0, {new KeyNote(1.0, 0.5, 2), new KeyNote(2.0, 0.5, 4), new KeyNote(3.0, 0.5, 6)});
    f.viewers[0]->selectEvent(notes[0], true);
    notes[0]->setFlag(MEvent::kPositionLocked, true);
    EXPECT_EQ(f.drag(*f.viewers[0], "Move", {150, 25}, {350, 55}, false), 1);
    EXPECT_EQ(startsAndValues(*f.lanes[0]), (Layout{{1.0, 5}, {2.0, 4}, {3.0, 6}})) << "only the value moved";
    notes[0]->setFlag(MEvent::kPositionLocked, false);

    // A viewer whose events keep distinct starts: the note at 3 s goes, in the same step.
    f.viewers[0]->setEditFlag(MEventViewer::kDistinctStarts, true);
    const std::string before = f.savedForm();
    const int32_t steps = f.undoSteps();
    EXPECT_EQ(f.drag(*f.viewers[0], "Move", {150, 55}, {350, 55}, false), 2);
    EXPECT_EQ(startsAndValues(*f.lanes[0]), (Layout{{2.0, 4}, {3.0, 5}}));
    EXPECT_EQ(f.undoSteps(), steps + 1);
    EXPECT_EQ(f.lastTitle(), "Move Events");
    f.undo();
    EXPECT_EQ(f.savedForm(), before);
    EXPECT_EQ(f.perform(*f.viewers[0], "Repeat"), 0) << "nothing to repeat where starts must differ";
    EXPECT_EQ(f.perform(*f.viewers[0], "Move to Cursor"), -1);
}

TEST(MEventViewerMove, RepeatAndDuplicatePlaceCopiesBehindTheSelection)
{
    EditProjectFixture f;
    auto notes = f.fill(0, {new KeyNote(2.0, 0.5, 2), new KeyNote(2.5, 0.5, 3)});
    for (NoteEvent* note : notes)
        f.viewers[0]->selectEvent(note, true);
    f.viewers[0]->repeatCount = 0;
    EXPECT_EQ(f.perform(*f.viewers[0], "Repeat", true), 1);
    EXPECT_EQ(f.perform(*f.viewers[0], "Repeat"), -1) << "cancelled";
    const std::string before = f.savedForm();
    f.viewers[0]->repeatCount = 3;
    EXPECT_EQ(f.perform(*f.viewers[0], "Repeat"), 1);
    EXPECT_EQ(startsAndValues(*f.lanes[0]),
              (Layout{{2.0, 2}, {2.5, 3}, {3.0, 2}, {3.5, 3}, {4.0, 2}, {4.5, 3}, {5.0, 2}, {5.5, 3}}));
    EXPECT_EQ(f.lastTitle(), "Repeat");
    EXPECT_FALSE(notes[0]->isSelected());
    f.undo();
    EXPECT_EQ(f.savedForm(), before);
    f.redo();
    EXPECT_EQ(startsAndValues(*f.lanes[0]).size(), 8u);
    f.undo();

    for (NoteEvent* note : notes)
        f.viewers[0]->selectEvent(note, true);
    EXPECT_EQ(f.perform(*f.viewers[0], "Duplicate"), 1);
    EXPECT_EQ(startsAndValues(*f.lanes[0]), (Layout{{2.0, 2}, {2.5, 3}, {3.0, 2}, {3.5, 3}}));
}

TEST(MEventViewerMove, MoveToCursorKeepsDistancesAndDoesNothingWhenAlreadyThere)
{
    EditProjectFixture f; // without an editor window the cursor is at 0 s
    auto notes = f.fill(0, {new KeyNote(2.0, 0.5, 2), new KeyNote(3.5, 0.5, 3), new KeyNote(5.0, 0.5, 4)});
    f.viewers[0]->selectEvent(notes[0], true);
    f.viewers[0]->selectEvent(notes[1], true);
    const std::string before = f.savedForm();
    EXPECT_EQ(f.perform(*f.viewers[0], "Move to Cursor"), 1);
    EXPECT_EQ(startsAndValues(*f.lanes[0]), (Layout{{0.0, 2}, {1.5, 3}, {5.0, 4}}));
    EXPECT_EQ(f.lastTitle(), "Move to Cursor");
    f.viewers[0]->selectEvent(notes[1], false);
    EXPECT_EQ(f.perform(*f.viewers[0], "Move to Cursor", true), -1) << "already at the cursor";
    f.undo();
    EXPECT_EQ(f.savedForm(), before);
}
