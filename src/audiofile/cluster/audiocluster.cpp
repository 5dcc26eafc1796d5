// AudioCluster: construction, the queries, the stream operations with reading segment by segment,
// the play events, purging of edit files and the validity tests.
#include "audiofile/cluster/audiocluster.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "audiofile/audioaccessor.h"
#include "audiofile/audiofile.h"
#include "audiofile/cluster/paudiosegment.h"
#include "collect/cmidlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/flock.h"
#include "frame/storage/fnfilesystem.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(AudioCluster, 0)

namespace {
// A file read costs as much as copying some tens of kilobytes: pieces under an eighth of this come
// from a window read ahead in one go, even though the window holds frames no segment reads.
constexpr int64_t kReadAheadBytes = 256 * 1024;

// Windows outlive the readers that used them, as fresh memory costs a page fault for each of its
// pages; a few are kept for the next cluster read.
class SpareWindows {
public:
    std::unique_ptr<uint8_t[]> take()
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (spare_.empty())
            return std::unique_ptr<uint8_t[]>(new uint8_t[kReadAheadBytes]);
        std::unique_ptr<uint8_t[]> window = std::move(spare_.back());
        spare_.pop_back();
        return window;
    }
    void give(std::unique_ptr<uint8_t[]> window)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (window && spare_.size() < kKept)
            spare_.push_back(std::move(window));
    }
    // Never destroyed: clusters may close while the program ends.
    static SpareWindows& shared()
    {
        static auto* windows = new SpareWindows;
        return *windows;
    }

private:
    static constexpr size_t kKept = 8;
    std::mutex lock_;
    std::vector<std::unique_ptr<uint8_t[]>> spare_;
};
} // namespace

AudioCluster::AudioCluster() = default;

AudioCluster::AudioCluster(FNPath* path) : AudioStream(path)
{
    auto file = FRef<AudioFile>::adopt(new AudioFile(path));
    substreams_.push_back(file);
    segments_.emplace_back(file.get(), 0, 0, file->getLength());
}

AudioCluster::AudioCluster(AudioStream* stream) : AudioStream(stream ? stream->getPath() : nullptr)
{
    if (!stream)
        return;
    substreams_.push_back(FRef<AudioStream>::retain(stream));
    segments_.emplace_back(stream, 0, 0, stream->getLength());
}

AudioCluster::AudioCluster(const AudioCluster& other)
    : AudioStream(other.getPath()), substreams_(other.substreams_), segments_(other.segments_)
{
}

AudioCluster& AudioCluster::operator=(const AudioCluster& other)
{
    if (this == &other)
        return *this;
    while (openCount_ > 0 && close()) {
    }
    clear();
    AudioStream::setPath(other.getPath());
    substreams_ = other.substreams_;
    segments_ = other.segments_;
    return *this;
}

AudioCluster::~AudioCluster()
{
    while (openCount_ > 0 && close()) {
    }
    clear();
}

AudioFile* AudioCluster::getMainAudioFile() const
{
    AudioStream* main = getMainStream();
    return main && main->isKindOf<AudioFile>() ? static_cast<AudioFile*>(main) : nullptr;
}

int32_t AudioCluster::countFiles() const
{
    return static_cast<int32_t>(std::count_if(substreams_.begin(), substreams_.end(),
                                              [](const auto& stream) { return stream->template isKindOf<AudioFile>(); }));
}

AudioFile* AudioCluster::fileAt(int32_t index) const
{
    for (const auto& stream : substreams_)
        if (stream->isKindOf<AudioFile>() && index-- == 0)
            return static_cast<AudioFile*>(stream.get());
    return nullptr;
}

bool AudioCluster::isSimple()
{
    AudioFile* main = getMainAudioFile();
    if (segments_.size() > 1)
        return false;
    if (segments_.empty())
        return !main || main->getLength() == 0;
    const AClusterSegment& only = segments_.front();
    if (!only.stream && !main)
        return true;
    return only.stream == main && only.offset == 0 && main && only.length == main->getLength();
}

