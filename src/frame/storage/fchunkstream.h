// FChunkStream: writes and reads the form and chunk headers of chunk files (a "RIFF" form whose size
// counts the bytes after the form type, then chunks of identifier, size and data, unpadded).
#pragma once

#include <cstdint>

#include "frame/storage/fseekmode.h"

class FStream;

// The identifier of four characters: the first is the most significant byte.
constexpr uint32_t fChunkId(const char (&text)[5])
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// A helper bound to a stream it does not own, used by one writer or reader on its thread. Sizes are
// written as 0 first and patched when the form or chunk ends, so a written stream must seek back.
class FChunkStream {
public:
    static constexpr uint32_t kRiff = fChunkId("RIFF");

    explicit FChunkStream(FStream* stream) : stream_(stream) {}

    FStream* getStream() const { return stream_; }

    bool beginForm(uint32_t formType, int32_t size);
    // Patches the form size (end − 12) and leaves the stream after the size field.
    bool endForm();
    bool beginChunk(uint32_t id, int32_t size);
    // Patches the size of the chunk begun last; the stream ends where it was.
    bool endChunk();
    bool beginListChunk(uint32_t id, uint32_t listType, int32_t size);
    bool endListChunk();

    bool readFormHeader(uint32_t* formType, int32_t* size);
    bool readChunkHeader(uint32_t* id, int32_t* size);
    bool readListHeader(uint32_t* id, uint32_t* listType, int32_t* size);

    int64_t seek(int64_t offset, FSeekMode mode);

private:
    // Writes a size field at `at` and returns to `back`; false when it does not fit 32 bits.
    bool patchSize(int64_t at, int64_t size, int64_t back);

    FStream* stream_;
    int64_t chunkStart_ = -1;
    int64_t listStart_ = -1;
};
