// The audio engine's costs: one block of a large mix as a share of the block's period, playing and
// stopped, and a whole-process mixdown of 32 stereo files against sox mixing the same files.
#include "vurovo/dummydriver.h"
#include "vurovo/engine.h"
#include "vurovo/vurovo.h"

#include <benchmark/benchmark.h>

#include "benchprocess.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 256;

void noiseInput(void*, float* const* inputs, int count, int frames)
{
    static std::mt19937 random(1);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < frames; ++i)
            inputs[p][i] = d(random);
}

// Opens the engine with `pairs` stereo channels; the dummy driver is suspended so that the benchmark
// calls the engine itself.
void openEngine(int pairs)
{
    SM_setZORBDriver("Dummy", 0);
    SM_OpenRecord record{};
    record.channels = static_cast<int16_t>(2 * pairs);
    SM_open(&record);
    SM_suspendZORBDriver();
}

// 64 stereo channels, each with four equaliser bands and two sends; `monitored`: each pair plays an
// input.
void setUpMix(bool monitored)
{
    for (int c = 0; c < 128; ++c) {
        if (c % 2 == 0) {
            SM_setStereo(c, 1);
            SM_setChannelInput(c, c % 8);
            SM_monitor(monitored ? 1 : 0, c);
        }
        SM_setParam(c, SM_PARAM_GAINS, c % 2 ? 0 : 12000, c % 2 ? 12000 : 0, 0);
        for (int b = 0; b < 4; ++b) {
            SM_setParam(c, SM_PARAM_EQ_TYPE, (b + 1) * 6553, 1, b);
            SM_setParam(c, SM_PARAM_EQ_GAIN, 20000, 0, b);
            SM_setParam(c, SM_PARAM_EQ_FREQ, 2000 * (b + 1), 0, b);
            SM_setParam(c, SM_PARAM_EQ_Q, 3000, 0, b);
            SM_setParam(c, SM_PARAM_EQ_BAND_ON, 1, 0, b);
        }
        for (int s = 0; s < 2; ++s) {
            SM_setParam(c, SM_PARAM_SEND_LEVEL, 16000, 0, s);
            SM_setParam(c, SM_PARAM_SEND_ON, 1, 0, s);
        }
    }
    SM_setParam(-1, SM_PARAM_FX_ON, 1, 0, 0);
    SM_setParam(-1, SM_PARAM_FX_ON, 1, 0, 1);
}

// Calls the engine for a block of 256 frames for each iteration; the block's cost as a share of its
// period.
void processBlocks(benchmark::State& state)
{
    vurovo::Engine& engine = vurovo::Engine::get();
    std::vector<std::vector<float>> in(8, std::vector<float>(kBlock)), out(8, std::vector<float>(kBlock));
    float* inputs[8];
    float* outputs[8];
    for (int p = 0; p < 8; ++p) {
        inputs[p] = in[p].data();
        outputs[p] = out[p].data();
    }
    noiseInput(nullptr, inputs, 8, kBlock);
    double spent = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        engine.processBlock(inputs, 8, outputs, 8, kBlock, engine.nanoNow());
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        benchmark::DoNotOptimize(outputs[0][0]);
    }
    const double period = double(kBlock) / kRate;
    state.counters["share_of_period_pct"] = 100.0 * spent / double(state.iterations()) / period;
}

// The mix's inputs monitored while playing; on the engine thread alone (argument 0) and with
// threaded processing (1), compared in one run.
void EngineBlock64Stereo(benchmark::State& state)
{
    openEngine(64);
    if (state.range(0) && SM_enableThreadedProcessing(1) != 1) {
        state.SkipWithError("no threaded processing on one processor");
        SM_close();
        return;
    }
    setUpMix(true);
    SM_startNow();
    processBlocks(state);
    SM_stop();
    SM_enableThreadedProcessing(0);
    SM_close();
}
BENCHMARK(EngineBlock64Stereo)->ArgName("threaded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same mix stopped, with no input monitored: what an open engine costs while nothing plays.
void EngineBlock64StereoStopped(benchmark::State& state)
{
    openEngine(64);
    setUpMix(false);
    processBlocks(state);
    SM_close();
}
BENCHMARK(EngineBlock64StereoStopped)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------------ whole-process mixdown against sox

constexpr int kFiles = 32;
constexpr int kSeconds = 20;

void writeWav(const std::string& path, const std::vector<int16_t>& interleaved, int channels)
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(interleaved.size() * 2);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(kRate);
    u32(kRate * 2 * channels);
    u16(static_cast<uint16_t>(2 * channels));
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(interleaved.data()), data);
}

