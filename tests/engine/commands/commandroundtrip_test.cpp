// Every kind of edit done, undone and redone through the root's history: the model after undo is
// the model before, and after redo the model after the do.
#include <gtest/gtest.h>

#include <functional>

#include "editmodel.h"
#include "engine/commands/mcolorcommand.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/commands/mprioritycommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "frame/values/ucolor.h"

namespace {

struct Edit {
    const char* name;
    std::function<MCommand*(EditModel&)> make;
};

const Edit kEdits[] = {
    {"insert", [](EditModel& m) { return new MInsertCommand(m.make(3.0), m.laneA); }},
    {"remove", [](EditModel& m) { return new MRemoveCommand(m.events[1], m.laneA); }},
    {"move inside", [](EditModel& m) { return new MMoveInsideCommand(m.events[0], m.laneA, 5.0, 3, 64); }},
    {"move inside keeping pitch",
     [](EditModel& m) { return new MMoveInsideCommand(m.events[3], m.laneA, 1.0, 2, -1); }},
    {"simple move", [](EditModel& m) { return new MSimpleMoveCommand(m.events[2], m.laneA, 9.0); }},
    {"move to other lane", [](EditModel& m) { return new MMoveCommand(m.events[1], m.laneA, m.laneB, 7.0, 4); }},
    {"size", [](EditModel& m) { return new MSizeCommand(m.events[1], m.laneA, 8.0, 3.0, 0.5); }},
    {"size start",
     [](EditModel& m) {
         MContext context(m.root, m.laneA);
         return new MSizeStartCommand(m.events[1], &context, 2.5);
     }},
    {"move start",
     [](EditModel& m) {
         MContext context(m.root, m.laneA);
         return new MMoveStartCommand(m.events[2], &context, 3.0);
     }},
    {"size end",
     [](EditModel& m) {
         MContext context(m.root, m.laneA);
         return new MSizeEndCommand(m.events[2], &context, 6.5, nullptr);
     }},
    {"move end",
     [](EditModel& m) {
         MContext context(m.root, m.laneA);
         return new MMoveEndCommand(m.events[2], &context, 4.5);
     }},
    {"offset", [](EditModel& m) { return new MOffsetCommand(m.events[0], m.laneA, 0.25); }},
    {"length", [](EditModel& m) { return new MLengthCommand(m.events[0], m.laneA, 0.25); }},
    {"split",
     [](EditModel& m) {
         MContext context(m.root, m.laneA);
         return new MSplitCommand(m.events[3], &context, {6.5});
     }},
    {"replace",
     [](EditModel& m) {
         auto* command = new MReplaceCommand(m.laneA, m.events[0], m.make(0.5, 3.0));
         command->addRemoved(m.events[1]);
         return command;
     }},
    {"priority", [](EditModel& m) { return new MPriorityCommand(m.events[0], m.laneA, 9); }},
    {"vertical", [](EditModel& m) { return new MVerticalCommand(m.events[0], m.laneA, 72); }},
    {"mute", [](EditModel& m) { return new MMuteCommand(m.events[1], m.laneA, true); }},
    {"edit locks", [](EditModel& m) { return new MEditLockCommand(m.events[1], m.laneA, 0x5); }},
    {"colour index", [](EditModel& m) { return new MColorCommand(m.events[0], 7, m.laneA); }},
    {"colour rgb", [](EditModel& m) { return new MColorCommand(m.events[0], UColor(0x123456u), m.laneA); }},
    {"macro of several",
     [](EditModel& m) {
         auto* macro = new MMacroCommand;
         macro->addCommand(new MRemoveCommand(m.events[0], m.laneA));
         macro->addCommand(new MMoveCommand(m.events[1], m.laneA, m.laneB, 0.0, 1));
         macro->addCommand(new MSizeCommand(m.events[3], m.laneA, 1.0, 0.5, 0.0));
         macro->addCommand(new MInsertCommand(m.make(11.0), m.laneB));
         return macro;
     }},
};

TEST(EditCommands, DoUndoAndRedoRestoreTheModelExactly)
{
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        const int aliveBefore = EditEvent::alive;
        {
            EditModel model;
            const std::string before = model.picture();
            MCommand* command = edit.make(model);
            command->execute("Edit", model.root);
            command->release();
            const std::string after = model.picture();
            EXPECT_NE(after, before);
            EXPECT_EQ(model.undoCount(), 1);
            for (int round = 0; round < 2; ++round) {
                model.undo();
                EXPECT_EQ(model.picture(), before);
                model.redo();
                EXPECT_EQ(model.picture(), after);
            }
            model.undo();
        }
        // Whatever lay outside the model at the end was released once, and nothing else.
        EXPECT_EQ(EditEvent::alive, aliveBefore);
    }
}

TEST(EditCommands, AnEditThatChangesNothingLeavesNoUndoEntry)
{
    const Edit kNothing[] = {
        {"move inside", [](EditModel& m) { return new MMoveInsideCommand(m.events[1], m.laneA, 2.0, 0, -1); }},
        {"simple move", [](EditModel& m) { return new MSimpleMoveCommand(m.events[1], m.laneA, 2.0); }},
        {"length", [](EditModel& m) { return new MLengthCommand(m.events[1], m.laneA, 1.0); }},
        {"priority", [](EditModel& m) { return new MPriorityCommand(m.events[1], m.laneA, 0); }},
        {"vertical", [](EditModel& m) { return new MVerticalCommand(m.events[1], m.laneA, 60); }},
        {"mute", [](EditModel& m) { return new MMuteCommand(m.events[1], m.laneA, false); }},
        {"edit locks", [](EditModel& m) { return new MEditLockCommand(m.events[1], m.laneA, 0); }},
        {"colour none", [](EditModel& m) { return new MColorCommand(m.events[1], -1, m.laneA); }},
        {"empty macro", [](EditModel&) { return new MMacroCommand; }},
    };
    for (const Edit& edit : kNothing) {
        SCOPED_TRACE(edit.name);
        EditModel model;
        const std::string before = model.picture();
        MCommand* command = edit.make(model);
        command->execute("Edit", model.root);
        EXPECT_FALSE(command->getFlags() & MCommand::kUndoable);
        command->release();
        EXPECT_EQ(model.picture(), before);
        EXPECT_EQ(model.undoCount(), 0);
    }
}

} // namespace
