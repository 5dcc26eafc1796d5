// Data nodes: changed ranges, names, roots, copies and activation through the tree.
#include <gtest/gtest.h>

#include "engine/commands/maccessor.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "testevents.h"

namespace {

TEST(MDataNode, ChangedRangeWidensAndResets)
{
    FRef<MDataNode> node = FRef<MDataNode>::adopt(new MDataNode("Node"));
    double start = 0.0, end = 0.0;
    EXPECT_FALSE(node->isModified());
    EXPECT_FALSE(node->getRange(start, end));
    EXPECT_EQ(start, MDataNode::kEmptyRangeStart);
    EXPECT_EQ(end, 0.0);

    node->extendRange(5.0, 7.0, false);
    node->extendRange(6.0, 6.0, true);
    ASSERT_TRUE(node->getRange(start, end));
    EXPECT_EQ(start, 5.0);
    EXPECT_EQ(end, 7.0);
    EXPECT_EQ(node->getFlags(), MDataNode::kContentChanged);

    // Without dependents a deferred change is done with at once.
    node->changed(1);
    EXPECT_FALSE(node->isModified());
    EXPECT_FALSE(node->hasChanges());
}

TEST(MDataNode, NameChangesAnnounceOnce)
{
    FRef<MDataNode> node = FRef<MDataNode>::adopt(new MDataNode("Bass"));
    ChangeCounter counter(node.get());
    node->setName("Bass");
    FDependencies::flushDeferred(node.get());
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(node->getFlags(), 0u);

    node->setName("Lead");
    EXPECT_EQ(node->getFlags(), MDataNode::kNameChanged);
    FDependencies::flushDeferred(node.get());
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(node->getFlags(), 0u);
}

TEST(MDataNode, RootsCopiesAndActivation)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    auto* top = new MListNode("Top");
    root->setNode(top);
    top->release();

    auto* inner = new MListNode("Inner");
    auto* part = new TestEvent(0.0, 4.0);
    part->setNode(inner);
    inner->release();
    FRef<MAccessor>::adopt(top->createAccessor(MAccessor::kWrite))->insert(part);
    EXPECT_EQ(inner->getRoot(), root.get()); // the tree below follows
    EXPECT_EQ(part->getRoot(), root.get());
    // Active as far as the root: the owner of the top node.
    EXPECT_TRUE(part->isActive());
    EXPECT_TRUE(root->isActive());
    EXPECT_FALSE(TestEvent().isActive());

    // A copy keeps name, root and domain but no users and no activation.
    inner->activate(nullptr);
    FRef<MDataNode> copy = FRef<MDataNode>::adopt(static_cast<MDataNode*>(inner->clone()));
    EXPECT_EQ(copy->getRoot(), root.get());
    EXPECT_STREQ(copy->getName().getText(), "Inner");
    EXPECT_EQ(copy->getFirstUser(), nullptr);
    EXPECT_EQ(copy->getActivationCount(), 0);
    inner->deactivate(nullptr);

    // Activating the top adds 1 to every node below; deactivating takes it away.
    top->activate(nullptr);
    EXPECT_EQ(top->getActivationCount(), 1);
    EXPECT_EQ(inner->getActivationCount(), 1);
    top->activate(nullptr);
    EXPECT_EQ(inner->getActivationCount(), 2);
    top->deactivate(nullptr);
    top->deactivate(nullptr);
    EXPECT_EQ(inner->getActivationCount(), 0);

    // Moving to another root drops what was collected for the old one.
    inner->extendRange(1.0, 2.0, true);
    MRoot other;
    inner->setRoot(&other);
    EXPECT_FALSE(inner->isModified());
    inner->setRoot(nullptr);
}

} // namespace
