// Fuzz target: cursor files read from a stream (the header, the picture entry and both masks).
#include "fuzzsupport.h"

#include <vector>

#include "frame/gui/core/ucursor.h"
#include "frame/storage/fmemorystream.h"

void fuzz::makeSeeds()
{
    // One 32 x 32 monochrome cursor with its hot spot at (3, 4): header, entry, picture header, the
    // two-colour table, the XOR mask and the AND mask.
    std::vector<uint8_t> file = {0, 0, 2, 0, 1, 0, 32, 32, 2, 0, 3, 0, 4, 0, 0x30, 1, 0, 0, 22, 0, 0, 0};
    const uint8_t header[] = {40, 0, 0, 0, 32, 0, 0, 0, 64, 0, 0, 0, 1, 0, 1, 0};
    file.insert(file.end(), std::begin(header), std::end(header));
    file.resize(22 + 48, 0);
    file.insert(file.end(), 128, 0x0F);
    file.insert(file.end(), 128, 0xF0);
    addSeed("cursor", file.data(), file.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* stream = new FMemoryStream(data, static_cast<int64_t>(size));
    if (UCursor* cursor = UCursor::loadStream(*stream))
        cursor->release();
    stream->release();
    return 0;
}
