// Read-ahead of feeder segments and writing of record files, on the disk thread.
#include "vurovo/diskstreamer.h"

#include "vurovo/channelstream.h"
#include "vurovo/engine.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace vurovo {

namespace {

constexpr int kMaxOpenFiles = 64;
constexpr size_t kMaxSegmentsPerChannel = 4096;
constexpr int64_t kFeedChunk = 16384;   // frames asked of the feeder at once
constexpr int64_t kReadAhead = 256 * 1024; // bytes of a file read at once for the blocks that follow
constexpr int kRecordChunk = 4096;      // frames written at once
constexpr int64_t kMaxRecordBytes = 0xFFFFFFFFLL; // what a 32-bit size field of a record file can hold
// The pause between passes while the engine plays, scrubs, records or the last pass found work,
// and the rest while nothing is to be done; the calls that bring work end a rest at once.
constexpr auto kPassPause = std::chrono::milliseconds(2);
constexpr auto kIdleRest = std::chrono::milliseconds(25);

// The segments a feeder call of this thread has appended so far.
struct FeedCollector {
    int channel = -1;
    std::vector<PlaySegment> segments;
    bool refused = false;
};
__attribute__((tls_model("initial-exec"))) thread_local FeedCollector* collecting = nullptr;

bool writeAll(int fd, const uint8_t* data, size_t size, int64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

} // namespace

DiskStreamer::DiskStreamer(Engine& engine) : engine_(engine) {}

DiskStreamer::~DiskStreamer()
{
    stop();
    closeAll();
}

void DiskStreamer::start()
{
    if (thread_.joinable())
        return;
    stopping_.store(false);
    thread_ = std::thread([this] { run(); });
}

void DiskStreamer::stop()
{
    stopping_.store(true);
    wake();
    if (thread_.joinable())
        thread_.join();
}

void DiskStreamer::run()
{
    std::vector<RecordedChunk> done;
    using clock = std::chrono::steady_clock;
    while (!stopping_.load()) {
        const auto began = clock::now();
        worked_.store(false, std::memory_order_relaxed);
        std::unique_lock pass(pass_);
        if (!engine_.offline.load()) {
            // Read in runs of a useful size: top up once a quarter of the read-ahead has played.
            const int64_t preload = engine_.preloadFrames.load();
            const int64_t target = engine_.playPosition.load() + preload;
            servicePlayback(target, target - preload / 4, false);
        }
        if (!engine_.offline.load())
            serviceScrub();
        serviceRecording(done);
        pass.unlock();
        deliver(done);
        const auto worked = clock::now() - began;
        waitBetweenPasses(worked_.load(std::memory_order_relaxed) || engine_.running.load() || engine_.scrubber.active() ||
              anyRecording());
        // The disk load: the share of the time this thread is busy, smoothed.
        const double busy = std::chrono::duration<double>(worked).count() /
                            std::chrono::duration<double>(clock::now() - began).count();
        engine_.diskLoad.store(0.9f * engine_.diskLoad.load() + 0.1f * static_cast<float>(busy));
        if (busy > 0.9)
            engine_.overloads.fetch_or(2);
    }
}

void DiskStreamer::wake()
{
    {
        std::lock_guard lock(rest_);
        woken_ = true;
    }
    restEnds_.notify_one();
}

void DiskStreamer::waitBetweenPasses(bool busy)
{
    std::unique_lock lock(rest_);
    restEnds_.wait_for(lock, busy ? kPassPause : kIdleRest, [this] { return woken_; });
    woken_ = false;
}

bool DiskStreamer::anyRecording() const
{
    const int count = engine_.sharedChannelCount.load();
    for (int c = 0; c < count; ++c)
        if (engine_.streams[c].recording.load(std::memory_order_relaxed))
            return true;
    return false;
}

void DiskStreamer::waitForPass()
{
    std::lock_guard pass(pass_);
}

void DiskStreamer::fillFor(int64_t position)
{
    // Offline: when a channel runs short, read a long run at once rather than a block at a time.
    servicePlayback(position + kFeedChunk, position, true);
    // A window the disk thread is still reading is waited for: offline renders come out the same.
    while (engine_.scrubber.filling())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    serviceScrub();
}

void DiskStreamer::serviceScrub()
{
    Scrubber& scrub = engine_.scrubber;
    Scrubber::Claim claim;
    if (!scrub.claim(claim))
        return;
    worked_.store(true, std::memory_order_relaxed);
    const int64_t start = claim.start;
    const int64_t end = start + Scrubber::kWindowFrames;
    FeedCollector collector;
    collector.channel = claim.channel;
    collecting = &collector;
    // The feeder names positions in 32 bits: a window beyond them stays silent.
    const int64_t asked = std::min<int64_t>(end, INT32_MAX);
    if (start < asked)
        claim.feeder(static_cast<int32_t>(start), static_cast<int32_t>(asked), claim.channel);
    collecting = nullptr;
    std::lock_guard lock(lock_);
    scrub.complete(claim, [&](float* first, float* second) {
        std::fill_n(first, Scrubber::kWindowFrames, 0.0f);
        if (second)
            std::fill_n(second, Scrubber::kWindowFrames, 0.0f);
        for (const PlaySegment& segment : collector.segments) {
            const int64_t from = std::max(start, segment.start);
            const int64_t to = std::min(end, segment.start + segment.length);
            if (from >= to)
                continue;
            const int offset = static_cast<int>(from - start);
            readSegmentPiece(segment, from, static_cast<int>(to - from), first + offset,
                             second ? second + offset : nullptr);
        }
    });
}

bool DiskStreamer::appendFromFeeder(const SM_Segment& s)
{
    FeedCollector* collector = collecting;
    if (!collector || s.length <= 0 || s.start < 0 || s.channel != collector->channel)
        return false;
    if (collector->segments.size() >= kMaxSegmentsPerChannel) {
        collector->refused = true;
        return false;
    }
    PlaySegment segment;
    segment.start = s.start;
    segment.length = s.length;
    const bool fromMemory = !s.path && s.memoryId != 0;
    if (s.sampleCode != 0 && ((s.path && *s.path) || fromMemory)) {
        if (s.fileOffset < 0 || s.dataReference < 0 ||
            !formatFromSegment(s.sampleCode, s.bitsPerSample, s.formatClass, s.swapped, s.channels, segment.format))
            return false;
        // A memory stream's samples follow the block's first word, in this machine's byte order.
        if (fromMemory && (s.dataReference < 4 || s.swapped))
            return false;
        if (fromMemory)
            segment.memory = useMemoryBlock(reinterpret_cast<uint8_t*>(s.memoryId));
        else
            segment.path = s.path;
        segment.fileOffset = s.fileOffset;
        segment.dataOffset = s.dataReference;
        segment.gain = s.gain;
    }
    collector->segments.push_back(std::move(segment));
    return true;
}

void DiskStreamer::servicePlayback(int64_t target, int64_t minimum, bool offline)
{
    const int count = engine_.sharedChannelCount.load();
    for (int c = 0; c < count && !(stopping_.load() && !offline); ++c) {
        const bool pair = engine_.streams[c].pairHead.load() && c + 1 < count;
        serviceChannel(c, pair, target, minimum);
        if (pair)
            ++c;
    }
}

void DiskStreamer::serviceChannel(int channel, bool pair, int64_t target, int64_t minimum)
{
    ChannelStream& stream = engine_.streams[channel];
    std::unique_lock lock(lock_);
    const uint32_t generation = stream.generation.load(std::memory_order_acquire);
    const uint32_t partnerGeneration = pair ? engine_.streams[channel + 1].generation.load() : 0;
    if (generation != stream.producerGeneration ||
        (pair && partnerGeneration != engine_.streams[channel + 1].producerGeneration)) {
        stream.producerGeneration = generation;
        if (pair)
            engine_.streams[channel + 1].producerGeneration = partnerGeneration;
        stream.fedUpTo = stream.decodedUpTo = stream.resetPosition.load();
        stream.segments.clear();
        // A restart (a locate, new material) reads its files afresh.
        forgetReadAhead();
    }
    const int64_t from = stream.decodedUpTo;
    if (minimum <= from || target <= from || stream.ring.capacity() == 0)
        return;
    worked_.store(true, std::memory_order_relaxed);
    // Ask for no more than the ring can take, so segments do not pile up unread.
    const int64_t room = static_cast<int64_t>(stream.ring.capacity() - stream.ring.size()) * kStreamBlockFrames;
    const int64_t until = std::min(target, from + room);
    while (stream.fedUpTo < until && stream.segments.size() < kMaxSegmentsPerChannel) {
        const int64_t from = stream.fedUpTo;
        const int64_t to = std::min(until, from + kFeedChunk);
        const uint32_t asked = stream.producerGeneration;
        // The feeder may take the program's locks: it never runs under ours.
        lock.unlock();
        const bool ok = feed(channel, stream, asked, from, to);
        lock.lock();
        if (!ok)
            return;
    }
    decode(channel, pair);
}

bool DiskStreamer::feed(int channel, ChannelStream& stream, uint32_t generation, int64_t from, int64_t to)
{
    SM_Feeder feeder = engine_.feeder.load();
    FeedCollector collector;
    collector.channel = channel;
    if (feeder) {
        collecting = &collector;
        feeder(static_cast<int32_t>(from), static_cast<int32_t>(to), channel);
        collecting = nullptr;
    }
    if (collector.refused)
        engine_.raise(SM_FLAG_TOO_MANY_SEGMENTS);
    std::lock_guard lock(lock_);
    if (stream.producerGeneration != generation || stream.generation.load() != generation || stream.fedUpTo != from)
        return false; // located meanwhile: what was asked for no longer counts
    // Segments are taken in order; overlaps are cut, gaps and what the feeder left out are silence.
    for (PlaySegment& segment : collector.segments) {
        int64_t end = segment.start + segment.length;
        if (end <= stream.fedUpTo)
            continue;
        if (segment.start < stream.fedUpTo) {
            const int64_t cut = stream.fedUpTo - segment.start;
            segment.fileOffset += cut;
            segment.start = stream.fedUpTo;
            segment.length -= cut;
        }
        if (segment.start > stream.fedUpTo) {
            PlaySegment gap;
            gap.start = stream.fedUpTo;
            gap.length = segment.start - stream.fedUpTo;
            stream.segments.push_back(gap);
        }
        stream.fedUpTo = end;
        stream.segments.push_back(std::move(segment));
    }
    if (stream.fedUpTo < to) {
        PlaySegment gap;
        gap.start = stream.fedUpTo;
        gap.length = to - stream.fedUpTo;
        stream.segments.push_back(gap);
        stream.fedUpTo = to;
    }
    return true;
}

int DiskStreamer::fileFor(const std::string& path)
{
    auto found = files_.find(path);
    if (found != files_.end())
        return found->second;
    if (files_.size() >= kMaxOpenFiles)
        closeAllLocked();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        engine_.systemError.store(errno);
        engine_.raise(SM_FLAG_SYSTEM_ERROR);
        return -1;
    }
    files_.emplace(path, fd);
    return fd;
}

