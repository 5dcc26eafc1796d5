// WaveFileHandler: the header of a new file, and the update in place of sizes, format fields and
// cue points.
#include <algorithm>

#include "audiofile/audiofile.h"
#include "audiofile/codecattributes.h"
#include "audiofile/wavechunks.h"
#include "audiofile/wavefilehandler.h"
#include "frame/storage/fstream.h"

using wavechunks::Chunk;
using wavechunks::Format;

namespace {

constexpr uint32_t kCueChunkSize = 52; // a count and two cue points: one loop

void takeRecord(Format& format, const CodecAttributes& record)
{
    format.tag = static_cast<uint16_t>(record.formatTag);
    format.channels = static_cast<uint16_t>(record.channels);
    format.rate = static_cast<uint32_t>(record.sampleRate);
    format.avgBytesPerSec = static_cast<uint32_t>(record.avgBytesPerSec);
    format.blockAlign = static_cast<uint16_t>(record.blockAlign);
    format.bits = static_cast<uint16_t>(record.bitsPerSample);
    format.extra = record.extraData;
}

bool writeFormatFields(FStream& stream, const Format& format)
{
    bool ok = stream.writeUInt16(format.channels) && stream.writeUInt32(format.rate) &&
              stream.writeUInt32(format.avgBytesPerSec) && stream.writeUInt16(format.blockAlign) &&
              stream.writeUInt16(format.bits);
    if (ok && format.tag > 1) {
        ok = stream.writeUInt16(static_cast<uint16_t>(format.extra.size()));
        if (ok && !format.extra.empty())
            ok = stream.writeBytes(format.extra.data(), static_cast<int32_t>(format.extra.size()));
    }
    return ok;
}

} // namespace

bool WaveFileHandler::prepareNewFormat(Format& format)
{
    AudioFile& file = *file_;
    format = wavechunks::plainFormat(file);
    auto* record = dynamic_cast<CodecAttributes*>(file.getObjectAttribute(CodecAttributes::kAttributeName));
    if (format.bits == 32) {
        // 32-bit files are written as IEEE float, whatever record they carried.
        format.tag = wavechunks::kFloat;
        file.setSampleFormat(AudioStream::kFloat);
        auto* floatRecord = new CodecAttributes;
        floatRecord->formatTag = wavechunks::kFloat;
        floatRecord->channels = format.channels;
        floatRecord->sampleRate = static_cast<int32_t>(format.rate);
        floatRecord->bitsPerSample = format.bits;
        floatRecord->blockAlign = format.blockAlign;
        floatRecord->avgBytesPerSec = static_cast<int32_t>(format.avgBytesPerSec);
        file.setObjectAttribute(CodecAttributes::kAttributeName, floatRecord);
        return true;
    }
    if (record && record->bitsPerSample == format.bits) {
        format.tag = static_cast<uint16_t>(record->formatTag);
        if (format.tag > 1)
            takeRecord(format, *record);
    } else if (record) {
        file.removeAttribute(CodecAttributes::kAttributeName);
    }
    return format.tag <= 1 || record;
}

bool WaveFileHandler::writeNewHeader()
{
    FStream& stream = startHeader();
    AudioFile& file = *file_;
    Format format;
    if (!prepareNewFormat(format))
        return false;
    const uint32_t formatSize = format.chunkSize();
    const uint32_t pad = formatSize & 1; // RIFF chunks take a pad byte after an odd size
    uint32_t riffSize = 96 + (format.tag > 1 ? static_cast<uint32_t>(format.extra.size()) + 2 : 0) + pad;
    // A filler chunk puts the sample data on a 4-byte boundary.
    const uint32_t filler = riffSize % 4 ? 4 - riffSize % 4 : 0;
    if (filler)
        riffSize += filler + 8;
    static const uint8_t zeros[kCueChunkSize] = {};
    bool ok = stream.writeBytes("RIFF", 4) && stream.writeUInt32(riffSize) && stream.writeBytes("WAVE", 4);
    if (ok && filler)
        ok = stream.writeBytes("Fake", 4) && stream.writeUInt32(filler) && stream.writeBytes(zeros, static_cast<int32_t>(filler));
    ok = ok && stream.writeBytes("fmt ", 4) && stream.writeUInt32(formatSize) && stream.writeUInt16(format.tag) &&
         writeFormatFields(stream, format) && (!pad || stream.writeBytes(zeros, 1));
    const uint32_t cues = static_cast<uint32_t>(std::min(2 * file.getLoopCount(), 2));
    ok = ok && stream.writeBytes("cue ", 4) && stream.writeUInt32(kCueChunkSize) && stream.writeUInt32(cues) &&
         wavechunks::writeCuePoints(stream, file, cues) &&
         stream.writeBytes(zeros, static_cast<int32_t>(kCueChunkSize - 4 - cues * wavechunks::kCuePointSize));
    const int64_t dataChunk = stream.getPosition();
    ok = ok && stream.writeBytes("data", 4) && stream.writeUInt32(0);
    stream.flush();
    file.setDataOffset(dataChunk + 8);
    return ok;
}

