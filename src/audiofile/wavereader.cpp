// WaveFileHandler: reading a header by walking its chunks ("RIFF", "fmt ", "data" and "cue ").
#include <algorithm>

#include "audiofile/audiofile.h"
#include "audiofile/codecattributes.h"
#include "audiofile/wavechunks.h"
#include "audiofile/wavefilehandler.h"
#include "frame/storage/fstream.h"

using wavechunks::Chunk;

namespace {

constexpr uint32_t kHighestRate = 96000;

} // namespace

bool WaveFileHandler::readHeader()
{
    FStream& stream = startHeader();
    AudioFile& file = *file_;
    file.setMaxLoops(0);
    file.removeAllLoops();
    file.clearAttributes();
    file.setFileFlag(AudioFile::kDecodedData, false);

    const int64_t fileSize = getStreamSize();
    bool sawRiff = false, sawFormat = false, sawData = false;
    uint16_t blockAlign = 1;
    uint32_t dataSize = 0;
    using wavechunks::Step;
    const bool good = wavechunks::walk(stream, fileSize, [&](const Chunk& chunk, int64_t) {
        bool handled = true;
        if (chunk.is("RIFF")) {
            if (sawRiff)
                return Step::kFailed;
            sawRiff = true;
            char form[4];
            handled = stream.readBytes(form, 4) && std::equal(form, form + 4, "WAVE");
        } else if (chunk.position == 0) {
            return Step::kFailed; // not a RIFF file
        } else if (chunk.is("fmt ")) {
            if (sawFormat)
                return Step::kFailed;
            sawFormat = true;
            handled = readFormat(chunk, blockAlign);
        } else if (chunk.is("data")) {
            if (!sawData) {
                sawData = true;
                dataSize = chunk.size;
                file.setDataOffset(chunk.position + 8);
            }
        } else if (chunk.is("cue ")) {
            handled = readCues(chunk, fileSize);
        }
        if (!handled)
            return Step::kFailed;
        return sawFormat && sawData ? Step::kDone : Step::kNext;
    });
    if (!sawRiff && !sawFormat && !sawData)
        return false;
    if (good) {
        // The frames of the data chunk, or those the file really holds when fewer (a recording that
        // ended without its header update). Counted once the block size is known, wherever "fmt " stood.
        int64_t frames = dataSize / blockAlign;
        // A take whose header was never updated says 0: its samples run to the end of the file.
        if (dataSize == 0 && fileSize > file.getDataOffsetField() &&
            !wavechunks::isWholeChunkAt(stream, file.getDataOffsetField(), fileSize))
            frames = fileSize - file.getDataOffsetField();
        if (fileSize >= 0)
            frames = std::min(frames, std::max<int64_t>(0, fileSize - file.getDataOffsetField()) / blockAlign);
        file.setLengthField(frames);
    }
    return good;
}

bool WaveFileHandler::readFormat(const Chunk& chunk, uint16_t& blockAlign)
{
    FStream& stream = *byteStream_;
    AudioFile& file = *file_;
    uint16_t tag = 0, channels = 0, align = 0, bits = 8;
    uint32_t rate = 0, avgBytesPerSec = 0;
    if (chunk.size < 14 || !stream.readUInt16(&tag) || !stream.readUInt16(&channels) || !stream.readUInt32(&rate) ||
        !stream.readUInt32(&avgBytesPerSec) || !stream.readUInt16(&align))
        return false;
    if (rate > kHighestRate)
        return false;
    if (tag != 0 && (chunk.size < 16 || !stream.readUInt16(&bits)))
        return false;
    CodecAttributes* record = nullptr;
    if (tag != 0 && tag != wavechunks::kPcm) {
        uint16_t extraSize = 0;
        // A float "fmt " of 16 bytes has no extra size field: none follow.
        if (chunk.size >= 18 && !stream.readUInt16(&extraSize))
            return false;
        if (extraSize > 0 && extraSize > chunk.size - 18)
            return false; // the extra bytes would run past their chunk
        record = dynamic_cast<CodecAttributes*>(file.getObjectAttribute(CodecAttributes::kAttributeName));
        if (!record) {
            record = new CodecAttributes;
            file.setObjectAttribute(CodecAttributes::kAttributeName, record);
        }
        record->formatTag = tag;
        record->channels = channels;
        record->sampleRate = static_cast<int32_t>(rate);
        record->avgBytesPerSec = static_cast<int32_t>(avgBytesPerSec);
        record->blockAlign = align;
        record->bitsPerSample = bits;
        record->extraData.assign(extraSize, 0);
        if (extraSize > 0 && !stream.readBytes(record->extraData.data(), extraSize))
            return false;
    }
    uint16_t subFormat = tag;
    if (tag == wavechunks::kExtensible && (!record || !record->getSubFormat(subFormat)))
        return false;
    const bool coded = tag != 0 && subFormat != wavechunks::kPcm && subFormat != wavechunks::kFloat;
    if (coded) {
        // Kept for inspection: the samples are not plain PCM at the data offset.
        file.setFileFlag(AudioFile::kDecodedData, true);
        return false;
    }
    if (channels == 0 || align == 0 || bits == 0 || bits > 32)
        return false;
    int32_t sampleFormat = AudioStream::kSigned;
    if (subFormat == wavechunks::kFloat) {
        if (bits != 32)
            return false;
        sampleFormat = AudioStream::kFloat;
    } else if (bits <= 8) {
        sampleFormat = AudioStream::kUnsigned;
    }
    file.setHeaderFields(static_cast<float>(rate), (bits + 7) / 8 * 8, channels, sampleFormat);
    blockAlign = align;
    return true;
}

bool WaveFileHandler::readCues(const Chunk& chunk, int64_t fileSize)
{
    FStream& stream = *byteStream_;
    AudioFile& file = *file_;
    if (chunk.size < 4) {
        file.setMaxLoops(0);
        return true;
    }
    const uint32_t room = (chunk.size - 4) / wavechunks::kCuePointSize;
    file.setMaxLoops(static_cast<int32_t>(std::min<uint32_t>(room / 2, 0xFFFF)));
    uint32_t count = 0;
    if (!stream.readUInt32(&count))
        return false;
    const int64_t inFile = fileSize >= 0 ? std::max<int64_t>(0, fileSize - chunk.position - 12) / wavechunks::kCuePointSize : room;
    count = static_cast<uint32_t>(std::min<int64_t>({count, room, inFile}));
    bool haveStart = false;
    uint32_t start = 0;
    for (uint32_t point = 0; point < count; ++point) {
        uint32_t id = 0, place = 0, chunkStart = 0, blockStart = 0, offset = 0;
        char chunkId[4];
        if (!stream.readUInt32(&id) || !stream.readUInt32(&place) || !stream.readBytes(chunkId, 4) ||
            !stream.readUInt32(&chunkStart) || !stream.readUInt32(&blockStart) || !stream.readUInt32(&offset))
            return false;
        if (!std::equal(chunkId, chunkId + 4, "data") || blockStart != 0)
            continue;
        if (!haveStart) {
            start = offset;
            haveStart = true;
        } else {
            file.addLoop(start, offset);
            haveStart = false;
        }
    }
    return true;
}
