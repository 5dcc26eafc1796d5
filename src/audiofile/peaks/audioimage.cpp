// AudioImage: pair storage in blocks, the cursor, computing peaks from the audio, keeping them in
// step with edits, and the pair data inside archives.
#include "audiofile/peaks/audioimage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audiofile/audioaccessor.h"
#include "audiofile/peaks/audioimagewriter.h"
#include "audiofile/peaks/peakpairs.h"
#include "audiofile/peaks/peakprogress.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(AudioImage, 0)

namespace {

constexpr int32_t kReadFrames = 16384;
// A file of many channels reads fewer frames a step (whole peak blocks still), so that the buffer
// stays near this many samples whatever its header claims.
constexpr int64_t kReadSamples = int64_t(1) << 20;

} // namespace

AudioImage::AudioImage(AudioStream* stream, FNPath* peakPath, bool useFile)
    : stream_(FRef<AudioStream>::retain(stream)), peakPath_(FRef<FNPath>::retain(peakPath))
{
    if (useFile && stream && peakPath) {
        flags_ |= kHasFile;
        load();
    }
}

AudioImage::AudioImage(AudioStream* stream, AudioImage& source, int64_t startFrame, int64_t frames)
    : stream_(FRef<AudioStream>::retain(stream)), blockSize_(source.blockSize_)
{
    const int32_t bytes = allocate(frames);
    const int32_t channels = stream ? std::max(1, stream->getChannels()) : 1;
    const int64_t first = startFrame / blockSize_ * channels;
    AudioImageCursor from(source), to(*this);
    int32_t copied = 0;
    while (copied < bytes / 2 && first + copied < source.count_) {
        const uint8_t* pair = from.at(static_cast<int32_t>(first + copied));
        if (!pair || !to.at(copied))
            break;
        to.set(copied, pair[0], pair[1]);
        ++copied;
    }
    count_ = copied;
    flags_ |= kChanged;
}

uint8_t* AudioImageCursor::at(int32_t index)
{
    if (index < 0)
        return nullptr;
    if (block_ && first_ <= index && index < end_)
        return block_->data() + 2 * (index - first_);
    first_ = end_ = 0;
    for (auto& block : image_.blocks_) {
        end_ = first_ + static_cast<int64_t>(block.size() / 2);
        if (index < end_) {
            block_ = &block;
            return block.data() + 2 * (index - first_);
        }
        first_ = end_;
    }
    block_ = nullptr;
    first_ = end_ = 0;
    return nullptr;
}

void AudioImageCursor::set(int32_t index, uint8_t positive, uint8_t negative)
{
    if (uint8_t* pair = at(index)) {
        pair[0] = positive;
        pair[1] = negative;
    }
}

uint8_t* AudioImage::getPair(int32_t index) { return AudioImageCursor(*this).at(index); }

void AudioImage::setPair(int32_t index, uint8_t positive, uint8_t negative)
{
    AudioImageCursor(*this).set(index, positive, negative);
}

int32_t AudioImage::getDataSize(int64_t frames)
{
    if (frames == -1)
        frames = stream_ ? stream_->getLength() : 0;
    const int64_t channels = stream_ ? stream_->getChannels() : 1;
    const int64_t blocks = (std::max<int64_t>(frames, 0) + blockSize_ - 1) / blockSize_;
    return static_cast<int32_t>(blocks * channels * 2);
}

bool AudioImage::isIncomplete() { return static_cast<int64_t>(count_) * 2 < getDataSize(-1); }

int32_t AudioImage::allocate(int64_t frames)
{
    const int32_t need = getDataSize(frames);
    int64_t remaining = need;
    size_t kept = 0;
    while (kept < blocks_.size() && remaining > 0)
        remaining -= static_cast<int64_t>(blocks_[kept++].size());
    blocks_.resize(kept);
    while (remaining > 0) {
        const auto size = static_cast<size_t>(std::min<int64_t>(remaining, kMaxBlockBytes));
        blocks_.emplace_back(size, 0);
        remaining -= static_cast<int64_t>(size);
    }
    return need;
}