std::string mixFolder()
{
    const auto dir = std::filesystem::temp_directory_path() / ("vurovo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The 32 files, and the exact mix of them: each at 1/32, rounded to the nearest 16-bit step.
std::vector<std::string> makeFiles(const std::string& dir, std::vector<int16_t>& exactMix)
{
    std::vector<std::string> files;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> d(-8000, 8000);
    std::vector<int16_t> samples(size_t(kRate) * kSeconds * 2);
    std::vector<int32_t> sum(samples.size(), 0);
    for (int f = 0; f < kFiles; ++f) {
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(d(random));
            sum[i] += samples[i];
        }
        files.push_back(dir + "/track" + std::to_string(f) + ".wav");
        writeWav(files.back(), samples, 2);
    }
    exactMix.resize(sum.size());
    for (size_t i = 0; i < sum.size(); ++i)
        exactMix[i] = static_cast<int16_t>(std::lrint(double(sum[i]) / kFiles));
    return files;
}

// The largest difference, in 16-bit steps, between a written WAVE file's samples and the exact mix
// (-1 when the file does not hold as many samples).
int errorAgainst(const std::string& path, const std::vector<int16_t>& exact)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t header = 44;
    if (bytes.size() < header + exact.size() * 2)
        return -1;
    int worst = 0;
    for (size_t i = 0; i < exact.size(); ++i) {
        int16_t v;
        std::memcpy(&v, bytes.data() + header + 2 * i, 2);
        worst = std::max(worst, std::abs(int(v) - int(exact[i])));
    }
    return worst;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The same 32 stereo 16-bit files mixed at 1/32 each into a 16-bit stereo file, by the engine's whole
// process (vurovo_mixdown) and by sox with and without its dither, in turn in each iteration; the
// ratios are medians over the iterations, and each output is compared with the exact mix.
void Mixdown32StereoFilesWholeProcess(benchmark::State& state)
{
    const std::string dir = mixFolder();
    std::vector<int16_t> exact;
    const std::vector<std::string> files = makeFiles(dir, exact);
    std::vector<double> engine, sox, soxPlain;
    const std::string ours = dir + "/engine.wav", theirs = dir + "/sox.wav", plain = dir + "/sox-D.wav";
    for (auto _ : state) {
        std::vector<std::string> run = {VUROVO_MIXDOWN, ours};
        run.insert(run.end(), files.begin(), files.end());
        engine.push_back(benchprocess::runTimed(run));
        std::vector<std::string> mix = {"sox", "-m"};
        mix.insert(mix.end(), files.begin(), files.end());
        mix.insert(mix.end(), {"-b", "16", theirs});
        sox.push_back(benchprocess::runTimed(mix));
        mix.insert(mix.begin() + 1, "-D");
        mix.back() = plain;
        soxPlain.push_back(benchprocess::runTimed(mix));
        if (engine.back() < 0 || sox.back() < 0 || soxPlain.back() < 0) {
            state.SkipWithError("a mixdown process failed (is sox installed?)");
            break;
        }
        state.SetIterationTime(engine.back());
    }
    std::vector<double> ratio, ratioPlain;
    for (size_t i = 0; i < engine.size(); ++i) {
        ratio.push_back(sox[i] / engine[i]);
        ratioPlain.push_back(soxPlain[i] / engine[i]);
    }
    state.counters["engine_s"] = median(engine);
    state.counters["sox_s"] = median(sox);
    state.counters["sox_D_s"] = median(soxPlain);
    state.counters["speedup_vs_sox"] = median(ratio);
    state.counters["speedup_vs_sox_D"] = median(ratioPlain);
    state.counters["engine_max_error_steps"] = errorAgainst(ours, exact);
    state.counters["sox_max_error_steps"] = errorAgainst(theirs, exact);
    state.counters["sox_D_max_error_steps"] = errorAgainst(plain, exact);
    std::filesystem::remove_all(dir);
}
BENCHMARK(Mixdown32StereoFilesWholeProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
