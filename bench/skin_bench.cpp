// Loading a skin of 300 bitmaps and 100 templates: our reader (text only, and with every bitmap
// resolved) against `xmllint --noout` on the same skin.xml, all in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "frame/base/fref.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uidescription.h"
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
    handler.writeBitmap(bitmap.get(), stream.get());
    return std::string(stream->getBuffer(), static_cast<size_t>(stream->getSize()));
}

// The skin folder, written once per run.
const std::filesystem::path& skinFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("oxbeam-skin-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "images");
        std::string xml = "<skin>\n<header><info name=\"Skin-Name\" value=\"Bench\"/></header>\n<resources>\n";
        for (int i = 0; i < kBitmaps; ++i) {
            const std::string file = "images/b" + std::to_string(i) + ".png";
            std::ofstream(path / file, std::ios::binary) << pngOf(32, 24, static_cast<uint8_t>(i));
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
        std::ofstream(path / "skin.xml", std::ios::binary) << xml;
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