void AudioImage::reserve(int64_t frames, uint32_t stepBytesPerChannel)
{
    const uint32_t step = stepBytesPerChannel * static_cast<uint32_t>(stream_ ? stream_->getChannels() : 1);
    const auto need = static_cast<uint32_t>(getDataSize(frames));
    const uint32_t target = step * ((need + 2 * step / 3) / step + 1);
    if (blocks_.empty()) {
        blocks_.emplace_back(target, 0);
        return;
    }
    std::erase_if(blocks_, [](const auto& block) { return block.empty(); });
    int64_t wanted = target;
    for (const auto& block : blocks_) {
        if (static_cast<int64_t>(block.size()) > wanted) {
            wanted = 0;
            break;
        }
        wanted -= static_cast<int64_t>(block.size());
    }
    if (wanted > 0)
        blocks_.emplace_back(std::max<size_t>(static_cast<size_t>(wanted), step), 0);
}

void AudioImage::reset()
{
    if (!blocks_.empty()) {
        blocks_.resize(1);
        std::vector<uint8_t>().swap(blocks_.front());
    }
    count_ = 0;
}

bool AudioImage::compute(int64_t startFrame, int64_t frames)
{
    if (!stream_)
        return false;
    const int64_t length = stream_->getLength();
    if (count_ == 0 && length > 0)
        startFrame = frames = 0;
    auto accessor = FRef<AudioAccessor>::adopt(new AudioAccessor(stream_.get(), 0, 0));
    accessor->setBitsPerSample(16);
    accessor->setSampleFormat(AudioStream::kSigned);
    accessor->setChannelLayout(0);
    accessor->setChannels(stream_->getChannels());
    accessor->setSampleRate(stream_->getSampleRate());
    if (!accessor->isValid()) {
        flags_ |= kFailed;
        return false;
    }
    const int64_t aligned = startFrame < blockSize_ ? 0 : startFrame - startFrame % blockSize_;
    if (frames > 0)
        frames += startFrame - aligned;
    startFrame = aligned;
    if (accessor->setPosition(startFrame) != startFrame) {
        flags_ |= kFailed;
        return false;
    }
    flags_ |= kComputing;
    int64_t remaining = length - startFrame;
    if (frames > 0)
        remaining = std::min(remaining, frames + blockSize_ - frames % blockSize_);
    allocate(length);
    const int32_t channels = std::max(1, stream_->getChannels());
    int64_t index = startFrame / blockSize_ * channels;
    std::vector<int16_t> buffer;
    std::vector<uint16_t> positive(static_cast<size_t>(channels)), negative(static_cast<size_t>(channels));
    const int64_t stepFrames =
        std::max<int64_t>(blockSize_, std::min<int64_t>(kReadSamples / channels / blockSize_ * blockSize_, kReadFrames));
    try {
        buffer.resize(static_cast<size_t>(stepFrames) * static_cast<size_t>(channels));
    } catch (const std::bad_alloc&) {
        flags_ &= ~kComputing;
        return false;
    }
    PeakProgress progress(stream_.get(), remaining);
    AudioImageCursor cursor(*this);
    bool failed = false;
    int64_t done = 0;
    while (remaining > 0) {
        const int64_t got = accessor->read(std::min<int64_t>(stepFrames, remaining), buffer.data());
        if (got < 1) {
            failed = true;
            break;
        }
        for (int64_t block = 0; block < got; block += blockSize_) {
            std::fill(positive.begin(), positive.end(), 0);
            std::fill(negative.begin(), negative.end(), 0);
            const int64_t end = std::min<int64_t>(block + blockSize_, got);
            for (int64_t f = block; f < end; ++f)
                for (int32_t c = 0; c < channels; ++c)
                    peakpairs::take(buffer[static_cast<size_t>(f * channels + c)], positive[static_cast<size_t>(c)],
                                    negative[static_cast<size_t>(c)]);
            for (int32_t c = 0; c < channels; ++c, ++index)
                cursor.set(static_cast<int32_t>(index), peakpairs::toByte(positive[static_cast<size_t>(c)]),
                           peakpairs::toByte(negative[static_cast<size_t>(c)]));
        }
        done += got;
        remaining -= got;
        progress.report(done);
    }
    progress.end();
    if (failed) {
        flags_ |= kFailed;
        reset();
        flags_ &= ~kComputing;
        return false;
    }
    count_ = std::max<int32_t>(count_, static_cast<int32_t>(index));
    flags_ &= ~kComputing;
    flags_ |= kChanged;
    return true;
}