void DiskStreamer::readSegmentPiece(const PlaySegment& segment, int64_t from, int count, float* first, float* second)
{
    if (segment.path.empty() && !segment.memory) {
        std::fill_n(first, count, 0.0f);
        if (second)
            std::fill_n(second, count, 0.0f);
        return;
    }
    const PcmFormat& format = segment.format;
    const size_t size = static_cast<size_t>(count) * format.frameBytes();
    const int64_t offset = segment.dataOffset + (segment.fileOffset + (from - segment.start)) * format.frameBytes();
    const uint8_t* data = nullptr;
    size_t got = 0;
    const int fd = segment.memory ? -1 : fileFor(segment.path);
    if (segment.memory) {
        // The program keeps the block for as long as the segment holds it (its first word says so).
        data = segment.memory->block() + offset;
        got = size;
    } else if (fd >= 0) {
        // Blocks are decoded one after the other: read a long run once and decode them from it.
        const bool cached = fd == readAheadFd_ && offset >= readAheadOffset_ &&
                            offset + static_cast<int64_t>(size) <= readAheadOffset_ + static_cast<int64_t>(readAheadSize_);
        if (!cached) {
            const int64_t segmentEnd =
                segment.dataOffset + (segment.fileOffset + segment.length) * static_cast<int64_t>(format.frameBytes());
            const size_t wanted =
                std::max<size_t>(size, static_cast<size_t>(std::clamp<int64_t>(segmentEnd - offset, 0, kReadAhead)));
            if (wanted > readAheadCapacity_) {
                readAhead_ = std::make_unique_for_overwrite<uint8_t[]>(wanted);
                readAheadCapacity_ = wanted;
            }
            readAheadFd_ = fd;
            readAheadOffset_ = offset;
            readAheadSize_ = 0;
            while (readAheadSize_ < wanted) {
                const ssize_t n = ::pread(fd, readAhead_.get() + readAheadSize_, wanted - readAheadSize_,
                                          offset + static_cast<int64_t>(readAheadSize_));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                readAheadSize_ += static_cast<size_t>(n);
            }
        }
        data = readAhead_.get() + (offset - readAheadOffset_);
        got = std::min(size, static_cast<size_t>(readAheadOffset_ + static_cast<int64_t>(readAheadSize_) - offset));
    }
    if (got < size) {
        // Past the end of a short file the segment plays silence, never stale bytes.
        bytes_.assign(size, 0);
        if (got)
            std::copy_n(data, got, bytes_.data());
        data = bytes_.data();
    }
    decodeChannel(format, data, count, 0, segment.gain, first);
    if (second) {
        decodeChannel(format, data, count, std::min(1, format.channels - 1), segment.gain, second);
    } else if (format.channels > 1) {
        // A mono channel playing a file of several channels hears the mean of the first two.
        scratch_[1].resize(static_cast<size_t>(count));
        decodeChannel(format, data, count, 1, segment.gain, scratch_[1].data());
        for (int i = 0; i < count; ++i)
            first[i] = 0.5f * (first[i] + scratch_[1][i]);
    }
}

