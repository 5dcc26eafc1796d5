// The lengths of controllers in a part (each until the next controller of its number), asked in list
// order as the players and the controller lanes ask them, beside one pass over a plain vector with a
// table of each number's last position: 100,000 controllers of 16 numbers.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mpartnode.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"

namespace {

constexpr int kEvents = 100000;
constexpr int kNumbers = 16;

// The numbers follow each other in a fixed scramble, so a controller's successor lies some way on.
int numberAt(int i) { return (i * 7 + i / kNumbers) % kNumbers; }

void BM_ControllerLengthsInAPart(benchmark::State& state)
{
    FRef<MPartNode> node = FRef<MPartNode>::adopt(new MPartNode("Lane"));
    {
        FRef<MAccessor> writer = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        for (int i = 0; i < kEvents; ++i) {
            auto* controller = new MMidiController(numberAt(i), i % 128);
            controller->setStart(double(i) * 10.0);
            (void)writer->insert(controller);
        }
    }
    FRef<MAccessor> reader = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    for (auto _ : state) {
        double sum = 0.0;
        reader->toFirst();
        while (MEvent* event = reader->getNext())
            sum += event->getLength();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

struct Plain {
    double start;
    int number;
};

void BM_ControllerLengthsInAVector(benchmark::State& state)
{
    std::vector<Plain> events(kEvents);
    for (int i = 0; i < kEvents; ++i)
        events[size_t(i)] = {double(i) * 10.0, numberAt(i)};
    std::vector<double> lengths(kEvents);
    for (auto _ : state) {
        // Backwards: each number's next start is the last one seen.
        std::array<double, kNumbers> next;
        next.fill(-1.0);
        for (int i = kEvents - 1; i >= 0; --i) {
            const Plain& event = events[size_t(i)];
            double& following = next[size_t(event.number)];
            lengths[size_t(i)] = following < 0.0 ? MMidiEvent::kOpenLength : following - event.start;
            following = event.start;
        }
        double sum = 0.0;
        for (double length : lengths)
            sum += length;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

} // namespace

BENCHMARK(BM_ControllerLengthsInAPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerLengthsInAVector)->Unit(benchmark::kMillisecond);
