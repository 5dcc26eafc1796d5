// Seeking by time in a list node of 1,000,000 events, against std::lower_bound on a sorted vector
// of the same starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"

namespace {

constexpr int32_t kEvents = 1000000;

class SeekEvent : public MEvent {
public:
    explicit SeekEvent(double start) : start_(start) {}
    CmObject* clone() const override { return new SeekEvent(*this); }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double) override {}
    double getLength() const override { return 0.0; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_;
    MDataNode* parent_ = nullptr;
};

// Starts 0, 1, 2, ...: the node and the vector hold the same times.
MListNode* makeNode()
{
    auto* node = new MListNode("Seek");
    MAccessor* accessor = node->createAccessor(MAccessor::kWrite);
    for (int32_t i = 0; i < kEvents; ++i)
        accessor->insert(new SeekEvent(double(i)));
    accessor->release();
    return node;
}

std::vector<double> seekTimes()
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> time(0.0, double(kEvents));
    std::vector<double> times(4096);
    for (double& t : times)
        t = time(random);
    return times;
}

void BM_ListNodeSeek(benchmark::State& state)
{
    MListNode* node = makeNode();
    const std::vector<double> times = seekTimes();
    MAccessor* accessor = node->createAccessor(MAccessor::kRead);
    size_t i = 0;
    for (auto _ : state) {
        accessor->seekTime(times[i++ & 4095]);
        benchmark::DoNotOptimize(accessor->getCurrent());
    }
    accessor->release();
    node->release();
}
BENCHMARK(BM_ListNodeSeek);

void BM_VectorLowerBound(benchmark::State& state)
{
    std::vector<double> starts(kEvents);
    for (int32_t i = 0; i < kEvents; ++i)
        starts[size_t(i)] = double(i);
    const std::vector<double> times = seekTimes();
    size_t i = 0;
    for (auto _ : state) {
        auto found = std::lower_bound(starts.begin(), starts.end(), times[i++ & 4095]);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_VectorLowerBound);

} // namespace
