// Group, node and domain commands: each edit done, undone and redone leaves the model exactly as
// before and after; groups and nodes held by commands and their clones are released once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commandtestmodel.h"
#include "engine/commands/meventdomaincommand.h"
#include "engine/commands/mnodedomaincommand.h"
#include "engine/commands/msetnodecommand.h"
#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/commands/mvgroupremovecommand.h"
#include "engine/mgroupevent.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

// Makes its groups from the test's group event class.
class TestGroupCreate : public MVGroupCreateCommand {
    OX_CLASS(TestGroupCreate, MVGroupCreateCommand)
public:
    using MVGroupCreateCommand::MVGroupCreateCommand;
    TestGroupCreate(const TestGroupCreate& other) = default;

protected:
    MEvent* makeGroup() override { return new CmdGroupEvent; }
};

// Counts the changes a node announces.
class Listener : public CmObject {
public:
    void update(CmObject*, int32_t code) override { changes += code == 1 ? 1 : 0; }
    int32_t changes = 0;
};

struct Model {
    Model()
    {
        root = new MRoot;
        owner = new MGroupEvent("Song");
        track = new MListNode("Track");
        a = addEvent(track, 0, 1, "a");
        b = addEvent(track, 2, 1, "b");
        c = addEvent(track, 4, 1, "c");
        part = new MPartEvent;
        auto* partNode = new MPartNode("Old");
        part->setNode(partNode);
        partNode->release();
        part->setStart(6);
        track->insertEvent(part);
    }
    ~Model()
    {
        track->release();
        owner->release();
        root->release();
    }
    std::string state() const
    {
        MDataNode* node = part->getNode();
        return snapshot(track) + "| groups " + std::to_string(owner->countVirtualGroups()) + " | part " +
               node->getName().getText() + " users " + std::to_string(node->getUsers().getCount()) +
               " | track domain " + std::to_string(track->getDomainRef().getKind()) + " | a domain " +
               std::to_string(a->getDomain().getKind()) + " " + std::to_string(a->getDomain().getFactor());
    }

    MRoot* root;
    MGroupEvent* owner;
    MListNode* track;
    CmdEvent* a;
    CmdEvent* b;
    CmdEvent* c;
    MPartEvent* part;
};

OX_UNREGISTERED_CLASS(TestGroupCreate)