const AClusterSegment* AudioCluster::segmentAt(int64_t frame) const
{
    for (const AClusterSegment& segment : segments_)
        if (segment.stream && (frame <= 0 || segment.getEnd() >= frame))
            return &segment;
    return nullptr;
}

const AClusterSegment* AudioCluster::nextStreamSegment(const AClusterSegment* segment) const
{
    bool after = false;
    for (const AClusterSegment& each : segments_) {
        if (after && each.stream)
            return &each;
        after = after || &each == segment;
    }
    return nullptr;
}

void AudioCluster::collectRange(std::vector<const AClusterSegment*>& list, int64_t from, int64_t to) const
{
    for (const AClusterSegment& segment : segments_) {
        if (segment.start > to)
            break;
        if (segment.start + segment.length > from)
            list.push_back(&segment);
    }
}

void AudioCluster::collectSegments(CmIDLinkedList& list, int64_t from, int64_t count)
{
    list.ownership = CmOwnership::kShared;
    const TTimeDomain frames = TTimeDomain::samples(getSampleRate());
    auto seconds = [&frames](int64_t n) { return TTime(frames, static_cast<double>(n)).getSeconds(); };
    int64_t taken = 0;
    for (const AClusterSegment& segment : segments_) {
        if (count <= 0)
            break;
        if (from > 0 && segment.getEnd() < from)
            continue;
        const int64_t o = from + taken - segment.start;
        const int64_t k = std::min(segment.length - o, count);
        if (k <= 0)
            continue;
        if (segment.stream) {
            auto* event = new PAudioSegment(segment.stream);
            event->setTime(seconds(taken));
            event->setOffset(seconds(segment.offset + o));
            event->setEnd(seconds(taken + k));
            list.append(event);
            event->release();
        }
        taken += k;
        count -= k;
    }
}

bool AudioCluster::validateFile(int32_t index)
{
    AudioFile* file = fileAt(index);
    if (!file || !file->isValid())
        return false;
    for (const AClusterSegment& segment : segments_)
        if (segment.stream == file && segment.offset + segment.length > file->getLength())
            return false;
    return true;
}

void AudioCluster::syncFirstSegmentLength()
{
    if (AudioFile* main = getMainAudioFile(); main && !segments_.empty())
        segments_.front().length = main->getLength();
}

void AudioCluster::purge()
{
    dropReaders();
    AudioStream* main = getMainStream();
    std::vector<AudioStream*> candidates;
    for (const auto& stream : substreams_) {
        if (stream.get() == main || !stream->isKindOf<AudioFile>())
            continue;
        const bool used = std::any_of(segments_.begin(), segments_.end(),
                                      [&stream](const AClusterSegment& s) { return s.stream == stream.get(); });
        if (discardAll_ || !used)
            candidates.push_back(stream.get());
    }
    for (AudioStream* candidate : candidates) {
        auto* file = static_cast<AudioFile*>(candidate);
        if (file->getRetainCount() == 1 && file->isUnarchived()) {
            while (file->getOpenCount() > 0 && file->close()) {
            }
            if (file->getPath() && gNativeFileSystem)
                gNativeFileSystem->deleteFile(file->getPath());
        }
        // A segment that still refers to a dropped file reads silence from then on.
        for (AClusterSegment& segment : segments_)
            if (segment.stream == candidate)
                segment.stream = nullptr;
        std::erase_if(substreams_, [candidate](const auto& stream) { return stream.get() == candidate; });
    }
}

void AudioCluster::clear()
{
    purge();
    segments_.clear();
    substreams_.clear();
}

