// Loading a skin of 300 bitmaps and 100 templates: our reader (text only, and with every bitmap
// resolved) against `xmllint --noout` on the same skin.xml, all in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "benchskin.h"

namespace {

using benchskin::kBitmaps;

// The skin folder, written once per run.
const std::filesystem::path& skinFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("oxbeam-skin-bench-" + std::to_string(::getpid()));
        benchskin::writeSkin(path);
        std::atexit([] { std::filesystem::remove_all(skinFolder()); });
        return path;
    }();
    return folder;
}

void BM_ReadSkinText(benchmark::State& state)
{
    const std::string path = (skinFolder() / "skin.xml").string();
    UIWizard* wizard = UIWizard::getInstance();
    for (auto _ : state)
        if (!wizard->loadDescription(path.c_str()))
            state.SkipWithError(wizard->getErrorText().c_str());
    state.SetLabel(std::to_string(std::filesystem::file_size(path) / 1024) + " KiB");
}
BENCHMARK(BM_ReadSkinText)->Unit(benchmark::kMillisecond);

void BM_ReadSkinAndResolveBitmaps(benchmark::State& state)
{
    const std::string path = (skinFolder() / "skin.xml").string();
    UIWizard* wizard = UIWizard::getInstance();
    for (auto _ : state) {
        if (!wizard->loadDescription(path.c_str()))
            state.SkipWithError(wizard->getErrorText().c_str());
        for (int i = 0; i < kBitmaps; ++i)
            benchmark::DoNotOptimize(wizard->getDescription()->getBitmap(("b" + std::to_string(i)).c_str()));
    }
}
BENCHMARK(BM_ReadSkinAndResolveBitmaps)->Unit(benchmark::kMillisecond);

// The peer: a separate program that only checks the text is well formed.
void BM_XmllintNoout(benchmark::State& state)
{
    if (std::system("command -v xmllint > /dev/null") != 0) {
        state.SkipWithError("xmllint is not installed");
        return;
    }
    const std::string command = "xmllint --noout '" + (skinFolder() / "skin.xml").string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xmllint failed");
}
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond);

} // namespace
