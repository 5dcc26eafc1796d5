// MIDI events from their pool beside malloc/free of the same size, on 1 and 4 threads, each thread
// keeping a small window of live events as a driver does; and how late the ALSA MIDI output thread
// delivers a queued note on the loopback pair, beside a bare timed wait for the same moment.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "devices/pmidiport.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "midi/pmididevice.h"
#include "platform/midi/midiloopback.h"

namespace {

constexpr int kWindow = 32;
constexpr double kAhead = 0.003; // how far ahead each note is queued

void BM_MidiEventPool(benchmark::State& state)
{
    PMidiEvent* held[kWindow] = {};
    for (auto _ : state) {
        for (PMidiEvent*& event : held) {
            event = new PMidiEvent(0x90, 60, 100);
            benchmark::DoNotOptimize(event);
        }
        for (PMidiEvent* event : held)
            event->release();
    }
    state.SetItemsProcessed(state.iterations() * kWindow);
}

void BM_MallocFree(benchmark::State& state)
{
    void* held[kWindow] = {};
    for (auto _ : state) {
        for (void*& block : held) {
            block = std::malloc(sizeof(PMidiEvent));
            benchmark::DoNotOptimize(block);
        }
        for (void* block : held)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * kWindow);
}

// Notes when the loopback hands a message back.
struct Arrival : PMidiReceiver {
    void receive(int32_t, PEvent*) override
    {
        std::lock_guard<std::mutex> hold(lock);
        at = pmidi::clockNow();
        arrived = true;
        signal.notify_one();
    }
    std::mutex lock;
    std::condition_variable signal;
    double at = 0.0;
    bool arrived = false;
};

void BM_AlsaMidiOutputLateness(benchmark::State& state)
{
    ::setenv(platform::MidiLoopback::kSwitch, "1", 1);
    FRef<PMmeMidiDevice> device = FRef<PMmeMidiDevice>::adopt(new PMmeMidiDevice);
    auto* out = fCast<PMidiOutSocket>(device->findInput(platform::MidiLoopback::kName));
    auto* in = fCast<PMidiInSocket>(device->findOutput(platform::MidiLoopback::kName));
    Arrival arrival;
    FRef<PMidiOutput> track = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Track"));
    FRef<PMidiInput> sink = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Sink", &arrival));
    (void)track->connect(out);
    (void)in->connect(sink.get());
    (void)device->openPorts();
    double late = 0.0;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> hold(arrival.lock);
            arrival.arrived = false;
        }
        const double due = pmidi::clockNow() + kAhead;
        FRef<PMidiEvent> note = FRef<PMidiEvent>::adopt(new PMidiEvent(0x90, 60, 100));
        note->setTime(due);
        track->send(note.get());
        std::unique_lock<std::mutex> hold(arrival.lock);
        arrival.signal.wait_for(hold, std::chrono::seconds(1), [&] { return arrival.arrived; });
        late += arrival.at - due;
    }
    state.counters["late_us"] = benchmark::Counter(late * 1e6 / double(state.iterations()));
    (void)device->closePorts();
    (void)track->disconnectAll();
    (void)in->disconnectAll();
    ::unsetenv(platform::MidiLoopback::kSwitch);
}

void BM_BareTimedWait(benchmark::State& state)
{
    std::mutex lock;
    std::condition_variable never;
    double late = 0.0;
    for (auto _ : state) {
        const double due = pmidi::clockNow() + kAhead;
        std::unique_lock<std::mutex> hold(lock);
        never.wait_for(hold, std::chrono::duration<double>(due - pmidi::clockNow()), [] { return false; });
        late += pmidi::clockNow() - due;
    }
    state.counters["late_us"] = benchmark::Counter(late * 1e6 / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_MidiEventPool)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MallocFree)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_AlsaMidiOutputLateness)->Iterations(200)->UseRealTime();
BENCHMARK(BM_BareTimedWait)->Iterations(200)->UseRealTime();
