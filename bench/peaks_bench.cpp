// Clip audio costs: the peaks of a 10-minute 16-bit stereo file against `sox <file> -n stat` over the
// same file, and a cluster read of 1000 segments against one segment over the same frames.
#include <benchmark/benchmark.h>

#include "benchprocess.h"
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/cluster/audiocluster.h"
#include "audiofile/peaks/audioimage.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

namespace {

constexpr int kRate = 44100;
constexpr int64_t kBlock = 16384;

std::string benchFolder()
{
    const auto dir = std::filesystem::temp_directory_path() / ("peaks-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

FRef<AudioFile> stereoFile(const std::string& path, int seconds)
{
    auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
    auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
    file->setChannels(2);
    file->create();
    std::vector<int16_t> block(static_cast<size_t>(2 * kBlock));
    for (int64_t at = 0; at < int64_t(kRate) * seconds; at += kBlock) {
        for (int64_t i = 0; i < kBlock; ++i) {
            block[size_t(2 * i)] = static_cast<int16_t>(20000 * std::sin(0.01 * double(at + i)));
            block[size_t(2 * i + 1)] = static_cast<int16_t>(15000 * std::sin(0.003 * double(at + i)));
        }
        file->write(kBlock, block.data());
    }
    file->close();
    return file;
}

double secondsOf(const std::function<void()>& work)
{
    const auto began = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void PeaksAgainstSoxStat(benchmark::State& state)
{
    const std::string dir = benchFolder();
    const std::string path = dir + "/ten-minutes.wav";
    FRef<AudioFile> file = stereoFile(path, 600);
    double ours = 0, sox = 0;
    for (auto _ : state) {
        ours += secondsOf([&] {
            auto image = FRef<AudioImage>::adopt(new AudioImage(file.get(), nullptr, false));
            benchmark::DoNotOptimize(image->compute(0, 0));
        });
        const double seconds = benchprocess::runTimed({"sox", path, "-n", "stat"});
        if (seconds < 0) {
            state.SkipWithError("sox failed (is it installed?)");
            break;
        }
        sox += seconds;
    }
    state.counters["peaks_s"] = ours / double(state.iterations());
    state.counters["sox_stat_s"] = sox / double(state.iterations());
    state.counters["speed_vs_sox"] = sox / ours;
    std::filesystem::remove_all(dir);
}
BENCHMARK(PeaksAgainstSoxStat)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same 60 seconds read in blocks through a cluster of one segment and through one cut into 1000
// segments that each continue where the last ended (as edits with undo leave them).
void ClusterOfThousandSegmentsAgainstOne(benchmark::State& state)
{
    const std::string dir = benchFolder();
    FRef<AudioFile> file = stereoFile(dir + "/minute.wav", 60);
    auto one = FRef<AudioCluster>::adopt(new AudioCluster(file.get()));
    auto cut = FRef<AudioCluster>::adopt(new AudioCluster(file.get()));
    const int64_t length = file->getLength();
    // Segments alternate between the file and a copy of it, so that no merge joins them.
    FRef<AudioFile> twin = stereoFile(dir + "/twin.wav", 60);
    auto other = FRef<AudioCluster>::adopt(new AudioCluster(twin.get()));
    const int64_t piece = length / 1000;
    for (int64_t i = 1; i < 1000; i += 2) {
        auto part = FRef<AudioCluster>::adopt(other->copyRange(i * piece, piece));
        cut->replaceRange(i * piece, piece, part.get());
    }
    std::vector<int16_t> block(static_cast<size_t>(2 * kBlock));
    auto readAll = [&](AudioCluster& cluster) {
        cluster.open(AudioStream::kOpenRead);
        for (int64_t at = 0; at < length; at += kBlock)
            benchmark::DoNotOptimize(cluster.read(std::min(kBlock, length - at), block.data()));
        cluster.close();
    };
    double oneSeconds = 0, cutSeconds = 0;
    for (auto _ : state) {
        oneSeconds += secondsOf([&] { readAll(*one); });
        cutSeconds += secondsOf([&] { readAll(*cut); });
    }
    state.counters["segments"] = static_cast<double>(cut->getSegments().size());
    state.counters["one_segment_s"] = oneSeconds / double(state.iterations());
    state.counters["thousand_segments_s"] = cutSeconds / double(state.iterations());
    state.counters["slowdown"] = cutSeconds / oneSeconds;
    std::filesystem::remove_all(dir);
}
BENCHMARK(ClusterOfThousandSegmentsAgainstOne)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
