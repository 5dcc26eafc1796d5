// What the tempo and the signature events share as point events (a position, no length, a node
// that is not counted) and where they part: a tempo keeps a fractional start and its copy starts
// afresh, a signature stands on whole ticks and its copy keeps the flags that copies carry.
#include <gtest/gtest.h>

#include <functional>

#include "engine/mlistnode.h"
#include "engine/mtempoevent.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fref.h"

namespace {

TEST(MPointEvent, TempoAndSignatureEventsArePointsWithTheirOwnStartsAndCopies)
{
    struct Case {
        const char* name;
        std::function<MEvent*()> make;
        double startSet;
        double startRead;
        bool copyKeepsFlags;
    };
    const Case cases[] = {
        {"tempo", [] { return new MTempoEvent(960.0, 100.0f, 0); }, 1440.25, 1440.25, false},
        {"signature", [] { return new MTimeSignatureEvent(960, 3, 4); }, 1440.6, 1441.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FRef<MEvent> event = FRef<MEvent>::adopt(c.make());
        EXPECT_TRUE(event->isPointEvent());
        EXPECT_EQ(event->getStart(), 960.0);
        event->setLength(480.0);
        EXPECT_EQ(event->getLength(), 0.0);
        event->setStart(c.startSet);
        EXPECT_EQ(event->getStart(), c.startRead);

        FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode("Points"));
        event->setParentNode(node.get());
        EXPECT_EQ(event->getParentNode(), node.get());
        EXPECT_EQ(node->getRetainCount(), 1) << "the node is not counted";

        event->setMuted(true); // carried by copies of events that keep their flags
        FRef<MEvent> copy = FRef<MEvent>::adopt(static_cast<MEvent*>(event->clone()));
        EXPECT_EQ(copy->getStart(), event->getStart());
        EXPECT_EQ(copy->getParentNode(), nullptr) << "a copy stands in no node";
        EXPECT_EQ(copy->isAudible(), !c.copyKeepsFlags);
        EXPECT_EQ(copy->getLength(), 0.0);
    }
}

} // namespace
