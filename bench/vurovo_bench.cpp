// The audio engine's costs: one block of a large mix as a share of the block's period, and an
// offline mixdown of 32 stereo files against sox mixing the same files.
#include "vurovo/dummydriver.h"
#include "vurovo/engine.h"
#include "vurovo/vurovo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// One block of 64 stereo channels, each with four equaliser bands and two sends, at 256 frames; on
// the engine thread alone (argument 0) and with threaded processing (1), compared in one run.
void EngineBlock64Stereo(benchmark::State& state)
{
    openEngine(64);
    if (state.range(0) && SM_enableThreadedProcessing(1) != 1) {
        state.SkipWithError("no threaded processing on one processor");
        SM_close();
        return;
    }
    for (int c = 0; c < 128; ++c) {
        if (c % 2 == 0) {
            SM_setStereo(c, 1);
            SM_setChannelInput(c, c % 8);
            SM_monitor(1, c);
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
    vurovo::Engine& engine = vurovo::Engine::get();
    std::vector<std::vector<float>> in(8, std::vector<float>(kBlock)), out(8, std::vector<float>(kBlock));
    float* inputs[8];
    float* outputs[8];
    for (int p = 0; p < 8; ++p) {
        inputs[p] = in[p].data();
        outputs[p] = out[p].data();
    }
    noiseInput(nullptr, inputs, 8, kBlock);
    SM_startNow();
    double spent = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        engine.processBlock(inputs, 8, outputs, 8, kBlock, engine.nanoNow());
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        benchmark::DoNotOptimize(outputs[0][0]);
    }
    const double period = double(kBlock) / kRate;
    state.counters["share_of_period_pct"] = 100.0 * spent / double(state.iterations()) / period;
    SM_stop();
    SM_enableThreadedProcessing(0);
    SM_close();
}
BENCHMARK(EngineBlock64Stereo)->ArgName("threaded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------------ offline mixdown against sox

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

std::vector<std::string> makeFiles(const std::string& dir)
{
    std::vector<std::string> files;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> d(-8000, 8000);
    std::vector<int16_t> samples(size_t(kRate) * kSeconds * 2);
    for (int f = 0; f < kFiles; ++f) {
        for (auto& s : samples)
            s = static_cast<int16_t>(d(random));
        files.push_back(dir + "/track" + std::to_string(f) + ".wav");
        writeWav(files.back(), samples, 2);
    }
    return files;
}

std::vector<std::string>* mixFiles = nullptr;

int fileFeeder(int32_t from, int32_t to, int32_t channel)
{
    const int file = channel / 2;
    const int64_t length = int64_t(kRate) * kSeconds;
    if (channel % 2 || file >= kFiles || from >= length)
        return 1;
    SM_Segment s{};
    s.sampleRate = kRate;
    s.path = (*mixFiles)[file].c_str();
    s.channel = channel;
    s.start = 0;
    s.length = static_cast<int32_t>(length);
    s.dataReference = 44;
    s.bitsPerSample = 16;
    s.sampleCode = 4;
    s.channels = 2;
    s.formatClass = 1;
    s.gain = s.gain2 = 1.0f / kFiles;
    (void)to;
    SM_append_segment(&s);
    return 1;
}

// The master output, written as a 16-bit stereo file as sox writes its mix.
FILE* mixOutput = nullptr;

void writeMaster(void*, const float* const* outputs, int, int frames)
{
    int16_t buffer[2 * 4096];
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c) {
            const float v = std::clamp(outputs[c][i], -1.0f, 1.0f);
            buffer[2 * i + c] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
    std::fwrite(buffer, 4, static_cast<size_t>(frames), mixOutput);
}

double runSox(const std::vector<std::string>& files, const std::string& out)
{
    std::vector<std::string> argv = {"sox", "-m"};
    argv.insert(argv.end(), files.begin(), files.end());
    argv.push_back(out);
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp("sox", raw.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void OfflineMixdown32StereoFiles(benchmark::State& state)
{
    const std::string dir = mixFolder();
    std::vector<std::string> files = makeFiles(dir);
    mixFiles = &files;
    openEngine(kFiles);
    for (int c = 0; c < 2 * kFiles; c += 2) {
        SM_setStereo(c, 1);
        SM_setParam(c, SM_PARAM_GAINS, 16384, 0, 0);
        SM_setParam(c + 1, SM_PARAM_GAINS, 0, 16384, 0);
    }
    SM_install_feeder(&fileFeeder);
    vurovo::Engine::get().outputTap.store(&writeMaster);
    double engineSeconds = 0, soxSeconds = 0;
    for (auto _ : state) {
        const std::string out = dir + "/engine.raw";
        mixOutput = std::fopen(out.c_str(), "wb");
        const auto began = std::chrono::steady_clock::now();
        SM_OfflineRequest request{};
        request.firstFrame = 0;
        request.endFrame = kRate * kSeconds;
        SM_processOffline(&request);
        std::fclose(mixOutput);
        engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.PauseTiming();
        soxSeconds += runSox(files, dir + "/sox.wav");
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["engine_s"] = engineSeconds / n;
    state.counters["sox_s"] = soxSeconds / n;
    state.counters["engine_speedup_vs_sox"] = soxSeconds > 0 ? soxSeconds / engineSeconds : 0;
    vurovo::Engine::get().outputTap.store(nullptr);
    SM_install_feeder(nullptr);
    SM_close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(OfflineMixdown32StereoFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
