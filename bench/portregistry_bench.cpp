// The studio's port registry: 300 port registrations while 1,000 connection records wait (each
// registration resolves every record again), against as many look-ups of the records' names in a
// hash map, the least a registry that finds records by name would pay.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pport.h"
#include "devices/pportaddress.h"
#include "devices/pstudio.h"

namespace {

constexpr int kRecords = 1000;
constexpr int kRegistrations = 300;

std::string portName(int i) { return "Out " + std::to_string(i); }

void RegisterPortsAgainstRecords(benchmark::State& state)
{
    PStudio& studio = PStudio::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        auto* listener = new PDevice("Listener");
        auto* synth = new PDevice("Synth");
        studio.addDevice(listener);
        studio.addDevice(synth);
        for (int i = 0; i < kRecords; ++i) {
            auto* input = new PInput(listener, ("In " + std::to_string(i)).c_str());
            (void)listener->addInput(input, false);
            (void)studio.connect(input, PPortAddress("Synth", portName(i % kRegistrations).c_str()));
        }
        state.ResumeTiming();
        for (int i = 0; i < kRegistrations; ++i)
            (void)synth->addOutput(new POutput(synth, portName(i).c_str()), true);
        state.PauseTiming();
        (void)studio.removeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(RegisterPortsAgainstRecords)->Unit(benchmark::kMillisecond);

void HashLookUpsOfTheRecordsNames(benchmark::State& state)
{
    std::unordered_map<std::string, int> records;
    for (int i = 0; i < kRecords; ++i)
        records.emplace("Synth/" + portName(i), i);
    std::vector<std::string> names;
    for (int i = 0; i < kRecords; ++i)
        names.push_back("Synth/" + portName(i % kRegistrations));
    for (auto _ : state)
        for (int r = 0; r < kRegistrations; ++r)
            for (const std::string& name : names)
                benchmark::DoNotOptimize(records.find(name));
}
BENCHMARK(HashLookUpsOfTheRecordsNames)->Unit(benchmark::kMillisecond);

} // namespace
