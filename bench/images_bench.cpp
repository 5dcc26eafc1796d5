// Image files: decoding a 4000 x 3000 PNG and JPEG from memory, beside the Debian command-line
// decoders (pngtopnm, djpeg) on the same files; their runs include starting the process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/base/finitializer.h"
#include "frame/gui/controls/ugraphicfilehandler.h"
#include "frame/gui/controls/ujpegfilehandler.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/fmemorystream.h"
#include "frame/values/uvalue.h"

namespace {

struct Files {
    std::vector<char> png, jpeg;
    std::string pngPath, jpegPath;
};

// A photo-like picture (smooth gradients with some noise), encoded once by our own writers.
const Files& files()
{
    static Files made = [] {
        FInitializer::runAll();
        UGraphicFileHandler::initRegistry();
        auto* bitmap = new UDIBitmap(UPoint(4000, 3000), 24);
        uint8_t* bits = bitmap->getBits();
        uint32_t noise = 1;
        for (int y = 0; y < 3000; ++y)
            for (int x = 0; x < 4000; ++x) {
                noise = noise * 1664525u + 1013904223u;
                uint8_t* p = bits + size_t(y) * bitmap->getRowBytes() + size_t(x) * 3;
                p[0] = uint8_t(x / 16 + (noise >> 29));
                p[1] = uint8_t(y / 12 + (noise >> 30));
                p[2] = uint8_t((x + y) / 28);
            }
        Files f;
        const auto folder = std::filesystem::temp_directory_path() / "oxbeam-images-bench";
        std::filesystem::create_directories(folder);
        auto encode = [&](const FFileType& type, std::vector<char>& out, const std::string& path) {
            auto* stream = new FMemoryStream;
            stream->setFileType(type);
            writeBitmapToStream(bitmap, stream);
            out.assign(stream->getBuffer(), stream->getBuffer() + stream->getSize());
            stream->release();
            std::ofstream(path, std::ios::binary).write(out.data(), std::streamsize(out.size()));
        };
        auto* jpeg = static_cast<JpegFileHandler*>(UGraphicFileHandler::findHandler(JpegFileHandler::fileType()));
        jpeg->getOption(0)->setValue(90);
        f.pngPath = (folder / "big.png").string();
        f.jpegPath = (folder / "big.jpg").string();
        encode(PngFileHandler::fileType(), f.png, f.pngPath);
        encode(JpegFileHandler::fileType(), f.jpeg, f.jpegPath);
        bitmap->release();
        return f;
    }();
    return made;
}

void decodeOurs(benchmark::State& state, const std::vector<char>& bytes)
{
    for (auto _ : state) {
        auto* stream = new FMemoryStream(bytes.data(), int64_t(bytes.size()));
        UDIBitmap* bitmap = readBitmapFromStream(stream, 0);
        if (!bitmap)
            state.SkipWithError("decode failed");
        else
            bitmap->release();
        stream->release();
    }
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}

void decodeTool(benchmark::State& state, const std::string& command)
{
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("the tool failed");
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}

void BM_DecodePngOurs(benchmark::State& state) { decodeOurs(state, files().png); }
void BM_DecodeJpegOurs(benchmark::State& state) { decodeOurs(state, files().jpeg); }
void BM_DecodePngPngtopnm(benchmark::State& state)
{
    decodeTool(state, "pngtopnm '" + files().pngPath + "' > /dev/null 2>&1");
}
void BM_DecodeJpegDjpeg(benchmark::State& state) { decodeTool(state, "djpeg '" + files().jpegPath + "' > /dev/null"); }

} // namespace

BENCHMARK(BM_DecodePngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePngPngtopnm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegDjpeg)->Unit(benchmark::kMillisecond);
