// The message loop with nothing to do: how often it wakes per second (about 100, one per idle step;
// a loop that polled would wake many thousand times), and what one idle step costs.
#include <benchmark/benchmark.h>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umessagequeue.h"

namespace {

void BM_IdleLoopWakeUps(benchmark::State& state)
{
    UController controller;
    UMessageQueue queue([&controller] { return controller.now(); });
    controller.setMessageSource(&queue);
    for (auto _ : state) {
        const int64_t start = controller.now();
        const int64_t wakesBefore = queue.getWakeCount();
        while (controller.now() - start < 500)
            controller.processMessage();
        const double seconds = static_cast<double>(controller.now() - start) / 1000.0;
        state.counters["wakeups_per_s"] = static_cast<double>(queue.getWakeCount() - wakesBefore) / seconds;
    }
}
BENCHMARK(BM_IdleLoopWakeUps)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One idle step with a hundred listeners, on time every call (the clock moves 10 ms per step).
void BM_IdleStep(benchmark::State& state)
{
    struct Listener : CmObject {
        int32_t handleMessage(FMessage&) override { return 1; }
    };
    int64_t clock = 0;
    UController controller;
    controller.setClock([&clock] { return clock; });
    std::vector<Listener> listeners(100);
    for (Listener& listener : listeners)
        controller.addIdleListener(&listener);
    for (auto _ : state) {
        clock += UController::kIdleInterval;
        controller.idle();
    }
    for (Listener& listener : listeners)
        controller.removeIdleListener(&listener);
}
BENCHMARK(BM_IdleStep);

} // namespace