bool AudioCluster::takeOverFile(AudioFile* file)
{
    if (!file)
        return false;
    AudioStreamAccess access(*this);
    auto kept = FRef<AudioFile>::retain(file);
    // An open cluster's substreams leave its open state, and the file joins it.
    dropReaders();
    for (const auto& stream : substreams_)
        for (int32_t i = 0; i < openCount_; ++i)
            stream->close();
    for (int32_t i = 0; i < openCount_; ++i)
        file->open(kOpenRead);
    // The old edit files are candidates of the purge: none of them is used from now on.
    segments_.clear();
    const bool discard = discardAll_;
    discardAll_ = true;
    purge();
    discardAll_ = discard;
    substreams_.clear();
    substreams_.push_back(kept);
    segments_.emplace_back(file, 0, 0, file->getLength());
    AudioStream::setPath(file->getPath());
    return true;
}

bool AudioCluster::setPath(FNPath* path)
{
    dropReaders();
    AudioFile* main = getMainAudioFile();
    bool repairs = false;
    if (main) {
        repairs = segments_.size() == 1 && segments_.front().stream == main && segments_.front().length == 0 &&
                  segments_.front().offset == 0 && !main->isValid();
        main->setPath(path);
    }
    AudioStream::setPath(path);
    if (repairs && main->isValid())
        segments_.front().length = main->getLength();
    return true;
}

bool AudioCluster::create()
{
    AudioStream* main = getMainStream();
    if (openCount_ >= 1 || substreams_.size() >= 2 || !main || !main->create())
        return false;
    openCount_ = 1;
    return true;
}

bool AudioCluster::open(int32_t mode)
{
    AudioStreamAccess access(*this);
    for (size_t i = 0; i < substreams_.size(); ++i) {
        if (substreams_[i]->open(mode))
            continue;
        while (i-- > 0)
            substreams_[i]->close();
        return false;
    }
    position_ = 0;
    ++openCount_;
    return true;
}

bool AudioCluster::close()
{
    AudioStreamAccess access(*this);
    if (openCount_ <= 1)
        dropReaders();
    for (const auto& stream : substreams_)
        if (!stream->close())
            return false;
    --openCount_;
    return true;
}

bool AudioCluster::remove()
{
    bool all = true;
    for (const auto& stream : substreams_)
        if (stream->isKindOf<AudioFile>())
            all = stream->remove() && all;
    return all;
}

void AudioCluster::setRecording(bool on)
{
    AudioFile* main = getMainAudioFile();
    if (!main)
        return;
    main->setRecording(on);
    if (!on)
        syncFirstSegmentLength();
}

bool AudioCluster::isRecording() const
{
    const AudioFile* main = getMainAudioFile();
    return main && main->isRecording();
}

AudioCluster::Reader* AudioCluster::readerFor(AudioStream* stream, Reader& single)
{
    for (Reader& reader : readers_)
        if (reader.stream == stream)
            return &reader;
    auto accessor = FRef<AudioAccessor>::adopt(new AudioAccessor(stream, 2, 0));
    if (!accessor->isValid())
        return nullptr;
    accessor->takeFormatFrom(*this, true);
    Reader& made = openCount_ <= 0 ? single : readers_.emplace_back();
    made.stream = stream;
    made.accessor = accessor;
    return &made;
}

int64_t AudioCluster::readPiece(Reader& reader, int64_t from, int64_t frames, uint8_t* out, int64_t frameSize)
{
    const int64_t windowFrames = kReadAheadBytes / std::max<int64_t>(1, frameSize);
    const bool ahead = openCount_ > 0 && frames * 8 < windowFrames;
    const bool inWindow = from >= reader.windowStart && from + frames <= reader.windowEnd;
    if (!ahead || !inWindow) {
        if (reader.next != from)
            reader.accessor->setPosition(from);
        uint8_t* into = out;
        int64_t wanted = frames;
        if (ahead) {
            if (!reader.window)
                reader.window = SpareWindows::shared().take();
            into = reader.window.get();
            wanted = windowFrames;
            reader.windowStart = reader.windowEnd = from;
        }
        const int64_t got = reader.accessor->read(wanted, into);
        reader.next = got > 0 ? from + got : -1;
        if (!ahead || got < 0)
            return got;
        reader.windowEnd = from + got;
    }
    const int64_t n = std::min(frames, reader.windowEnd - from);
    std::memcpy(out, reader.window.get() + (from - reader.windowStart) * frameSize, static_cast<size_t>(n * frameSize));
    return n;
}

