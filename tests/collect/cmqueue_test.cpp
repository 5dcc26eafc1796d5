// The object queue: order, the head left in place, and the reference handed out by dequeue.
#include <gtest/gtest.h>

#include "collect/cmqueue.h"
#include "collectsupport.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"

namespace {

TEST(Queue, FirstInFirstOutWithTheReferenceHandedOut)
{
    Item::destroyed.clear();
    FRef<CmQueue> queue = FRef<CmQueue>::adopt(static_cast<CmQueue*>(FClassRegistry::get()->find("CmQueue")->createObject()));
    queue->ownership = CmOwnership::kOwns;
    EXPECT_EQ(queue->dequeue(), nullptr);
    EXPECT_EQ(queue->front(), nullptr);
    for (int value : {1, 2, 3})
        ASSERT_TRUE(queue->enqueue(new Item(value)));
    EXPECT_EQ(static_cast<Item*>(queue->front())->value, 1);
    EXPECT_EQ(queue->getCount(), 3);
    FRef<Item> first = FRef<Item>::adopt(static_cast<Item*>(queue->dequeue()));
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(first->getRetainCount(), 1); // the queue's reference, not released
    EXPECT_TRUE(Item::destroyed.empty());
    EXPECT_EQ(valuesOf(*queue), (std::vector<int>{2, 3}));
    CmQueue copy(*queue); // mode 1: clones
    EXPECT_NE(copy.front(), queue->front());
}

} // namespace
