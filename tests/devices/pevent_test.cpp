// Play events and the play-event queue: time order with equal times kept in arrival order, and
// the edits of an event's edges.
#include <gtest/gtest.h>

#include "devices/pevent.h"

TEST(PEventQueue, InsertsAfterTheLastEventNotLater)
{
    PEventQueue queue;
    PEvent* events[4];
    const double times[] = {2.0, 1.0, 2.0, 0.5};
    for (int i = 0; i < 4; ++i) {
        events[i] = new PEvent;
        events[i]->setTime(times[i]);
        queue.insert(events[i]);
    }
    ASSERT_EQ(queue.getCount(), 4);
    EXPECT_EQ(queue.at(0), events[3]);
    EXPECT_EQ(queue.at(1), events[1]);
    EXPECT_EQ(queue.at(2), events[0]);
    EXPECT_EQ(queue.at(3), events[2]);
    queue.removeAll();
    EXPECT_EQ(queue.getCount(), 0);
}

TEST(PEvent, EdgesMoveWithTheEndInPlace)
{
    PEvent event;
    EXPECT_EQ(event.getTime(), -1.0);
    event.setTime(1.0);
    event.length = 2.0;
    event.moveStart(0.5);
    EXPECT_EQ(event.getTime(), 1.5);
    EXPECT_EQ(event.getEnd(), 3.0);
    EXPECT_EQ(event.offset, 0.5);
    event.trimEnd(5.0);
    EXPECT_EQ(event.length, 0.0);
}
