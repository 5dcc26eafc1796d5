// Fuzz target: the archived form of a SysEx chunk (two lengths, then the bytes), read into a chunk
// that then has its bytes walked and written again; seeds are chunks our writer stored.
#include "fuzzsupport.h"

#include <vector>

#include "devices/pmidievent.h"
#include "frame/base/fref.h"

namespace {

void addChunkSeed(const std::string& name, const std::vector<uint8_t>& bytes)
{
    FRef<PSysexChunk> chunk = FRef<PSysexChunk>::adopt(new PSysexChunk(bytes.data(), int32_t(bytes.size())));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        (void)chunk->writeTo(writer);
    }
    fuzz::addSeed(name, stream);
}

} // namespace

void fuzz::makeSeeds()
{
    addChunkSeed("empty", {});
    addChunkSeed("identity", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    std::vector<uint8_t> dump(600, 0x11);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    addChunkSeed("bulkdump", dump);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream in(reinterpret_cast<const char*>(data), int64_t(size));
    FObjectArchive reader(&in, false);
    FRef<PSysexChunk> chunk = FRef<PSysexChunk>::adopt(new PSysexChunk);
    if (chunk->readFrom(reader)) {
        const int32_t total = chunk->getTotalLength();
        if (total > int32_t(size))
            __builtin_trap(); // more bytes than the record held
        (void)chunk->isComplete();
        (void)chunk->getByte(total - 1);
        FMemoryStream out;
        FObjectArchive writer(&out, true);
        (void)chunk->writeTo(writer);
    }
    return 0;
}
