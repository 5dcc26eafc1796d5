// The segment feeder: overlapping events come out as segments that never overlap, the higher
// layer sounding, an interrupted event going on after the winner with its offset advanced.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "devices/psegmentfeeder.h"
#include "frame/base/fref.h"

namespace {

struct Layered {
    double start, end;
    int32_t layer;
};

// The events of a track in start order.
class ListSource : public PEventSource {
public:
    explicit ListSource(const std::vector<Layered>& events)
    {
        for (const Layered& e : events) {
            auto* event = new PEvent;
            event->setTime(e.start);
            event->setEnd(e.end);
            event->layer = e.layer;
            events_.push_back(FRef<PEvent>::adopt(event));
        }
    }
    PEvent* nextEvent(PEvent* after) override
    {
        const size_t next = after ? handed_[after] + 1 : 0;
        if (next >= events_.size())
            return nullptr;
        // A copy, as a track hands out: the feeder trims what it queues.
        auto* copy = static_cast<PEvent*>(events_[next]->clone());
        handed_[copy] = next;
        return copy;
    }

private:
    std::vector<FRef<PEvent>> events_;
    std::map<PEvent*, size_t> handed_;
};

class Feeder : public PSegmentFeeder {
public:
    using PSegmentFeeder::PSegmentFeeder;

protected:
    PEvent* createSegment(PEvent* event) override
    {
        auto* segment = new PEvent;
        segment->layer = event->layer;
        return segment;
    }
};

struct Segment {
    double start, end, offset;
    int32_t layer;
    bool operator==(const Segment&) const = default;
};

std::vector<Segment> segmentsOf(const std::vector<Layered>& events)
{
    ListSource source(events);
    Feeder feeder(&source);
    std::vector<Segment> segments;
    while (PEvent* segment = feeder.nextSegment()) {
        segments.push_back({segment->getTime(), segment->getEnd(), segment->getOffset(), segment->layer});
        segment->release();
    }
    return segments;
}

} // namespace

TEST(PSegmentFeeder, TheHigherLayerSoundsWhereEventsOverlap)
{
    struct {
        const char* what;
        std::vector<Layered> events;
        std::vector<Segment> expected;
    } const cases[] = {
        {"B above A interrupts it", {{0, 10, 0}, {4, 6, 1}}, {{0, 4, 0, 0}, {4, 6, 0, 1}, {6, 10, 6, 0}}},
        {"B below A is hidden", {{0, 10, 0}, {4, 6, -1}}, {{0, 10, 0, 0}}},
        {"apart", {{0, 2, 0}, {3, 4, 0}}, {{0, 2, 0, 0}, {3, 4, 0, 0}}},
        {"a later event of the same layer wins", {{0, 4, 0}, {2, 6, 0}}, {{0, 2, 0, 0}, {2, 6, 0, 0}}},
        {"the last of one layer's events fetched while the queue is searched wins",
         {{1, 5, -1}, {3, 4, 1}, {3, 5, 1}, {3, 9, 0}, {3, 7, 1}},
         {{1, 3, 0, -1}, {3, 7, 0, 1}, {7, 9, 4, 0}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(segmentsOf(c.events), c.expected) << c.what;
}

TEST(PSegmentFeeder, ResetStartsAgainAndANullSourceFeedsNothing)
{
    ListSource source({{0, 1, 0}});
    Feeder feeder(&source);
    PEvent* first = feeder.nextSegment();
    ASSERT_NE(first, nullptr);
    first->release();
    EXPECT_EQ(feeder.nextSegment(), nullptr);
    feeder.reset();
    PEvent* again = feeder.nextSegment();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTime(), 0.0);
    again->release();

    Feeder empty(nullptr);
    EXPECT_EQ(empty.nextSegment(), nullptr);
}