void AudioCluster::forgetReadAhead()
{
    for (Reader& reader : readers_)
        reader.windowStart = reader.windowEnd = 0;
}

void AudioCluster::dropReaders()
{
    for (Reader& reader : readers_)
        SpareWindows::shared().give(std::move(reader.window));
    readers_.clear();
}

uint8_t AudioCluster::fillByte() { return getSampleFormat() == kUnsigned && getBitsPerSample() == 8 ? 0x80 : 0; }

int64_t AudioCluster::read(int64_t frames, void* buffer)
{
    AudioStream* main = getMainStream();
    if (!main || frames < 0)
        return -1;
    const int64_t frameSize = main->getFrameSize();
    auto* out = static_cast<uint8_t*>(buffer);
    const int64_t before = position_;
    int64_t p = position_;
    int64_t delivered = 0;
    if (p < 0) {
        const int64_t k = std::min(-p, frames);
        std::memset(out, fillByte(), static_cast<size_t>(k * frameSize));
        delivered = k;
        frames -= k;
        out += k * frameSize;
        p += k;
        if (p < 0) {
            position_ = p;
            return k;
        }
    }
    bool truncated = false;
    int64_t taken = 0;
    // The segments lie one after another in order: the first to read is found by halving.
    const auto first = p > 0 ? std::partition_point(segments_.begin(), segments_.end(),
                                                    [p](const AClusterSegment& s) { return s.getEnd() < p; })
                             : segments_.begin();
    for (auto i = static_cast<size_t>(first - segments_.begin()); i < segments_.size() && frames > 0; ++i) {
        AClusterSegment& segment = segments_[i];
        const int64_t o = p + taken - segment.start;
        int64_t k = std::min(segment.length - o, frames);
        if (k <= 0)
            continue;
        if (!segment.stream) {
            std::memset(out, fillByte(), static_cast<size_t>(k * frameSize));
        } else {
            Reader single;
            Reader* reader = readerFor(segment.stream, single);
            if (!reader)
                return -1;
            const int64_t got = readPiece(*reader, segment.offset + o, k, out, frameSize);
            if (got != k) {
                const bool last = i + 1 == segments_.size();
                if (!last || got < 0)
                    return -1;
                segment.setLength(reader->accessor->getPosition() - segment.offset);
                k = got;
                truncated = true;
            }
        }
        delivered += k;
        taken += k;
        frames -= k;
        out += k * frameSize;
        if (truncated)
            break;
    }
    if (frames > 0 && !truncated) {
        std::memset(out, fillByte(), static_cast<size_t>(frames * frameSize));
        delivered += frames;
    }
    position_ = before + delivered;
    return delivered;
}

int64_t AudioCluster::write(int64_t frames, const void* buffer)
{
    AudioStream* main = getMainStream();
    if (!main || segments_.size() > 1)
        return -1;
    if (main->getPosition() != position_ && main->seek(position_) != position_)
        return -1;
    forgetReadAhead();
    const int64_t written = main->write(frames, buffer);
    if (written > 0) {
        position_ += written;
        if (segments_.empty())
            segments_.emplace_back(main, 0, 0, 0);
        if (position_ > segments_.front().length)
            segments_.front().length = position_;
    }
    return written;
}

bool AudioCluster::isReadOnly() const
{
    if (segments_.size() > 1)
        return true;
    const AudioFile* main = getMainAudioFile();
    return main && main->isReadOnly();
}

