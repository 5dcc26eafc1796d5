// Fuzz target: the block archive of older files, read only (this program writes none, so its
// seeds are blocks put together here from the format's parts).
#include "fuzzsupport.h"

#include <string>

#include "frame/base/cmobject.h"
#include "frame/storage/fblockarchive.h"
#include "frame/storage/fmemorystream.h"

namespace {

// Big-endian fields of a block.
struct Bytes {
    std::string data;
    Bytes& u16(uint32_t v)
    {
        data += char(v >> 8);
        data += char(v);
        return *this;
    }
    Bytes& u32(uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            data += char(v >> shift);
        return *this;
    }
    Bytes& str(const std::string& text)
    {
        u32(uint32_t(text.size() + 1));
        data += text;
        data += '\0';
        return *this;
    }
};

// A block with its class records (name, version) and a payload of slots.
std::string block(uint32_t magic, const char* const* classes, int count, const std::string& payload)
{
    Bytes header;
    header.u32(uint32_t(count));
    for (int i = 0; i < count; ++i)
        header.str(classes[i]).u32(uint32_t(-1)).u16(0);
    Bytes result;
    result.u32(magic).u32(uint32_t(8 + header.data.size() + payload.size()));
    return result.data + header.data + payload;
}

} // namespace

void fuzz::makeSeeds()
{
    const char* const classes[] = {"FAttributes", "FMemoryStream"};
    // A new object of each class, a null slot and a back reference to the first object.
    Bytes payload;
    payload.u16(0).u32(4).u32(0);
    payload.u16(1).u32(4).u32(0);
    payload.u16(FBlockArchive::kNullCode);
    payload.u16(FBlockArchive::kReferenceCode).u32(0);
    addSeed("block", block(FBlockArchive::kBlockMagic, classes, 2, payload.data));
    addSeed("old", block(FBlockArchive::kOldBlockMagic, classes, 1, Bytes().u16(FBlockArchive::kNullCode).data));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* stream = new FMemoryStream(data, static_cast<int64_t>(size));
    stream->swapBytes = 1;
    {
        FBlockArchive reader(stream, false);
        for (int i = 0; i < 16 && reader.error == 0 && stream->getPosition() < stream->getSize(); ++i)
            if (CmObject* object = reader.readSharedObject(nullptr))
                object->release();
    }
    stream->release();
    return 0;
}
