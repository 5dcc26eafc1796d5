// Edit contexts: listed while they live, found by event and node, and keeping their parent alive.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "engine/meditcontext.h"
#include "engine/mlistnode.h"
#include "testevents.h"

TEST(MEditContext, ListedWhileAliveAndCountsItsParent)
{
    TestEvent event(2.0, 1.0);
    event.setOffset(0.5);
    auto* node = new MListNode("Lane");
    auto* parent = new MEditContext(nullptr, node);
    EXPECT_EQ(MEditContext::findForNode(node), parent);
    auto* child = new MEditContext(parent, &event);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getRememberedOffset(), 0.5);
    parent->release(); // the child keeps it
    EXPECT_EQ(MEditContext::findForNode(node), parent);
    {
        FSharedPtr<MEditContext> copy(new MEditContext(*child));
        CmLinkedList found;
        EXPECT_TRUE(MEditContext::collectForEvent(&event, found));
        EXPECT_EQ(found.getCount(), 2);
    }
    child->release();
    EXPECT_EQ(MEditContext::findForNode(node), nullptr);
    CmLinkedList none;
    EXPECT_FALSE(MEditContext::collectForEvent(&event, none));
    node->release();
}
