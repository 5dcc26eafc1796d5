// Files per second of the file finder beside `find` over the same tree (about 6000 entries in a
// private temporary folder): both list every entry whose name contains "take".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/cmfilenamefilter.h"
#include "frame/gui/controls/ufilefinder.h"
#include "frame/storage/fnpath.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 60;
constexpr int kFilesPerFolder = 100;

// The tree, made once; removed at exit.
const fs::path& tree()
{
    static struct Tree {
        fs::path root;
        Tree()
        {
            std::string pattern = (fs::temp_directory_path() / "oxbeam-finder-bench-XXXXXX").string();
            root = ::mkdtemp(pattern.data());
            for (int f = 0; f < kFolders; ++f) {
                const fs::path folder = root / ("session " + std::to_string(f)) / "Audio";
                fs::create_directories(folder);
                for (int i = 0; i < kFilesPerFolder; ++i)
                    std::ofstream(folder / ((i % 2 ? "take " : "mix ") + std::to_string(i) + ".wav")) << "x";
            }
        }
        ~Tree() { fs::remove_all(root); }
    } made;
    return made.root;
}

constexpr int64_t kEntries = int64_t(kFolders) * (kFilesPerFolder + 2);

void BM_FileFinder(benchmark::State& state)
{
    auto folder = FRef<FNPath>::adopt(new FNPath(tree().c_str(), FPath::kFolder));
    int64_t found = 0;
    for (auto _ : state) {
        auto* filter = new CmFileNameFilter("take");
        filter->setSearchFolder(folder.get());
        auto finder = FRef<UFileFinder>::adopt(new UFileFinder(filter));
        filter->applyEditor(nullptr, false);
        finder->search(filter, nullptr);
        found = finder->countResults();
        FMessenger::dispatchMessages();
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["entries/s"] = benchmark::Counter(static_cast<double>(kEntries * state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_Find(benchmark::State& state)
{
    const std::string command = "find '" + tree().string() + "' -name '*take*' | wc -l";
    int64_t found = 0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        long long lines = 0;
        if (pipe) {
            if (std::fscanf(pipe, "%lld", &lines) != 1)
                lines = 0;
            ::pclose(pipe);
        }
        found = lines;
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["entries/s"] = benchmark::Counter(static_cast<double>(kEntries * state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_FileFinder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime(); // find runs in a child process
