// The event queue and the segment feeder beside their standard-library peers: in-order insertion
// with removal from the front against std::multiset ordered by time, bursts of random-order
// insertions against the same, and layering eight overlapping layers into segments against a
// sort-and-sweep over a std::vector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "devices/peventqueue.h"
#include "devices/psegmentfeeder.h"
#include "frame/base/fref.h"

namespace {

constexpr int kEvents = 1000;

struct ByTime {
    bool operator()(const PEvent* a, const PEvent* b) const { return a->getTime() < b->getTime(); }
};

// The same events for every run, in time order or shuffled.
std::vector<FRef<PEvent>> makeEvents(bool shuffled)
{
    std::vector<FRef<PEvent>> events;
    for (int i = 0; i < kEvents; ++i) {
        auto* event = new PEvent;
        event->setTime(i * 0.01);
        events.push_back(FRef<PEvent>::adopt(event));
    }
    if (shuffled) {
        std::mt19937 random(7);
        std::shuffle(events.begin(), events.end(), random);
    }
    return events;
}

template <class Fill>
void queueRun(benchmark::State& state, bool shuffled, Fill fill)
{
    const std::vector<FRef<PEvent>> events = makeEvents(shuffled);
    for (auto _ : state)
        fill(events);
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void insertAndDrain(const std::vector<FRef<PEvent>>& events)
{
    PEventQueue queue;
    for (const FRef<PEvent>& event : events)
        (void)queue.insert(event.get());
    while (PEvent* first = queue.removeFirst()) {
        benchmark::DoNotOptimize(first);
        first->release();
    }
}

void multisetInsertAndDrain(const std::vector<FRef<PEvent>>& events)
{
    std::multiset<PEvent*, ByTime> queue;
    for (const FRef<PEvent>& event : events) {
        event->retain(); // as the queue keeps a reference
        queue.insert(event.get());
    }
    while (!queue.empty()) {
        PEvent* first = *queue.begin();
        queue.erase(queue.begin());
        benchmark::DoNotOptimize(first);
        first->release();
    }
}

void BM_QueueInOrder(benchmark::State& state) { queueRun(state, false, insertAndDrain); }
void BM_MultisetInOrder(benchmark::State& state) { queueRun(state, false, multisetInsertAndDrain); }
void BM_QueueRandomBurst(benchmark::State& state) { queueRun(state, true, insertAndDrain); }
void BM_MultisetRandomBurst(benchmark::State& state) { queueRun(state, true, multisetInsertAndDrain); }

// Eight layers of events that overlap each other, in start order.
struct LayeredEvent {
    double start, end;
    int32_t layer;
};

std::vector<LayeredEvent> layeredEvents()
{
    std::vector<LayeredEvent> events;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> length(0.5, 4.0);
    for (int32_t layer = 0; layer < 8; ++layer)
        for (double start = layer * 0.37; start < 200.0;) {
            const double end = start + length(random);
            events.push_back({start, end, layer});
            start = end + 0.1;
        }
    std::sort(events.begin(), events.end(), [](const LayeredEvent& a, const LayeredEvent& b) { return a.start < b.start; });
    return events;
}

class VectorSource : public PEventSource {
public:
    explicit VectorSource(const std::vector<LayeredEvent>& events) : events_(events) {}
    PEvent* nextEvent(PEvent* after) override
    {
        const size_t next = after ? size_t(after->reserved) + 1 : 0;
        if (next >= events_.size())
            return nullptr;
        auto* event = new PEvent;
        event->setTime(events_[next].start);
        event->setEnd(events_[next].end);
        event->layer = events_[next].layer;
        event->reserved = int32_t(next);
        return event;
    }

private:
    const std::vector<LayeredEvent>& events_;
};

class BenchFeeder : public PSegmentFeeder {
public:
    using PSegmentFeeder::PSegmentFeeder;

protected:
    PEvent* createSegment(PEvent*) override { return new PEvent; }
};

void BM_FeederEightLayers(benchmark::State& state)
{
    const std::vector<LayeredEvent> events = layeredEvents();
    for (auto _ : state) {
        VectorSource source(events);
        BenchFeeder feeder(&source);
        int64_t segments = 0;
        while (PEvent* segment = feeder.nextSegment()) {
            ++segments;
            segment->release();
        }
        benchmark::DoNotOptimize(segments);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(events.size()));
}

// The peer: every edge sorted, and at each one the highest layer that is sounding wins.
void BM_SortAndSweepEightLayers(benchmark::State& state)
{
    const std::vector<LayeredEvent> events = layeredEvents();
    for (auto _ : state) {
        struct Edge {
            double time;
            int32_t layer;
            bool starts;
        };
        std::vector<Edge> edges;
        edges.reserve(events.size() * 2);
        for (const LayeredEvent& e : events) {
            edges.push_back({e.start, e.layer, true});
            edges.push_back({e.end, e.layer, false});
        }
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.time < b.time; });
        int32_t sounding[8] = {};
        std::vector<std::pair<double, int32_t>> segments; // start and winning layer
        int32_t current = -1;
        for (const Edge& edge : edges) {
            sounding[edge.layer] += edge.starts ? 1 : -1;
            int32_t top = -1;
            for (int32_t layer = 7; layer >= 0 && top < 0; --layer)
                if (sounding[layer] > 0)
                    top = layer;
            if (top != current) {
                segments.emplace_back(edge.time, top);
                current = top;
            }
        }
        benchmark::DoNotOptimize(segments.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(events.size()));
}

} // namespace

BENCHMARK(BM_QueueInOrder);
BENCHMARK(BM_MultisetInOrder);
BENCHMARK(BM_QueueRandomBurst);
BENCHMARK(BM_MultisetRandomBurst);
BENCHMARK(BM_FeederEightLayers);
BENCHMARK(BM_SortAndSweepEightLayers);