bool WaveFileHandler::updateFormat(const Chunk& chunk)
{
    FStream& stream = *byteStream_;
    uint16_t tag = 0;
    if (!stream.readUInt16(&tag))
        return false;
    Format format = wavechunks::plainFormat(*file_);
    format.tag = tag;
    if (tag > 1) {
        if (auto* record = dynamic_cast<CodecAttributes*>(file_->getObjectAttribute(CodecAttributes::kAttributeName)))
            takeRecord(format, *record);
        format.tag = tag;
    }
    // Never write past the chunk: that would overwrite the chunk after it.
    if (chunk.size < (tag > 1 ? 18 + format.extra.size() : 16u))
        return false;
    return writeFormatFields(stream, format);
}

bool WaveFileHandler::updateData(const Chunk& chunk, int64_t riffSoFar, int64_t fileSize, uint32_t& written,
                                 bool& fits)
{
    FStream& stream = *byteStream_;
    AudioFile& file = *file_;
    const int64_t blockAlign = (file.getBitsField() + 7) / 8 * file.getChannelsField();
    if (blockAlign <= 0)
        return false;
    if (fileSize >= 0)
        file.setLengthField(std::min(file.getLengthField(), std::max<int64_t>(0, fileSize - chunk.position - 8) / blockAlign));
    // A file past what 32-bit sizes describe (a long recording) keeps the most whole frames that fit.
    const int64_t room = (wavechunks::kLargestSize - riffSoFar - 8) / blockAlign * blockAlign;
    const int64_t size = file.getLengthField() * blockAlign;
    written = static_cast<uint32_t>(std::min(size, room));
    fits = size <= room;
    return stream.seek(chunk.position + 4, FSeekMode::kSet) == chunk.position + 4 && stream.writeUInt32(written);
}

bool WaveFileHandler::updateCues(const Chunk& chunk)
{
    FStream& stream = *byteStream_;
    if (chunk.size < 4)
        return true;
    const uint32_t count = std::min<uint32_t>(2 * static_cast<uint32_t>(file_->getLoopCount()), (chunk.size - 4) / wavechunks::kCuePointSize);
    return stream.writeUInt32(count) && wavechunks::writeCuePoints(stream, *file_, count / 2 * 2);
}

void WaveFileHandler::countTrailingChunks(int64_t position, int64_t fileSize, int64_t& riffSize)
{
    (void)wavechunks::walkBehind(*byteStream_, position, fileSize, [&](const wavechunks::Chunk& chunk, int64_t nextPosition) {
        riffSize += nextPosition >= 0 ? nextPosition - chunk.position : int64_t(chunk.size) + 8;
        return true;
    });
}

bool WaveFileHandler::updateHeader()
{
    FStream* opened = nullptr;
    if (!byteStream_) {
        opened = byteStream_ = openByteStream(AudioStream::openFlagsOf(AudioStream::kOpenWrite));
        if (!byteStream_)
            return false;
    }
    FStream& stream = *byteStream_;
    stream.rewind();
    stream.swapBytes = 0;
    const int64_t fileSize = getStreamSize();
    bool sawRiff = false, sawFormat = false, sawData = false, fits = true;
    int64_t riffSize = 0;
    int64_t afterData = -1;
    using wavechunks::Step;
    bool good = wavechunks::walk(stream, fileSize, [&](const Chunk& chunk, int64_t nextPosition) {
        const int64_t whole = nextPosition >= 0 ? nextPosition - chunk.position : chunk.size + 8;
        bool handled = true;
        if (chunk.is("RIFF")) {
            char form[4];
            handled = !sawRiff && stream.readBytes(form, 4) && std::equal(form, form + 4, "WAVE");
            sawRiff = true;
            riffSize += 4;
        } else if (chunk.position == 0) {
            return Step::kFailed;
        } else if (chunk.is("fmt ")) {
            handled = !sawFormat && updateFormat(chunk);
            sawFormat = true;
            riffSize += whole;
        } else if (chunk.is("data")) {
            uint32_t written = 0;
            handled = !sawData && updateData(chunk, riffSize, fileSize, written, fits);
            sawData = true;
            afterData = chunk.position + 8 + int64_t(written) + int64_t(written & 1);
            riffSize += static_cast<int64_t>(written) + 8;
        } else {
            if (chunk.is("cue "))
                handled = updateCues(chunk);
            riffSize += whole;
        }
        if (!handled)
            return Step::kFailed;
        return sawFormat && sawData ? Step::kDone : Step::kNext;
    });
    if (good)
        countTrailingChunks(afterData, fileSize, riffSize);
    // The RIFF size only after a complete walk: a partial count would damage the file.
    char id[4];
    if (good && stream.seek(0, FSeekMode::kSet) == 0 && stream.readBytes(id, 4))
        good = stream.writeUInt32(static_cast<uint32_t>(std::min(riffSize, wavechunks::kLargestSize)));
    stream.flush();
    if (opened)
        closeByteStream(opened);
    return good && fits;
}
