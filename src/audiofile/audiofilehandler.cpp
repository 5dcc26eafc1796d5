// AudioFileHandler: opening, creating and closing the byte stream, and frames at the data offset.
#include "audiofile/audiofilehandler.h"

#include <algorithm>

#include "audiofile/audiofile.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnfilesystem.h"

OX_REGISTER_CLASS(AudioFileHandler, 0)

namespace {

// FStream moves at most 2^31 - 1 bytes a call; larger transfers go in pieces of whole frames.
constexpr int64_t kLargestTransfer = 1 << 30;

} // namespace

AudioFileHandler::~AudioFileHandler() { closeByteStream(byteStream_); }

FStream* AudioFileHandler::openByteStream(int32_t flags)
{
    FNPath* path = file_ ? file_->getPath() : nullptr;
    if (!path || !gNativeFileSystem)
        return nullptr;
    FStream* stream = gNativeFileSystem->openStream(path, flags);
    if (stream && gNativeFileSystem->getStreamSize(stream) == 0) {
        gNativeFileSystem->closeStream(stream);
        return nullptr;
    }
    return stream;
}

void AudioFileHandler::closeByteStream(FStream* stream)
{
    if (!stream)
        return;
    if (stream == byteStream_)
        byteStream_ = nullptr;
    gNativeFileSystem->closeStream(stream);
}

int64_t AudioFileHandler::getDataOffset() const { return file_ ? file_->getDataOffsetField() : 0; }

bool AudioFileHandler::open(int32_t flags)
{
    refusedHeader_ = false;
    byteStream_ = openByteStream(flags);
    if (!byteStream_)
        return false;
    const bool wasFixed = (file_->getFileFlags() & AudioFile::kFixed) != 0;
    file_->setFileFlag(AudioFile::kFixed, true);
    bool good = true;
    if (!(file_->getFileFlags() & AudioFile::kHeaderKnown))
        good = readHeader();
    file_->setFileFlag(AudioFile::kFixed, wasFixed);
    if (!good) {
        closeByteStream(byteStream_);
        refusedHeader_ = true;
    }
    return good;
}

bool AudioFileHandler::create()
{
    FNPath* path = file_ ? file_->getPath() : nullptr;
    if (!path || !gNativeFileSystem)
        return false;
    byteStream_ = gNativeFileSystem->createStream(path, 15);
    if (!byteStream_)
        return false;
    file_->setLengthField(0);
    if (!writeNewHeader()) {
        closeByteStream(byteStream_);
        gNativeFileSystem->deleteFile(path);
        return false;
    }
    return true;
}

bool AudioFileHandler::close()
{
    closeByteStream(byteStream_);
    return true;
}

int64_t AudioFileHandler::getStreamSize() const
{
    if (!byteStream_)
        return -1;
    if (byteStream_->isKindOf<FFileStream>())
        return static_cast<FFileStream*>(byteStream_)->getFileSize();
    const int64_t here = byteStream_->getPosition();
    const int64_t end = byteStream_->seek(0, FSeekMode::kEnd);
    byteStream_->seek(here, FSeekMode::kSet);
    return end;
}

bool AudioFileHandler::updateLength()
{
    const int32_t frameSize = file_->getFrameSizeField();
    if (!byteStream_ || frameSize <= 0)
        return false;
    const int64_t size = getStreamSize();
    if (size < 0)
        return false;
    file_->setLengthField(std::max<int64_t>(0, size - file_->getDataOffsetField()) / frameSize);
    return true;
}

void AudioFileHandler::takeAttributes(const std::vector<AudioAttribute*>&) {}

bool AudioFileHandler::getChannelName(int32_t index, CmCString& text)
{
    const int32_t channels = file_->getChannelsField();
    if (channels == 1 && index == 0) {
        text.assign("C");
        return true;
    }
    if (channels == 2 && (index == 0 || index == 1)) {
        text.assign(index == 0 ? "L" : "R");
        return true;
    }
    return false;
}

// Moves `frames` whole frames in pieces that FStream takes (at most 2^31 - 1 bytes a call); the
// frames moved, stopping at the first short transfer.
template <class Bytes, class Move>
int64_t AudioFileHandler::transferFrames(int64_t frames, Bytes* bytes, Move move)
{
    const int64_t frameSize = file_->getFrameSizeField();
    if (!byteStream_ || frames <= 0 || frameSize <= 0)
        return -1;
    const int64_t piece = std::max<int64_t>(1, kLargestTransfer / frameSize) * frameSize;
    const int64_t wanted = frames * frameSize;
    int64_t done = 0;
    while (done < wanted) {
        const auto count = static_cast<int32_t>(std::min(piece, wanted - done));
        const int32_t moved = move(bytes + done, count);
        if (moved > 0)
            done += moved;
        if (moved < count)
            break;
    }
    return done / frameSize;
}

int64_t AudioFileHandler::readFrames(int64_t frames, void* buffer)
{
    return transferFrames(frames, static_cast<uint8_t*>(buffer),
                          [this](uint8_t* at, int32_t count) { return byteStream_->read(at, count); });
}

int64_t AudioFileHandler::writeFrames(int64_t frames, const void* buffer)
{
    const int64_t written = transferFrames(frames, static_cast<const uint8_t*>(buffer),
                                           [this](const uint8_t* at, int32_t count) { return byteStream_->write(at, count); });
    const int64_t reached = written >= 0 ? getPosition() : -1;
    if (reached > file_->getLengthField())
        file_->setLengthField(reached);
    return written;
}

int64_t AudioFileHandler::seek(int64_t frame)
{
    const int64_t frameSize = file_->getFrameSizeField();
    if (!byteStream_ || frame < 0)
        return -1;
    if (byteStream_->seek(file_->getDataOffsetField() + frame * frameSize, FSeekMode::kSet) < 0)
        return -1;
    return frame;
}

int64_t AudioFileHandler::getPosition()
{
    const int64_t frameSize = file_->getFrameSizeField();
    if (!byteStream_ || frameSize <= 0)
        return -1;
    const int64_t position = byteStream_->getPosition();
    if (position < 0)
        return position;
    return (position - file_->getDataOffsetField()) / frameSize;
}

double AudioFileHandler::getBitRate()
{
    return static_cast<double>(file_->getSampleRateField()) * file_->getFrameSizeField() * 8.0;
}
