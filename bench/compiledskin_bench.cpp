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
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uicompiledskin.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fmemorystream.h"

namespace {

constexpr int kBitmaps = 300;
constexpr int kTemplates = 100;

std::string pngOf(int w, int h, uint8_t shade)
{
    FRef<UDIBitmap> bitmap = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(w, h), 32));
    uint8_t* bits = bitmap->getBits();
    for (int i = 0; i < w * h * 4; ++i)
        bits[i] = static_cast<uint8_t>(shade + i);
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    PngFileHandler handler;
    (void)handler.writeBitmap(bitmap.get(), stream.get());
    return std::string(stream->getBuffer(), static_cast<size_t>(stream->getSize()));
}

// The skin folder and, below it, the home that holds the compiled skin; made once per run.
const std::filesystem::path& skinFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("oxbeam-compiled-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "skin" / "images");
        ::setenv("OXBEAM_HOME", (path / "home").c_str(), 1);
        std::string xml = "<skin>\n<header><info name=\"Skin-Name\" value=\"Bench\"/></header>\n<resources>\n";
        for (int i = 0; i < kBitmaps; ++i) {
            const std::string file = "images/b" + std::to_string(i) + ".png";
            std::ofstream(path / "skin" / file, std::ios::binary) << pngOf(32, 24, static_cast<uint8_t>(i));
            xml += "  <bitmap name=\"b" + std::to_string(i) + "\" path=\"" + file + "\" mask=\"#FF00FF\"/>\n";
        }
        xml += "</resources>\n<scheme><color name=\"buttonface\" value=\"#404850\"/></scheme>\n<templates>\n";
        for (int t = 0; t < kTemplates; ++t) {
            xml += "  <template name=\"T" + std::to_string(t) + "\" title=\"Panel " + std::to_string(t) + "\" background=\"b" +
                   std::to_string(t) + "\">\n";
            for (int c = 0; c < 10; ++c)
                xml += "    <slider name=\"s" + std::to_string(c) + "\" size=\"" + (c ? "s" + std::to_string(c - 1) + ".right+4" : "4") +
                       ",4,20,100\" style=\"vertical\" handle=\"b" + std::to_string((t + c) % kBitmaps) + "\" background=\"b" +
                       std::to_string((t * 3 + c) % kBitmaps) + "\"/>\n";
            xml += "    <row><label title=\"Name\"/><edit name=\"e\" size=\"0,0,80,20\"/></row>\n  </template>\n";
        }
        xml += "</templates>\n</skin>\n";
        std::ofstream(path / "skin" / "skin.xml", std::ios::binary) << xml;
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