void DiskStreamer::decode(int channel, bool pair)
{
    ChannelStream& stream = engine_.streams[channel];
    ChannelStream* partner = pair ? &engine_.streams[channel + 1] : nullptr;
    while (stream.decodedUpTo < stream.fedUpTo) {
        StreamBlock* a = stream.ring.back();
        StreamBlock* b = partner ? partner->ring.back() : nullptr;
        if (!a || (partner && !b))
            break;
        const int frames = static_cast<int>(std::min<int64_t>(kStreamBlockFrames, stream.fedUpTo - stream.decodedUpTo));
        const int64_t start = stream.decodedUpTo;
        int done = 0;
        for (const PlaySegment& segment : stream.segments) {
            if (done == frames)
                break;
            const int64_t at = start + done;
            if (segment.start + segment.length <= at)
                continue;
            const int count = static_cast<int>(std::min<int64_t>(frames - done, segment.start + segment.length - at));
            readSegmentPiece(segment, at, count, a->data + done, b ? b->data + done : nullptr);
            done += count;
        }
        if (done < frames) {
            std::fill(a->data + done, a->data + frames, 0.0f);
            if (b)
                std::fill(b->data + done, b->data + frames, 0.0f);
        }
        a->start = start;
        a->frames = frames;
        a->generation = stream.producerGeneration;
        stream.ring.commit();
        if (b) {
            b->start = start;
            b->frames = frames;
            b->generation = partner->producerGeneration;
            partner->ring.commit();
        }
        stream.decodedUpTo += frames;
        while (!stream.segments.empty() &&
               stream.segments.front().start + stream.segments.front().length <= stream.decodedUpTo)
            stream.segments.pop_front();
    }
}

