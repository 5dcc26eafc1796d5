// Attribute commands: priority uniting, edit locks, colours, renaming and muting.
#include <gtest/gtest.h>

#include "editmodel.h"
#include "engine/commands/mcolorcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/commands/mprioritycommand.h"
#include "engine/commands/mrenamecommand.h"
#include "frame/values/ucolor.h"

namespace {

void run(MCommand* command, EditModel& model)
{
    command->execute("Edit", model.root);
    command->release();
}

TEST(AttributeCommands, PriorityChangesOfOneEventUnite)
{
    EditModel model;
    run(new MPriorityCommand(model.events[0], model.laneA, 3), model);
    run(new MPriorityCommand(model.events[0], model.laneA, 7), model);
    run(new MVerticalCommand(model.events[0], model.laneA, 64), model);
    run(new MVerticalCommand(model.events[0], model.laneA, 65), model);
    EXPECT_EQ(model.undoCount(), 2);
    model.undo();
    model.undo();
    EXPECT_EQ(model.events[0]->getPriority(), 0);
    EXPECT_EQ(model.events[0]->getVerticalValue(), 60);
}

TEST(AttributeCommands, EditLocks)
{
    EditModel model;
    MEvent* event = model.events[1];
    event->setFlag(MEvent::kSizeLocked, true);
    run(new MEditLockCommand(event, model.laneA, 0x5), model);
    EXPECT_EQ(event->getFlags() & (MEvent::kPositionLocked | MEvent::kSizeLocked | MEvent::kOthersLocked),
              MEvent::kPositionLocked | MEvent::kOthersLocked);
    EXPECT_EQ(model.undoCount(), 1);
    run(new MEditLockCommand(event, model.laneA, 0x5), model); // already so
    EXPECT_EQ(model.undoCount(), 1);
    model.undo();
    EXPECT_EQ(MEditLockCommand::getLocks(event), MEditLockCommand::kSize);
}

TEST(AttributeCommands, ColoursReplaceEachOtherAndComeBack)
{
    EditModel model;
    MEvent* event = model.events[2];
    auto& attributes = event->getAttributes();
    run(new MColorCommand(event, 5, model.laneA), model);
    EXPECT_EQ(attributes.find(MColorCommand::kIndexKey)->getInt64(), 5);
    run(new MColorCommand(event, UColor(0xFF8000u), model.laneA), model);
    EXPECT_EQ(attributes.find(MColorCommand::kIndexKey), nullptr);
    EXPECT_EQ(attributes.find(MColorCommand::kRgbKey)->getInt64(), 0xFF8000);
    run(new MColorCommand(event, -1, model.laneA), model);
    EXPECT_EQ(attributes.find(MColorCommand::kRgbKey), nullptr);
    model.undo();
    EXPECT_EQ(attributes.find(MColorCommand::kRgbKey)->getInt64(), 0xFF8000);
    model.undo();
    EXPECT_EQ(attributes.find(MColorCommand::kRgbKey), nullptr);
    EXPECT_EQ(attributes.find(MColorCommand::kIndexKey)->getInt64(), 5);
    model.undo();
    EXPECT_EQ(attributes.find(MColorCommand::kIndexKey), nullptr);

    // An index attribute that holds text is no colour: it is neither read nor removed.
    attributes.setString(MColorCommand::kIndexKey, "red", false);
    run(new MColorCommand(event, UColor(0x000010u), model.laneA), model);
    ASSERT_NE(attributes.find(MColorCommand::kIndexKey), nullptr);
    EXPECT_STREQ(attributes.find(MColorCommand::kIndexKey)->getText(), "red");
    model.undo();
    EXPECT_EQ(attributes.find(MColorCommand::kRgbKey), nullptr);
}

TEST(AttributeCommands, RenamingIsDoneButNeverKept)
{
    EditModel model;
    MEvent* named = model.events[0];
    run(new MRenameCommand(named, "Intro", model.laneA), model);
    EXPECT_STREQ(named->getName(), "Intro");
    EXPECT_EQ(model.undoCount(), 0);
    auto* macro = new MMacroCommand;
    macro->addCommand(new MRenameCommand(named, "Verse", model.laneA));
    macro->addCommand(new MPriorityCommand(named, model.laneA, 2));
    run(macro, model);
    EXPECT_STREQ(named->getName(), "Verse");
    model.undo();
    EXPECT_STREQ(named->getName(), "Verse");
    EXPECT_EQ(named->getPriority(), 0);
}

TEST(AttributeCommands, MuteUndoesToTheStateTheEventHad)
{
    EditModel model;
    MEvent* event = model.events[3];
    run(new MMuteCommand(event, model.laneA, false), model); // already unmuted
    EXPECT_FALSE(event->isMuted());
    EXPECT_EQ(model.undoCount(), 0);
    run(new MMuteCommand(event, model.laneA, true), model);
    EXPECT_TRUE(event->isMuted());
    model.undo();
    EXPECT_FALSE(event->isMuted());
    model.redo();
    EXPECT_TRUE(event->isMuted());
}

} // namespace