int32_t AudioCluster::getChannelLayout() { return getMainStream() ? getMainStream()->getChannelLayout() : 0; }
int32_t AudioCluster::getFrameSize() { return getMainStream() ? getMainStream()->getFrameSize() : 0; }
int32_t AudioCluster::getByteOrder() { return getMainStream() ? getMainStream()->getByteOrder() : 0; }
int32_t AudioCluster::getChannels() { return getMainStream() ? getMainStream()->getChannels() : 1; }
float AudioCluster::getSampleRate() { return getMainStream() ? getMainStream()->getSampleRate() : 44100.0f; }
int32_t AudioCluster::getSampleFormat() { return getMainStream() ? getMainStream()->getSampleFormat() : kSigned; }
int32_t AudioCluster::getBitsPerSample() { return getMainStream() ? getMainStream()->getBitsPerSample() : 16; }

int64_t AudioCluster::getLength()
{
    int64_t length = 0;
    for (const AClusterSegment& segment : segments_)
        length += segment.length;
    return length;
}

bool AudioCluster::setLength(int64_t frames)
{
    AudioStream* main = getMainStream();
    if (segments_.size() > 1 || !main)
        return false;
    forgetReadAhead();
    if (!segments_.empty())
        segments_.front().length = frames;
    return main->setLength(frames);
}

void AudioCluster::beginAccess() { lock_.get().lock(); }

void AudioCluster::endAccess()
{
    if (FLock* current = lock_.find())
        current->unlock();
}

bool AudioCluster::isValid() const
{
    for (const auto& stream : substreams_) {
        const bool used = std::any_of(segments_.begin(), segments_.end(),
                                      [&stream](const AClusterSegment& s) { return s.stream == stream.get(); });
        if (used && !stream->isValid())
            return false;
    }
    // A single segment longer than its stream is cut to it (the file was found shorter than noted).
    auto& segments = const_cast<Segments&>(segments_);
    for (AClusterSegment& segment : segments) {
        if (!segment.stream)
            continue;
        const int64_t streamLength = segment.stream->getLength();
        if (segment.offset + segment.length <= streamLength)
            continue;
        if (segments.size() > 1)
            return false;
        segment.length = streamLength - segment.offset;
        if (segment.length < 0)
            return false;
    }
    return true;
}

bool AudioCluster::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf<AudioCluster>())
        return false;
    auto* self = const_cast<AudioCluster*>(this);
    return isEqualRange(*const_cast<AudioCluster*>(static_cast<const AudioCluster*>(other)), 0, self->getLength(),
                        false);
}

bool AudioCluster::isEqualRange(AudioCluster& other, int64_t position, int64_t length, bool strict) const
{
    if (position < 0) {
        length += position;
        position = 0;
    }
    if (length <= 0)
        return true;
    auto firstEndingAt = [position](const Segments& list) {
        size_t i = 0;
        while (i < list.size() && list[i].getEnd() < position)
            ++i;
        return i;
    };
    size_t p = firstEndingAt(segments_), q = firstEndingAt(other.segments_);
    int64_t dp = 0, dq = 0;
    while (p < segments_.size() && q < other.segments_.size()) {
        const AClusterSegment& a = segments_[p];
        const AClusterSegment& b = other.segments_[q];
        const bool sameStream = a.stream == b.stream ||
                                (!strict && a.stream && b.stream && a.stream->isEqual(b.stream));
        if (!sameStream)
            return false;
        if (position + dp - a.start + a.offset != position + dq - b.start + b.offset)
            return false;
        dp = a.getEnd() + 1 - position;
        dq = b.getEnd() + 1 - position;
        if (dp >= length && dq >= length)
            return true;
        ++p;
        ++q;
    }
    return p >= segments_.size() && q >= other.segments_.size();
}

bool AudioCluster::hasSubstream(const AudioStream* stream) const
{
    return std::any_of(substreams_.begin(), substreams_.end(), [stream](const auto& s) { return s.get() == stream; });
}

void AudioCluster::addSubstream(AudioStream* stream)
{
    if (stream && !hasSubstream(stream))
        substreams_.push_back(FRef<AudioStream>::retain(stream));
}