void DiskStreamer::invalidate(int channel)
{
    {
        // The material may have changed in its files: nothing read before is used again.
        std::lock_guard lock(lock_);
        forgetReadAhead();
    }
    for (int c : {channel, channel ^ 1}) {
        if (c < 0 || c >= SM_MAX_CHANNELS)
            continue;
        engine_.streams[c].resetPosition.store(engine_.playPosition.load());
        engine_.streams[c].generation.fetch_add(1, std::memory_order_release);
    }
}

// ---------------------------------------------------------------- recording

bool DiskStreamer::openRecordFile(int channel, const char* path, int64_t dataOffset)
{
    // The program made the file with its header; the engine writes the samples after it. Nothing
    // follows a shell or a search path: the name is opened as it stands.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine_.systemError.store(errno);
        return false;
    }
    // A longer file left from an earlier take must not keep its old samples after the new ones.
    if (::ftruncate(fd, dataOffset) != 0) {
        engine_.systemError.store(errno);
        ::close(fd);
        return false;
    }
    std::lock_guard lock(lock_);
    ChannelStream& stream = engine_.streams[channel];
    const int old = stream.recordFd.exchange(fd);
    if (old >= 0)
        ::close(old);
    stream.writeOffset = dataOffset;
    stream.fileFull.store(false);
    stream.recordRing.clear();
    if (channel + 1 < SM_MAX_CHANNELS)
        engine_.streams[channel + 1].recordRing.clear();
    return true;
}

