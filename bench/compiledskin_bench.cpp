// Loading a skin of 300 bitmaps and 100 templates from its compiled cache against parsing its
// text, in one run: the description alone, and with every bitmap resolved (decoded from PNG files
// for the text, copied from the carried pixels for the cache).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uicompiledskin.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/gui/skins/uiwizard.h"
#include "benchskin.h"

namespace {

using benchskin::kBitmaps;

// The skin folder and, below it, the home that holds the compiled skin; made once per run.
const std::filesystem::path& skinFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("oxbeam-compiled-bench-" + std::to_string(::getpid()));
        ::setenv("OXBEAM_HOME", (path / "home").c_str(), 1);
        benchskin::writeSkin(path / "skin");
        std::atexit([] { std::filesystem::remove_all(skinFolder()); });
        return path;
    }();
    return folder;
}

std::string skinPath() { return (skinFolder() / "skin" / "skin.xml").string(); }

UIDescription* parseText()
{
    std::string name;
    auto files = USkinFiles::openSkin(skinPath().c_str(), name);
    return UIWizard::getInstance()->readDescription(files, name.c_str(), 0);
}

// Compiles the skin once; the cache carries every picture.
bool compileOnce()
{
    static const bool compiled = [] {
        std::unique_ptr<UIDescription> description(parseText());
        return description && writeCompiledSkin(*description, skinPath().c_str());
    }();
    return compiled;
}

void resolveAll(UIDescription& description)
{
    for (int i = 0; i < kBitmaps; ++i)
        benchmark::DoNotOptimize(description.getBitmap(("b" + std::to_string(i)).c_str()));
}

void BM_SkinFromText(benchmark::State& state)
{
    for (auto _ : state)
        std::unique_ptr<UIDescription>(parseText()).reset();
}
BENCHMARK(BM_SkinFromText)->Unit(benchmark::kMillisecond);

void BM_SkinFromCompiled(benchmark::State& state)
{
    if (!compileOnce()) {
        state.SkipWithError("the skin could not be compiled");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<UIDescription> description(readCompiledSkin(skinPath().c_str(), false));
        if (!description)
            state.SkipWithError("the compiled skin was refused");
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(getCompiledSkinPath(skinPath().c_str())) / 1024) + " KiB");
}
BENCHMARK(BM_SkinFromCompiled)->Unit(benchmark::kMillisecond);

void BM_SkinFromTextWithBitmaps(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<UIDescription> description(parseText());
        resolveAll(*description);
    }
}
BENCHMARK(BM_SkinFromTextWithBitmaps)->Unit(benchmark::kMillisecond);

void BM_SkinFromCompiledWithBitmaps(benchmark::State& state)
{
    if (!compileOnce()) {
        state.SkipWithError("the skin could not be compiled");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<UIDescription> description(readCompiledSkin(skinPath().c_str(), false));
        if (!description) {
            state.SkipWithError("the compiled skin was refused");
            return;
        }
        resolveAll(*description);
    }
}
BENCHMARK(BM_SkinFromCompiledWithBitmaps)->Unit(benchmark::kMillisecond);

} // namespace
