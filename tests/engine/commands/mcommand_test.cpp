// Model commands: states, recording in the root's or the application's history, uniting of
// successive commands, and the history text.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "engine/commands/mcommand.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

// An event with a named node of its own, standing for a part, a track or a plain event.
class NamedEvent : public MEvent {
    OX_CLASS(NamedEvent, MEvent)
public:
    enum Kind { kPlain, kPart, kTrack };
    explicit NamedEvent(const char* name = nullptr, Kind kind = kPlain) : kind_(kind)
    {
        if (name)
            node_ = new MDataNode(name);
        if (node_)
            node_->addUser(this);
    }
    NamedEvent(const NamedEvent& other) : MEvent(other), kind_(other.kind_), start_(other.start_) {}
    ~NamedEvent() override
    {
        if (node_)
            node_->release();
    }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double) override {}
    double getLength() const override { return 0.0; }
    MDataNode* getNode() const override { return node_; }
    bool isPart() const override { return kind_ == kPart; }
    bool isTrack() const override { return kind_ == kTrack; }

private:
    Kind kind_;
    double start_ = 0.0;
    MDataNode* node_ = nullptr;
};

// Moves an event and back; uniting successive moves of one event keeps the first old start.
class MoveCommand : public MCommand {
    OX_CLASS(MoveCommand, MCommand)
public:
    MoveCommand(MEvent* event = nullptr, double start = 0.0) : event_(event), start_(start) {}
    void collectObjects(CmContainer*, CmContainer* events) override
    {
        if (events && event_)
            events->add(event_);
    }
    void doIt() override
    {
        if (event_->getStart() == start_) {
            setFlags(kUndoable, false); // nothing to change: nothing to keep
            return;
        }
        swap();
    }
    void undo() override { swap(); }
    bool canUnite(MCommand* next) override
    {
        auto* other = static_cast<MoveCommand*>(next);
        return other->event_ == event_;
    }

private:
    void swap()
    {
        const double old = event_->getStart();
        event_->setStart(start_);
        start_ = old;
    }
    MEvent* event_;
    double start_;
};

// The same move under another class name.
class OtherMoveCommand : public MoveCommand {
    OX_CLASS(OtherMoveCommand, MoveCommand)
public:
    using MoveCommand::MoveCommand;
};

int32_t commandUndoDepth(GActionProcessor& processor) { return processor.getUndoStack().getCount(); }

TEST(MCommand, ExecutedThroughTheRootsHistory)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    NamedEvent event;
    GActionProcessor& history = *root->getActionProcessor();

    auto* command = new MoveCommand(&event, 4.0);
    EXPECT_EQ(command->getState(), MCommand::kNew);
    command->execute("Move", root.get());
    EXPECT_EQ(event.getStart(), 4.0);
    EXPECT_EQ(command->getState(), MCommand::kDone);
    ASSERT_EQ(commandUndoDepth(history), 1);
    EXPECT_EQ(history.getUndoAction()->getTarget(), root.get());
    EXPECT_EQ(history.getUndoAction()->getObject("Command"), command);

    history.undo();
    EXPECT_EQ(event.getStart(), 0.0);
    EXPECT_EQ(command->getState(), MCommand::kUndone);
    EXPECT_FALSE(command->undoIfDone());
    history.redo();
    EXPECT_EQ(event.getStart(), 4.0);
    EXPECT_EQ(command->getState(), MCommand::kDone);
    EXPECT_TRUE(command->undoIfDone());
    EXPECT_EQ(event.getStart(), 0.0);
    command->release();

    // A command that found nothing to change leaves no entry.
    history.clear();
    auto* idle = new MoveCommand(&event, 0.0);
    idle->execute("Move", root.get());
    idle->release();
    EXPECT_EQ(commandUndoDepth(history), 0);
}

TEST(MCommand, WithoutRootTheApplicationHistoryKeepsIt)
{
    FRef<GActionProcessor> application = FRef<GActionProcessor>::adopt(new GActionProcessor);
    GActionProcessorBase* saved = GActionProcessorBase::applicationProcessor;
    GActionProcessorBase::applicationProcessor = application.get();

    NamedEvent event;
    auto* command = new MoveCommand(&event, 2.0);
    command->execute("Move", nullptr);
    ASSERT_EQ(commandUndoDepth(*application), 1);
    EXPECT_EQ(application->getUndoAction()->getTarget(), command);
    command->release();

    // A command performed already is only recorded.
    auto* direct = new MoveCommand(&event, 3.0);
    direct->performDirect();
    EXPECT_EQ(event.getStart(), 3.0);
    direct->addPerformed("Move", nullptr, false);
    EXPECT_EQ(direct->getState(), MCommand::kDone);
    direct->release();
    application->clear();
    GActionProcessorBase::applicationProcessor = saved;
}

TEST(MCommand, OnlyCommandsOfExactlyTheSameClassUnite)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    NamedEvent event;
    NamedEvent other;
    struct Case {
        MEvent* first;
        bool subclass;
        int32_t depth;
    };
    const Case cases[] = {
        {&event, false, 1}, // united into the first
        {&other, false, 2}, // refused by canUnite
        {&event, true, 2},  // a subclass never unites
    };
    for (const Case& c : cases) {
        GActionProcessor& history = *root->getActionProcessor();
        history.clear();
        auto* first = new MoveCommand(c.first, 1.0);
        first->execute("Move", root.get());
        first->release();
        const double target = event.getStart() + 5.0; // always a real change
        MCommand* second = c.subclass ? new OtherMoveCommand(&event, target) : new MoveCommand(&event, target);
        second->execute("Move", root.get());
        second->release();
        EXPECT_EQ(commandUndoDepth(history), c.depth) << (&c - cases);
    }
}

TEST(MCommand, DescriptionNamesNodesAndEvents)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    NamedEvent part("Verse", NamedEvent::kPart);
    NamedEvent first("Kick");
    NamedEvent second("Snare");
    CmLinkedList nodes;
    CmLinkedList events;
    nodes.add(part.getNode());
    events.add(&first);
    events.add(&second);
    FRef<CmString> text = FRef<CmString>::adopt(new CmString);
    MCommand::describeObjects(*text, &nodes, &events);
    EXPECT_STREQ(text->getText(), "Pt: Verse - Ev: Kick, Ev: Snare ");

    // Without events the text ends after the last node.
    NamedEvent track("Bass", NamedEvent::kTrack);
    CmLinkedList trackNodes;
    trackNodes.add(track.getNode());
    FRef<CmString> trackText = FRef<CmString>::adopt(new CmString);
    MCommand::describeObjects(*trackText, &trackNodes, nullptr);
    EXPECT_STREQ(trackText->getText(), "Tr: Bass - ");

    // Through the message: -1 without a string or without anything to describe.
    MoveCommand move(&first, 1.0);
    FMessage ask("Get Action Description");
    EXPECT_EQ(move.handleMessage(ask), -1);
    FRef<CmString> described = FRef<CmString>::adopt(new CmString);
    ask.setObject("String", described.get(), false);
    EXPECT_EQ(move.handleMessage(ask), 1);
    EXPECT_STREQ(described->getText(), "Ev: Kick ");
    MoveCommand nothing(nullptr, 1.0);
    EXPECT_EQ(nothing.handleMessage(ask), -1);
}

} // namespace

OX_REGISTER_CLASS(NamedEvent, 0)
OX_REGISTER_CLASS(MoveCommand, 0)
OX_REGISTER_CLASS(OtherMoveCommand, 0)
