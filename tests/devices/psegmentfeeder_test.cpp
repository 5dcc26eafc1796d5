// The segment feeder: overlapping events come out as segments that never overlap, the higher
// layer sounding, an interrupted event going on after the winner with its offset advanced.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <set>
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

void PrintTo(const Segment& s, std::ostream* out)
{
    *out << "[" << s.start << ", " << s.end << ") offset " << s.offset << " layer " << s.layer;
}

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

// What should sound, by brute force: between any two neighbouring edges, of the events sounding
// there, the highest layer wins, then the one that started last (the later in the list on equal
// starts); neighbouring pieces of the same event join.
std::vector<Segment> sweptSegments(const std::vector<Layered>& events)
{
    std::set<double> edges;
    for (const Layered& e : events)
        edges.insert({e.start, e.end});
    std::vector<Segment> segments;
    int previous = -1;
    for (auto at = edges.begin(); at != edges.end() && std::next(at) != edges.end(); ++at) {
        const double from = *at, to = *std::next(at);
        int top = -1;
        for (int i = 0; i < int(events.size()); ++i)
            if (events[i].start <= from && from < events[i].end &&
                (top < 0 || events[i].layer > events[top].layer ||
                 (events[i].layer == events[top].layer && events[i].start >= events[top].start)))
                top = i;
        if (top >= 0 && top == previous && segments.back().end == from)
            segments.back().end = to;
        else if (top >= 0)
            segments.push_back({from, to, from - events[top].start, events[top].layer});
        previous = top;
    }
    return segments;
}

} // namespace

TEST(PSegmentFeeder, AgreesWithASweepOverEveryEdgeOnRandomTracks)
{
    // Whole-numbered times, so that every trim is exact; many events start together, touch, hide
    // each other completely or have no length.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::vector<Layered> events(std::uniform_int_distribution<int>(1, 9)(random));
        for (Layered& e : events) {
            e.start = std::uniform_int_distribution<int>(0, 12)(random);
            e.end = e.start + std::uniform_int_distribution<int>(0, 8)(random);
            e.layer = std::uniform_int_distribution<int>(-1, 3)(random);
        }
        std::stable_sort(events.begin(), events.end(), [](const Layered& a, const Layered& b) { return a.start < b.start; });
        const std::vector<Segment> expected = sweptSegments(events);
        ASSERT_EQ(segmentsOf(events), expected) << "round " << round;
    }
}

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
