// Fuzz target: a compressed stream read back through the compression engine.
#include "fuzzsupport.h"

#include <string>

#include "frame/storage/fcompressionstream.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/pzlibcompressor.h"

namespace {

bool registered()
{
    static const bool done = PZlibCompressor::registerComponent();
    return done;
}

} // namespace

void fuzz::makeSeeds()
{
    registered();
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "a line of text that repeats " + std::to_string(i % 7) + "\n";
    for (float level : {0.0f, 1.0f}) {
        FMemoryStream packed;
        {
            FCompressionStream stream(&packed);
            stream.beginCompression(level);
            stream.write(text.data(), static_cast<int32_t>(text.size()));
            stream.endCompression();
        }
        addSeed(level == 0.0f ? "fast" : "small", packed);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!registered())
        return 0;
    auto* inner = new FMemoryStream(data, static_cast<int64_t>(size));
    {
        auto* stream = new FCompressionStream(inner);
        if (stream->beginDecompression(-1)) {
            char buffer[4096];
            int64_t total = 0;
            int32_t got = 0;
            while ((got = stream->read(buffer, sizeof buffer)) > 0 && total < (int64_t(64) << 20))
                total += got;
            (void)stream->seek(0, FSeekMode::kSet); // a memory stream always rewinds
            stream->read(buffer, 16);
        }
        stream->release();
    }
    inner->release();
    return 0;
}