void DiskStreamer::drainRecording(int channel, std::vector<RecordedChunk>& done, bool all)
{
    ChannelStream& stream = engine_.streams[channel];
    const int fd = stream.recordFd.load();
    if (fd < 0)
        return;
    const bool pair = stream.pairHead.load() && channel + 1 < engine_.sharedChannelCount.load();
    ChannelStream* partner = pair ? &engine_.streams[channel + 1] : nullptr;
    for (;;) {
        size_t frames = stream.recordRing.readable();
        if (partner)
            frames = std::min(frames, partner->recordRing.readable());
        frames = std::min<size_t>(frames, kRecordChunk);
        if (frames == 0 || (!all && frames < kRecordChunk / 4 && stream.recording.load()))
            return;
        worked_.store(true, std::memory_order_relaxed);
        RecordedChunk first{channel, std::vector<float>(frames)};
        stream.recordRing.read(first.samples.data(), frames);
        RecordedChunk second{channel + 1, {}};
        if (partner) {
            second.samples.resize(frames);
            partner->recordRing.read(second.samples.data(), frames);
        }
        PcmFormat format = engine_.recordFormat;
        format.channels = partner ? 2 : 1;
        const size_t size = frames * static_cast<size_t>(format.frameBytes());
        if (stream.fileFull.load() || stream.writeOffset + static_cast<int64_t>(size) > kMaxRecordBytes) {
            // The file cannot describe more samples: stop writing rather than wrap its sizes.
            if (!stream.fileFull.exchange(true))
                engine_.raise(SM_FLAG_FILE_TOO_LONG);
            continue;
        }
        bytes_.resize(size);
        const float* sources[2] = {first.samples.data(), partner ? second.samples.data() : nullptr};
        encodeFrames(format, sources, format.channels, static_cast<int>(frames), bytes_.data());
        if (!writeAll(fd, bytes_.data(), size, stream.writeOffset)) {
            engine_.systemError.store(errno);
            engine_.raise(SM_FLAG_SYSTEM_ERROR);
        }
        stream.writeOffset += static_cast<int64_t>(size);
        done.push_back(std::move(first));
        if (partner)
            done.push_back(std::move(second));
    }
}

void DiskStreamer::serviceRecording(std::vector<RecordedChunk>& done)
{
    std::lock_guard lock(lock_);
    const int count = engine_.sharedChannelCount.load();
    for (int c = 0; c < count; ++c) {
        drainRecording(c, done, false);
        if (engine_.streams[c].pairHead.load())
            ++c;
    }
}

void DiskStreamer::flushRecording(int channel)
{
    std::vector<RecordedChunk> done;
    {
        std::lock_guard lock(lock_);
        drainRecording(channel, done, true);
    }
    deliver(done);
}

void DiskStreamer::deliver(std::vector<RecordedChunk>& done)
{
    // Outside the disk lock: the program's callback takes its own locks.
    if (SM_RecordCallback callback = engine_.recordCallback.load())
        for (const RecordedChunk& chunk : done)
            callback(chunk.channel, chunk.samples.data(), static_cast<int32_t>(chunk.samples.size()));
    done.clear();
}

void DiskStreamer::closePlaybackFiles()
{
    std::lock_guard lock(lock_);
    closeAllLocked();
}

void DiskStreamer::closeAll()
{
    std::lock_guard lock(lock_);
    closeAllLocked();
    // Nothing is read any more: every memory block goes back to the program.
    for (auto& stream : engine_.streams)
        stream.segments.clear();
    for (auto& stream : engine_.streams) {
        const int fd = stream.recordFd.exchange(-1);
        if (fd >= 0)
            ::close(fd);
        stream.recording.store(false);
    }
}

void DiskStreamer::forgetReadAhead()
{
    readAheadFd_ = -1;
    readAheadSize_ = 0;
}

void DiskStreamer::closeAllLocked()
{
    forgetReadAhead();
    for (auto& [path, fd] : files_)
        ::close(fd);
    files_.clear();
}

} // namespace vurovo