bool AudioImage::update()
{
    if (!stream_ || stream_->isRecording())
        return false;
    if (isIncomplete() && !load()) {
        if (!compute(0, 0))
            return false;
        save();
    }
    return true;
}

bool AudioImage::reshape(int64_t startFrame, int64_t deltaFrames)
{
    if (!stream_)
        return false;
    if (count_ == 0)
        return stream_->getLength() > 0 ? compute(0, 0) : true;
    if (deltaFrames == 0)
        return true;
    const int32_t channels = std::max(1, stream_->getChannels());
    const int64_t magnitude = deltaFrames < 0 ? -deltaFrames : deltaFrames;
    int64_t shift = channels * ((magnitude + blockSize_ / 2) / blockSize_);
    if (deltaFrames < 0)
        shift = -std::min<int64_t>(shift, count_);
    const int64_t first = startFrame / blockSize_ * channels;
    bool result = true;
    AudioImageCursor cursor(*this);
    if (shift < 0) {
        for (int64_t i = 0; i < count_ - (first - shift); ++i)
            if (const uint8_t* pair = cursor.at(static_cast<int32_t>(first - shift + i)))
                cursor.set(static_cast<int32_t>(first + i), pair[0], pair[1]);
        if (blocks_.size() > 1)
            allocate(stream_->getLength());
    } else {
        allocate(stream_->getLength());
        AudioImageCursor moved(*this);
        for (int64_t i = 0; i < count_ - first; ++i) {
            const int64_t from = count_ - 1 - i;
            if (const uint8_t* pair = moved.at(static_cast<int32_t>(from)))
                moved.set(static_cast<int32_t>(from + shift), pair[0], pair[1]);
        }
        const int32_t before = count_;
        result = compute(startFrame, deltaFrames);
        count_ = before;
    }
    count_ = static_cast<int32_t>(std::max<int64_t>(0, count_ + shift));
    flags_ |= kChanged;
    return result;
}

bool AudioImage::writeData(FArchive& archive)
{
    FStream& out = *archive.stream;
    const auto bytes = static_cast<uint32_t>(count_) * 2;
    if (!out.writeInt32(blockSize_) || !out.writeUInt32(bytes) || !out.writeUInt32(bytes))
        return false;
    uint32_t left = bytes;
    for (const auto& block : blocks_) {
        if (left == 0)
            break;
        const auto n = std::min<uint32_t>(left, static_cast<uint32_t>(block.size()));
        if (!out.writeBytes(block.data(), static_cast<int32_t>(n)))
            return false;
        left -= n;
    }
    return left == 0 && archive.error == 0;
}

bool AudioImage::readData(FArchive& archive)
{
    FStream& in = *archive.stream;
    int32_t blockSize = 0;
    uint32_t first = 0, bytes = 0;
    if (!in.readInt32(&blockSize) || !in.readUInt32(&first) || !in.readUInt32(&bytes))
        return false;
    if (blockSize <= 0 || blockSize > PeakFileHeader::kMaxBlockSize)
        return false;
    blockSize_ = blockSize;
    if (static_cast<int64_t>(bytes) != allocate(-1))
        return false;
    uint32_t left = bytes;
    for (auto& block : blocks_) {
        if (left == 0)
            break;
        const auto n = std::min<uint32_t>(left, static_cast<uint32_t>(block.size()));
        if (n == 0 || !in.readBytes(block.data(), static_cast<int32_t>(n)))
            return false;
        left -= n;
    }
    count_ = static_cast<int32_t>(bytes / 2);
    flags_ = kFromArchive;
    return archive.error == 0;
}

AudioImageWriter* AudioImage::createWriter() { return new AudioImageWriter(this); }

bool AudioImage::readFrom(FArchive& archive)
{
    CmObject* object = archive.readObject("FNPath", true);
    if (object && !object->isKindOf<FNPath>()) {
        object->release();
        return false;
    }
    peakPath_ = FRef<FNPath>::adopt(static_cast<FNPath*>(object));
    if (peakPath_)
        flags_ |= kHasFile;
    return archive.error == 0;
}

bool AudioImage::writeTo(FArchive& archive) { return archive.writeObject(peakPath_.get(), true) && archive.error == 0; }