TEST(GroupNodeDomainCommands, DoUndoRedoRestoreTheModelExactly)
{
    struct Case {
        const char* name;
        std::function<MCommand*(Model&)> make;
    };
    const Case cases[] = {
        {"group three events",
         [](Model& m) {
             auto* command = new TestGroupCreate(m.owner);
             command->addEvent(m.a);
             command->addEvent(m.b);
             command->addEvent(m.b); // listed once
             command->addEvent(m.c);
             return command;
         }},
        {"dissolve a group",
         [](Model& m) {
             auto* group = new CmdGroupEvent;
             group->getNode()->insertEvent(m.a);
             group->getNode()->insertEvent(m.c);
             m.owner->addVirtualGroup(group); // the list holds the reference
             return new MVGroupRemoveCommand(m.owner, m.c);
         }},
        {"give a part a copy of its node",
         [](Model& m) {
             auto* copy = new MPartNode("Copy");
             return new MSetNodeCommand(m.part, m.track, copy);
         }},
        {"switch a node's domain",
         [](Model& m) { return new MNodeDomainCommand(m.track, TTimeDomain(5, 0.25)); }},
        {"switch an event's own domain",
         [](Model& m) { return new MEventDomainCommand(m.a, TTimeDomain(7, 0.5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        GActionProcessor& history = *m.root->getActionProcessor();
        MCommand* command = c.make(m);
        const std::string before = m.state();
        command->execute("Edit", m.root);
        const std::string after = m.state();
        EXPECT_NE(before, after);
        ASSERT_EQ(history.getUndoStack().getCount(), 1);
        history.undo();
        EXPECT_EQ(m.state(), before);
        history.redo();
        EXPECT_EQ(m.state(), after);
        history.undo();
        EXPECT_EQ(m.state(), before);
        command->release();
        history.clear();
        EXPECT_EQ(m.state(), before);
    }
}

TEST(GroupNodeDomainCommands, GroupingSkipsMembersOfAnotherGroup)
{
    Model m;
    auto* other = new CmdGroupEvent;
    other->getNode()->insertEvent(m.b);
    m.owner->addVirtualGroup(other);

    auto* command = new TestGroupCreate(m.owner);
    command->addEvent(m.a);
    command->addEvent(m.b);
    command->addEvent(m.c);
    Listener listener;
    m.track->addDependent(&listener);
    command->performDirect();
    ASSERT_NE(command->getGroup(), nullptr);
    // The node holding the members announces their change once the changes are delivered.
    FDependencies::flushDeferred(m.track);
    EXPECT_EQ(listener.changes, 1);
    m.track->removeDependent(&listener);
    EXPECT_EQ(command->getGroup()->getNode()->countEvents(), 2);
    EXPECT_EQ(command->countCandidates(), 0);
    EXPECT_EQ(snapshot(m.track), "a:0-1-0/0/0g b:2-1-0/0/0g c:4-1-0/0/0g Old:6-0-0/0/0 ");

    MEvent* group = command->getGroup();
    command->undo();
    EXPECT_EQ(snapshot(m.track), "a:0-1-0/0/0 b:2-1-0/0/0g c:4-1-0/0/0 Old:6-0-0/0/0 ");
    EXPECT_EQ(m.owner->countVirtualGroups(), 1);
    command->redo();
    EXPECT_EQ(m.owner->findChildHolding(m.a), group); // the same group again
    EXPECT_EQ(m.owner->countVirtualGroups(), 2);
    command->release();
}

TEST(GroupNodeDomainCommands, NothingToDoLeavesNoHistory)
{
    Model m;
    GActionProcessor& history = *m.root->getActionProcessor();
    MCommand* commands[] = {
        new TestGroupCreate(m.owner),          // no candidates
        new MVGroupCreateCommand(nullptr),     // no owner to register a group with
        new MVGroupRemoveCommand(m.owner, m.a), // a is in no group
    };
    static_cast<MVGroupCreateCommand*>(commands[1])->addEvent(m.a);
    for (MCommand* command : commands) {
        command->execute("Edit", m.root);
        command->release();
    }
    EXPECT_EQ(history.getUndoStack().getCount(), 0);
    EXPECT_EQ(m.owner->countVirtualGroups(), 0);
}

// Commands and their clones each hold their own reference: destroying any of them in any state
// releases nothing twice and keeps a registered group alive.
TEST(GroupNodeDomainCommands, ClonesShareGroupsAndNodesSafely)
{
    Model m;
    auto* create = new TestGroupCreate(m.owner);
    create->addEvent(m.a);
    create->performDirect();
    auto* createClone = static_cast<MVGroupCreateCommand*>(create->clone());
    create->undo();
    create->setState(MCommand::kUndone);
    create->release();
    createClone->redo(); // the clone still reaches the living group
    EXPECT_EQ(m.owner->countVirtualGroups(), 1);
    createClone->release();
    EXPECT_EQ(m.owner->countVirtualGroups(), 1);

    auto* remove = new MVGroupRemoveCommand(m.owner, m.a);
    remove->performDirect();
    auto* removeClone = static_cast<MVGroupRemoveCommand*>(remove->clone());
    remove->release();
    removeClone->undo();
    EXPECT_EQ(snapshot(m.track), "a:0-1-0/0/0g b:2-1-0/0/0 c:4-1-0/0/0 Old:6-0-0/0/0 ");
    removeClone->release();
    EXPECT_EQ(m.owner->countVirtualGroups(), 1);

    auto* setNode = new MSetNodeCommand(m.part, m.track, new MPartNode("Copy"));
    setNode->performDirect();
    auto* setNodeClone = static_cast<MSetNodeCommand*>(setNode->clone());
    EXPECT_EQ(setNodeClone->getStoredNode(), setNode->getStoredNode());
    setNode->release();
    setNodeClone->undo();
    EXPECT_STREQ(m.part->getNode()->getName().getText(), "Old");
    setNodeClone->release();
    EXPECT_STREQ(m.part->getNode()->getName().getText(), "Old");
}

TEST(GroupNodeDomainCommands, NodeDomainTellsOnlyConnectedTracks)
{
    Model m;
    auto* connected = new CmdTrack;
    connected->connectedForTest = true;
    auto* idle = new CmdTrack;
    auto* first = new MTrackEvent(m.track, connected);
    auto* second = new MTrackEvent(m.track, idle);
    // m.part's node is used by a part only: it hears nothing, and nothing fails.
    auto* command = new MNodeDomainCommand(m.track, TTimeDomain(5, 0.25));
    command->performDirect();
    EXPECT_EQ(connected->domainMessages, 1);
    EXPECT_EQ(idle->domainMessages, 0);
    command->undo();
    EXPECT_EQ(connected->domainMessages, 2);
    EXPECT_EQ(m.track->getDomainRef().getKind(), TTimeDomain::kSeconds);
    command->release();
    first->release();
    second->release();
    connected->release();
    idle->release();
}

} // namespace
