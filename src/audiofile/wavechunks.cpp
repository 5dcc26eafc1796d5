// The RIFF chunk walk of WAVE files: headers, steps, format fields and cue points.
#include "audiofile/wavechunks.h"

#include <algorithm>
#include <cstring>

#include "audiofile/audiofile.h"
#include "frame/storage/fstream.h"

namespace wavechunks {

bool Chunk::is(const char* name) const { return std::memcmp(id, name, 4) == 0; }

uint32_t Format::chunkSize() const
{
    return tag > 1 ? 18 + static_cast<uint32_t>(extra.size()) : 16;
}

bool readHeader(FStream& stream, int64_t position, Chunk& chunk)
{
    chunk.position = position;
    return stream.seek(position, FSeekMode::kSet) == position && stream.readBytes(chunk.id, 4) &&
           stream.readUInt32(&chunk.size);
}

bool isChunkAt(FStream& stream, int64_t position)
{
    char id[4];
    if (stream.seek(position, FSeekMode::kSet) != position || !stream.readBytes(id, 4))
        return false;
    return std::all_of(id, id + 4, [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool isWholeChunkAt(FStream& stream, int64_t position, int64_t fileSize)
{
    Chunk chunk;
    return isChunkAt(stream, position) && readHeader(stream, position, chunk) &&
           position + 8 + static_cast<int64_t>(chunk.size) <= fileSize;
}

int64_t next(FStream& stream, const Chunk& chunk, int64_t fileSize)
{
    int64_t position = chunk.is("RIFF") ? chunk.position + 12 : chunk.position + 8 + chunk.size;
    // Writers that follow RIFF pad odd chunks to even sizes; older ones of ours did not.
    if (!chunk.is("RIFF") && (chunk.size & 1) && !isChunkAt(stream, position))
        position += 1;
    if (position <= chunk.position || (fileSize >= 0 && position > fileSize))
        return -1;
    return position;
}

Format plainFormat(AudioFile& file)
{
    Format format;
    format.tag = kPcm;
    format.channels = static_cast<uint16_t>(file.getChannelsField());
    format.bits = static_cast<uint16_t>(file.getBitsField());
    format.rate = static_cast<uint32_t>(file.getSampleRateField());
    format.blockAlign = static_cast<uint16_t>((file.getBitsField() + 7) / 8 * file.getChannelsField());
    format.avgBytesPerSec = static_cast<uint32_t>(static_cast<double>(format.blockAlign) * file.getSampleRateField());
    return format;
}

bool writeCuePoints(FStream& stream, AudioFile& file, uint32_t count)
{
    for (uint32_t point = 0; point < count; ++point) {
        int64_t start = 0, end = 0;
        file.getLoop(static_cast<int32_t>(point / 2), start, end);
        const int64_t frame = std::clamp<int64_t>(point % 2 ? end : start, 0, kLargestSize);
        const auto place = static_cast<uint32_t>(frame);
        if (!stream.writeUInt32(point) || !stream.writeUInt32(place) || !stream.writeBytes("data", 4) ||
            !stream.writeUInt32(0) || !stream.writeUInt32(0) || !stream.writeUInt32(place))
            return false;
    }
    return true;
}

} // namespace wavechunks
