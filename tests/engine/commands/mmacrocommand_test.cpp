// Macro commands: roll-back on a failing step, dropped steps, uniting, the history text, a macro
// grown after recording and compacted, and clones.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "editmodel.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/commands/mprioritycommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/commands/msizecommand.h"
#include "frame/base/cmstring.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

// A replace of an event that is not in the lane: the step fails. The caller keeps the stranger.
MCommand* failingStep(EditModel& model, EditEvent* stranger)
{
    return new MReplaceCommand(model.laneA, stranger, nullptr);
}

TEST(MMacroCommand, AFailingStepUndoesTheStepsBeforeIt)
{
    for (int failAt = 0; failAt < 3; ++failAt) {
        SCOPED_TRACE(failAt);
        EditModel model;
        EditEvent* stranger = model.make(1.0);
        const std::string before = model.picture();
        auto* macro = new MMacroCommand;
        for (int step = 0; step < 3; ++step) {
            if (step == failAt)
                macro->addCommand(failingStep(model, stranger));
            else
                macro->addCommand(new MMoveInsideCommand(model.events[size_t(step)], model.laneA, 10.0 + step, 1, -1));
        }
        macro->execute("Move", model.root);
        EXPECT_TRUE(macro->getFlags() & MCommand::kFailed);
        EXPECT_FALSE(macro->getFlags() & MCommand::kUndoable);
        EXPECT_TRUE(macro->isEmpty());
        macro->release();
        EXPECT_EQ(stranger->getRetainCount(), 1); // never taken out of a node: never the command's
        stranger->release();
        EXPECT_EQ(model.picture(), before);
        EXPECT_EQ(model.undoCount(), 0);
    }
}

TEST(MMacroCommand, StepsThatChangeNothingAreDoneButNotKept)
{
    EditModel model;
    auto* macro = new MMacroCommand;
    macro->addCommand(new MPriorityCommand(model.events[0], model.laneA, 0)); // already 0
    macro->addCommand(new MPriorityCommand(model.events[1], model.laneA, 5));
    macro->execute("Priority", model.root);
    EXPECT_EQ(macro->countCommands(), 1);
    EXPECT_EQ(model.undoCount(), 1);
    macro->release();
    model.undo();
    EXPECT_EQ(model.events[1]->getPriority(), 0);
}

TEST(MMacroCommand, UnitesOnlyStepByStepWithTheSameClasses)
{
    EditModel model;
    auto makeMacro = [&model](double start, bool sizeLast, int extra) {
        auto* macro = new MMacroCommand;
        macro->addCommand(new MMoveInsideCommand(model.events[0], model.laneA, start, 0, -1));
        if (sizeLast)
            macro->addCommand(new MLengthCommand(model.events[1], model.laneA, start));
        else
            macro->addCommand(new MSimpleMoveCommand(model.events[1], model.laneA, start + 20.0));
        for (int i = 0; i < extra; ++i)
            macro->addCommand(new MPriorityCommand(model.events[2], model.laneA, int32_t(start) + i));
        return macro;
    };
    MMacroCommand* first = makeMacro(10.0, true, 1);
    MMacroCommand* same = makeMacro(11.0, true, 1);
    MMacroCommand* otherClass = makeMacro(12.0, false, 1);
    MMacroCommand* longer = makeMacro(13.0, true, 2);
    EXPECT_TRUE(first->canUnite(same));
    EXPECT_FALSE(first->canUnite(otherClass));
    EXPECT_FALSE(first->canUnite(longer));
    for (MMacroCommand* macro : {first, same, otherClass, longer})
        macro->release();
}

TEST(MMacroCommand, DescriptionStopsAfterTheEleventhEvent)
{
    EditModel model;
    auto* macro = new MMacroCommand;
    auto* nested = new MMacroCommand;
    nested->addCommand(new MPriorityCommand(model.events[0], nullptr, 1));
    macro->addCommand(nested);
    std::vector<EditEvent*> loose;
    for (int i = 0; i < 12; ++i) {
        loose.push_back(model.make(i));
        macro->addCommand(new MPriorityCommand(loose.back(), nullptr, 1));
    }
    CmString text;
    EXPECT_TRUE(macro->getDescription(text));
    const std::string written = text.getString().getText();
    EXPECT_EQ(written.rfind("Ev: first ", 0), 0u) << written; // the nested macro writes first
    EXPECT_EQ(written.substr(written.size() - 3), "...");
    EXPECT_EQ(std::count(written.begin(), written.end(), ':'), 1 + 11);
    macro->release();
    for (EditEvent* event : loose)
        event->release();
}

