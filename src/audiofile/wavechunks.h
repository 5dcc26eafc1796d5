// The RIFF chunk walk of WAVE files, shared by the header reader and the header update: chunk
// headers, the step to the next chunk, the "fmt " fields and the cue points of a file's loops.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/storage/fstream.h"

class AudioFile;

namespace wavechunks {

struct Chunk {
    char id[4] = {};
    uint32_t size = 0;
    int64_t position = 0;

    bool is(const char* name) const;
};

// The fields of a "fmt " chunk.
struct Format {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint32_t avgBytesPerSec = 88200;
    uint16_t blockAlign = 2;
    uint16_t bits = 16;
    std::vector<uint8_t> extra;

    // The chunk's size as written: 16, or 18 and the extra bytes when the tag is above 1.
    uint32_t chunkSize() const;
};

// Reads the identifier and size of the chunk at `position`; false when the stream has no full header there.
bool readHeader(FStream& stream, int64_t position, Chunk& chunk);

// Whether four printable characters (a chunk identifier) stand at the position.
bool isChunkAt(FStream& stream, int64_t position);

// Whether a chunk header stands at the position whose chunk ends inside the file.
bool isWholeChunkAt(FStream& stream, int64_t position, int64_t fileSize);

// Where the chunk after this one starts: a RIFF header is 12 bytes; other chunks are followed by a
// pad byte after an odd size when no identifier of printable characters stands at the unpadded
// position. -1 when that position does not advance or lies beyond the file (fileSize).
int64_t next(FStream& stream, const Chunk& chunk, int64_t fileSize);

// What a chunk walk does after a chunk.
enum class Step { kNext, kDone, kFailed };

// Walks the chunks from the file's start: reads each header, hands the chunk and the position of
// the one after it (-1 when there is none to go to) to visit with the stream standing behind the
// header, and goes on while visit answers kNext. True when visit answered kDone; false when it
// failed, a header could not be read or the walk could not go on.
template <class Visit>
bool walk(FStream& stream, int64_t fileSize, Visit visit)
{
    int64_t position = 0;
    for (;;) {
        Chunk chunk;
        if (!readHeader(stream, position, chunk))
            return false;
        const int64_t nextPosition = next(stream, chunk, fileSize);
        if (stream.seek(position + 8, FSeekMode::kSet) != position + 8)
            return false;
        const Step step = visit(chunk, nextPosition);
        if (step != Step::kNext)
            return step == Step::kDone;
        if (nextPosition < 0)
            return false;
        position = nextPosition;
    }
}

// Visits the whole chunks from the position on (the chunks behind a data chunk, which other
// programs append notes and cue points to) until one is not whole, with the stream standing behind
// its header and the position of the one after it. False when visit answered false.
template <class Visit>
bool walkBehind(FStream& stream, int64_t position, int64_t fileSize, Visit visit)
{
    while (position >= 0 && isWholeChunkAt(stream, position, fileSize)) {
        Chunk chunk;
        if (!readHeader(stream, position, chunk))
            return true;
        const int64_t nextPosition = next(stream, chunk, fileSize);
        if (stream.seek(position + 8, FSeekMode::kSet) != position + 8)
            return true;
        if (!visit(chunk, nextPosition))
            return false;
        position = nextPosition;
    }
    return true;
}

// The format of a file's current fields: PCM of its bits, channels and rate.
Format plainFormat(AudioFile& file);

// Writes count cue points of the file's loops (two a loop, from loop 0 on).
bool writeCuePoints(FStream& stream, AudioFile& file, uint32_t count);

// The format tags this reader knows.
constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// A cue point: identifier, position, chunk identifier, chunk start, block start, sample offset.
constexpr uint32_t kCuePointSize = 24;

// The largest RIFF size: sizes are 32-bit fields.
constexpr int64_t kLargestSize = 0xFFFFFFFFLL;

} // namespace wavechunks
