// Position and size commands: drags that unite into one step, the classes and bits that may
// unite, and the arithmetic of the start and end commands.
#include <gtest/gtest.h>

#include "editmodel.h"
#include "engine/commands/mmovecommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"

namespace {

TEST(PositionCommands, SuccessiveDragsOfOneEventUniteIntoOneStep)
{
    EditModel model;
    const std::string before = model.picture();
    for (double start : {2.5, 3.0, 3.5}) {
        auto* drag = new MMoveInsideCommand(model.events[1], model.laneA, start, 1, 61);
        drag->execute("Move", model.root);
        drag->release();
    }
    for (double length : {1.5, 2.0}) {
        auto* drag = new MLengthCommand(model.events[2], model.laneA, length);
        drag->execute("Length", model.root);
        drag->release();
    }
    EXPECT_EQ(model.undoCount(), 2);
    EXPECT_EQ(model.events[1]->getStart(), 3.5);
    model.undo();
    model.undo();
    EXPECT_EQ(model.picture(), before);
    model.redo();
    model.redo();
    EXPECT_EQ(model.events[1]->getStart(), 3.5);
    EXPECT_EQ(model.events[2]->getLength(), 2.0);
}

TEST(PositionCommands, WhatMayUnite)
{
    EditModel model;
    MEvent* a = model.events[0];
    MEvent* b = model.events[1];
    MSizeCommand allBits(a, model.laneA, 1.0, 1.0, 0.0);
    MSizeCommand fewerBits(a, model.laneA, 1.0, 1.0, 0.0);
    fewerBits.setFlags(MSizeCommand::kOffset, false);
    MSizeCommand sameBits(a, model.laneA, 2.0, 1.0, 0.0);
    MSizeCommand otherEvent(b, model.laneA, 2.0, 1.0, 0.0);
    EXPECT_TRUE(allBits.canUnite(&sameBits));
    EXPECT_FALSE(allBits.canUnite(&fewerBits));
    EXPECT_FALSE(allBits.canUnite(&otherEvent));
    MSimpleMoveCommand simple(a, model.laneA, 3.0);
    MSimpleMoveCommand simpleOtherNode(a, model.laneB, 3.0);
    EXPECT_FALSE(simple.canUnite(&simpleOtherNode));

    // Moves between nodes never unite: every one is its own step.
    for (MListNode* to : {model.laneB, model.laneA}) {
        auto* move = new MMoveCommand(b, to == model.laneB ? model.laneA : model.laneB, to, 5.0, 0);
        move->execute("Move", model.root);
        move->release();
    }
    EXPECT_EQ(model.undoCount(), 2);
}

TEST(SizeCommands, StartAndEndArithmeticInTheContextsDomain)
{
    EditModel model;
    MEvent* event = model.events[1]; // 2 to 3
    event->setLength(4.0);           // 2 to 6
    event->setOffset(1.0);
    MContext context(model.root, model.laneA);

    struct Case {
        const char* name;
        MSizeCommand* command;
        uint16_t bits;
        double start, length, offset; // held before the do
    };
    const double startSeconds = 3.0;
    Case cases[] = {
        {"size start", new MSizeStartCommand(event, &context, 4.0), 0x38, 4.0, 2.0, 3.0},
        {"move start", new MMoveStartCommand(event, &context, 4.0), 0x18, 4.0, 2.0, 3.0},
        {"size end", new MSizeEndCommand(event, &context, 7.0, nullptr), 0x10, 2.0, 5.0, 1.0},
        {"size end from a new start", new MSizeEndCommand(event, &context, 8.0, &startSeconds), 0x10, 2.0, 5.0, 1.0},
        {"move end", new MMoveEndCommand(event, &context, 7.0), 0x30, 2.0, 5.0, 0.0},
        {"offset", new MOffsetCommand(event, model.laneA, 0.5), 0x20, 0.0, 0.0, 0.5},
        {"length", new MLengthCommand(event, model.laneA, 0.5), 0x10, 0.0, 0.5, 0.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.command->getFlags() & 0x38, c.bits);
        if (c.bits & MSizeCommand::kStart) {
            EXPECT_EQ(c.command->getStartValue(), c.start);
        }
        EXPECT_EQ(c.command->getLengthValue(), c.length);
        if (c.bits & MSizeCommand::kOffset) {
            EXPECT_EQ(c.command->getOffsetValue(), c.offset);
        }
        const std::string before = model.picture();
        c.command->performDirect();
        EXPECT_NE(model.picture(), before);
        c.command->undoIfDone();
        EXPECT_EQ(model.picture(), before);
        c.command->release();
    }
}

TEST(SizeCommands, AnEndMoveIsNoSizeEndByTypeName)
{
    MMoveEndCommand move;
    EXPECT_TRUE(move.isOfType("MMoveEndCommand"));
    EXPECT_TRUE(move.isOfType("MCommand"));
    EXPECT_FALSE(move.isOfType("MSizeEndCommand"));
    EXPECT_FALSE(move.isOfType("MSizeCommand"));
    MSizeEndCommand sizeEnd;
    EXPECT_TRUE(sizeEnd.isOfType("MSizeCommand"));
}

TEST(SizeCommands, ANewStartReSortsTheEvent)
{
    EditModel model;
    auto* command = new MSizeCommand(model.events[0], model.laneA, 5.0, 0.5, 0.0);
    command->execute("Size", model.root);
    command->release();
    EXPECT_EQ(model.laneA->getEventAt(2), model.events[0]);
    EXPECT_EQ(model.laneA->getEventAt(0), model.events[1]);
}

} // namespace