TEST(MMacroCommand, AGrownMacroDropsAnInsertAndRemoveThatCancel)
{
    EditModel model;
    EditEvent* added = model.make(3.0);
    auto* macro = new MMacroCommand;
    macro->addCommand(new MInsertCommand(added, model.laneA));
    macro->execute("Insert", model.root);
    macro->release();
    ASSERT_EQ(model.undoCount(), 1);
    GAction* action = model.root->getActionProcessor()->getUndoAction();
    ASSERT_EQ(action->getObject("Command"), macro);

    // The editor goes on: the new event is sized and removed again within the same edit.
    macro->addPerformed(new MLengthCommand(added, model.laneA, 2.0));
    macro->addPerformed(new MRemoveCommand(added, model.laneA));
    auto* kept = new MMoveInsideCommand(model.events[1], model.laneA, 9.0, 0, -1);
    macro->addPerformed(kept);
    EXPECT_EQ(macro->countCommands(), 4);
    macro->removeCancelledCommands();
    ASSERT_EQ(macro->countCommands(), 1);
    EXPECT_EQ(macro->getCommandAt(0), kept);

    macro->removeCommand(kept);
    macro->removeCancelledCommands();
    EXPECT_EQ(model.undoCount(), 1); // nothing cancelled any more: the entry stays
    macro->addPerformed(new MInsertCommand(model.make(12.0), model.laneB));
    EXPECT_EQ(macro->countCommands(), 1);
}

TEST(MMacroCommand, AnEmptiedMacroLeavesTheHistory)
{
    EditModel model;
    auto* macro = new MMacroCommand;
    macro->addCommand(new MRemoveCommand(model.events[2], model.laneA));
    macro->execute("Remove", model.root);
    macro->release();
    auto* nested = new MMacroCommand;
    nested->setState(MCommand::kDone);
    nested->addPerformed(new MInsertCommand(model.events[2], model.laneA));
    macro->addCommand(nested);
    macro->removeCancelledCommands();
    EXPECT_EQ(model.undoCount(), 0);
    EXPECT_EQ(model.laneA->countEvents(), 4);
}

TEST(MMacroCommand, WrapsARecordedCommand)
{
    EditModel model;
    auto* command = new MPriorityCommand(model.events[0], model.laneA, 4);
    command->execute("Priority", model.root);
    command->release();
    GAction* action = model.root->getActionProcessor()->getUndoAction();
    auto* macro = new MMacroCommand(action);
    EXPECT_EQ(action->getObject("Command"), macro);
    EXPECT_EQ(macro->getState(), MCommand::kDone);
    macro->addPerformed(new MPriorityCommand(model.events[1], model.laneA, 6));
    model.undo();
    EXPECT_EQ(model.events[0]->getPriority(), 0);
    EXPECT_EQ(model.events[1]->getPriority(), 0);

    GAction loose("Edit", "Command");
    MMacroCommand empty(&loose);
    EXPECT_EQ(empty.getState(), MCommand::kNew);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(MMacroCommand, ExtractsTheStepsTouchingAnEvent)
{
    EditModel model;
    auto* macro = new MMacroCommand;
    auto* nested = new MMacroCommand;
    nested->addCommand(new MPriorityCommand(model.events[0], model.laneA, 1));
    macro->addCommand(nested);
    macro->addCommand(new MPriorityCommand(model.events[1], model.laneA, 1));
    macro->addCommand(new MLengthCommand(model.events[0], model.laneA, 3.0));
    CmLinkedList out;
    EXPECT_TRUE(macro->extractCommandsTouching(nullptr, model.events[0], &out));
    EXPECT_EQ(out.getCount(), 3); // the two steps and the nested macro they emptied
    EXPECT_EQ(macro->countCommands(), 1); // the emptied nested macro went too
    EXPECT_TRUE(macro->isOfType("MPriorityCommand"));
    EXPECT_FALSE(macro->isOfType("MLengthCommand"));
    while (CmObject* command = out.removeFirst())
        static_cast<MCommand*>(command)->release();
    macro->release();
}

TEST(MMacroCommand, ACloneOwnsWhatItReleases)
{
    const int aliveBefore = EditEvent::alive;
    {
        EditModel model;
        auto* macro = new MMacroCommand;
        macro->addCommand(new MInsertCommand(model.make(3.0), model.laneA));
        macro->addCommand(new MRemoveCommand(model.events[0], model.laneA));
        auto* copy = static_cast<MMacroCommand*>(macro->clone());
        ASSERT_EQ(copy->countCommands(), 2);
        EXPECT_NE(copy->getCommandAt(0), macro->getCommandAt(0));
        macro->execute("Edit", model.root);
        macro->release();
        copy->release(); // never done: releases its own reference to the new event only
        model.undo();
        model.redo();
    }
    EXPECT_EQ(EditEvent::alive, aliveBefore);
}

} // namespace
