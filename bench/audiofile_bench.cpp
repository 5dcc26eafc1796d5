// Audio file costs against independent tools: reading 16-bit stereo as float through an accessor
// against libsndfile's sf_readf_float, high-quality 44.1 to 48 kHz conversion against sox, and
// 24-bit to float conversion against a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include "benchprocess.h"
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audiofile/audioaccessor.h"
#include "audiofile/audioconverter.h"
#include "audiofile/audiofile.h"
#include "audiofile/samplewidth.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 30;
constexpr int64_t kBlock = 4096;

std::string benchFolder()
{
    const auto dir = std::filesystem::temp_directory_path() / ("audiofile-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A 16-bit stereo file of a sine, written by our own writer.
std::string stereoFile(const std::string& dir)
{
    const std::string path = dir + "/stereo16.wav";
    auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
    auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
    file->setChannels(2);
    file->create();
    std::vector<int16_t> block(static_cast<size_t>(2 * kBlock));
    for (int64_t at = 0; at < int64_t(kRate) * kSeconds; at += kBlock) {
        for (int64_t i = 0; i < kBlock; ++i)
            block[size_t(2 * i)] = block[size_t(2 * i + 1)] = static_cast<int16_t>(20000 * std::sin(0.01 * double(at + i)));
        file->write(kBlock, block.data());
    }
    file->close();
    return path;
}

double secondsOf(const std::function<void()>& work)
{
    const auto began = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The whole file read as float in blocks, by an accessor and by libsndfile, in turn.
void AccessorFloatAgainstLibsndfile(benchmark::State& state)
{
    const std::string dir = benchFolder();
    const std::string path = stereoFile(dir);
    std::vector<float> block(static_cast<size_t>(2 * kBlock));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += secondsOf([&] {
            auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
            auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
            AudioAccessor accessor(file.get(), 2, 0);
            accessor.setBitsPerSample(32);
            accessor.setSampleFormat(AudioStream::kFloat);
            accessor.setFrameSize(8);
            while (accessor.read(kBlock, block.data()) > 0)
                benchmark::DoNotOptimize(block.data());
        });
        theirs += secondsOf([&] {
            SF_INFO info{};
            SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
            while (sf_readf_float(file, block.data(), kBlock) > 0)
                benchmark::DoNotOptimize(block.data());
            sf_close(file);
        });
    }
    state.counters["accessor_s"] = ours / double(state.iterations());
    state.counters["libsndfile_s"] = theirs / double(state.iterations());
    state.counters["speed_vs_libsndfile"] = theirs / ours;
    std::filesystem::remove_all(dir);
}

// High-quality 44.1 to 48 kHz of 16-bit stereo: the converter in blocks, against sox's rate change
// of the same file (its whole process, reading and writing included).
void HighQualityRateAgainstSox(benchmark::State& state)
{
    const std::string dir = benchFolder();
    const std::string path = stereoFile(dir);
    const int64_t frames = int64_t(kRate) * kSeconds;
    std::vector<int16_t> input(static_cast<size_t>(2 * frames));
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<int16_t>(20000 * std::sin(0.01 * double(i / 2)));
    std::vector<int16_t> output(static_cast<size_t>(2 * (kBlock * 2 + 64)));
    double ours = 0, sox = 0;
    for (auto _ : state) {
        ours += secondsOf([&] {
            AudioConverter converter(1);
            converter.source = {44100.0f, 4, 16, 1, 0, 2, 0};
            converter.target = {48000.0f, 4, 16, 1, 0, 2, 0};
            for (int64_t at = 0; at < frames; at += kBlock) {
                int64_t n = std::min(kBlock, frames - at);
                converter.convert(output.data(), input.data() + 2 * at, n, at + n == frames);
                benchmark::DoNotOptimize(output.data());
            }
        });
        const double seconds = benchprocess::runTimed({"sox", path, "-r", "48000", dir + "/sox48.wav"});
        if (seconds < 0) {
            state.SkipWithError("sox failed (is it installed?)");
            break;
        }
        sox += seconds;
    }
    state.counters["converter_s"] = ours / double(state.iterations());
    state.counters["sox_s"] = sox / double(state.iterations());
    state.counters["time_vs_sox"] = ours / sox;
    std::filesystem::remove_all(dir);
}

// 24-bit samples to floats against copying the same bytes.
void Width24ToFloatAgainstCopy(benchmark::State& state)
{
    const int64_t samples = int64_t(kRate) * 10 * 2;
    std::vector<uint8_t> input(static_cast<size_t>(samples * 3), 0x35), copy(input.size());
    std::vector<float> output(static_cast<size_t>(samples));
    // The fastest of the runs of each: the machine is shared, and a slow run says more about it.
    double ours = 1e9, plain = 1e9;
    for (auto _ : state) {
        ours = std::min(ours, secondsOf([&] {
            samplewidth::convert(input.data(), samplewidth::kS24, output.data(), samplewidth::kF32, samples);
            benchmark::DoNotOptimize(output.data());
        }));
        plain = std::min(plain, secondsOf([&] {
            std::memcpy(copy.data(), input.data(), input.size());
            benchmark::DoNotOptimize(copy.data());
        }));
    }
    state.counters["convert_s"] = ours;
    state.counters["memcpy_s"] = plain;
    state.counters["time_vs_memcpy"] = ours / plain;
}

} // namespace

BENCHMARK(AccessorFloatAgainstLibsndfile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HighQualityRateAgainstSox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Width24ToFloatAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(200);
