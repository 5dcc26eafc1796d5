// The deck's segment feeder: the engine asks, engine channel by engine channel and range by range,
// what to play; the feeder answers with the segments of the track that feeds the channel in that
// slot, and silence where there is nothing. It runs on the engine's disk thread, never on the
// real-time one, under the deck's lock.
#include "zrtmixer/deck/zrtdeck.h"

#include <climits>
#include <cstdlib>

#include "audiofile/audiofile.h"
#include "audiofile/audiomemorystream.h"
#include "audiofile/cluster/paudiosegment.h"
#include "frame/base/fref.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtchannelports.h"

namespace {

// A position in engine samples: seconds times the rate, rounded.
int32_t samplesOf(double seconds, double rate) { return int32_t(seconds * rate + 0.5); }

// The engine's sample code of a source format (0 is silence).
int16_t sampleCodeOf(int32_t channels, int32_t bits, int32_t format)
{
    const bool mono = channels == 1;
    if (bits == 8)
        return format == AudioStream::kSigned ? (mono ? 1 : 3) : (mono ? 5 : 6);
    if (bits == 32)
        return mono ? 7 : 8;
    return mono ? 2 : 4;
}

SM_Segment silence(double rate, int32_t channel, int32_t start, int32_t length)
{
    SM_Segment segment{};
    segment.sampleRate = rate;
    segment.channel = channel;
    segment.start = start;
    segment.length = length;
    return segment;
}

// What the engine needs to read a stream: false for a stream it cannot play (neither a file with a
// native path nor a memory block).
bool describeSource(AudioStream& stream, SM_Segment& record, char* path, int32_t pathSize)
{
    if (stream.isKindOf<AudioFile>()) {
        auto& file = static_cast<AudioFile&>(stream);
        FNPath* filePath = file.getPath();
        if (!filePath || !filePath->getNativePath(path, pathSize))
            return false;
        const int64_t offset = file.getDataOffset();
        if (offset < 0 || offset > INT32_MAX)
            return false;
        record.path = path;
        record.dataReference = int32_t(offset);
        record.memoryId = 0;
    } else if (stream.isKindOf<AudioMemoryStream>()) {
        auto& memory = static_cast<AudioMemoryStream&>(stream);
        if (!memory.getData())
            return false;
        record.path = nullptr;
        record.dataReference = int32_t(memory.getDataOffset());
        record.memoryId = reinterpret_cast<intptr_t>(memory.getData());
        (void)memory.setReleaseHook(&ZRTDeck::bufferReleased);
    } else {
        return false;
    }
    const int32_t format = stream.getSampleFormat();
    record.bitsPerSample = stream.getBitsPerSample();
    record.channels = stream.getChannels();
    record.formatClass = int16_t(format == 0 ? 0 : format == 1 ? 1 : 2);
    record.sampleCode = sampleCodeOf(record.channels, record.bitsPerSample, format);
    record.swapped = int16_t(stream.getByteOrder() != 0 ? 1 : 0);
    return true;
}

} // namespace

int ZRTDeck::feederCallback(int32_t from, int32_t to, int32_t channel)
{
    ZRTDeck* deck = get();
    return deck ? deck->feedSegments(from, to, channel) : 1;
}

int ZRTDeck::feedSegments(int32_t from, int32_t to, int32_t channel)
{
    FScopedLock hold(lock_);
    const double rate = sampleRate_.load(std::memory_order_acquire);
    ZRTChannelInput* input = nullptr;
    if (channel >= 0 && channel < kSlotCount && channel != getPreviewChannel())
        if (ZRTChannel* owner = slots_[size_t(channel)]; owner && owner->getInput())
            input = owner->getInput()->isKindOf<ZRTChannelInput>() ? static_cast<ZRTChannelInput*>(owner->getInput())
                                                                  : nullptr;
    if (input && from < input->getFedUpTo())
        (void)input->locate(from / rate);

    char path[PATH_MAX];
    while (input && from < to) {
        FRef<PEvent> event = FRef<PEvent>::adopt(input->pullNextEvent(to / rate));
        if (!event)
            break;
        auto* segment = event->isKindOf<PAudioSegment>() ? static_cast<PAudioSegment*>(event.get()) : nullptr;
        AudioStream* stream = segment ? segment->getStream() : nullptr;
        if (!stream || segment->getLength() <= 0.0)
            continue;
        const int32_t s = samplesOf(segment->getTime(), rate);
        const int32_t e = samplesOf(segment->getEnd(), rate);
        if (e < from)
            continue;
        if (from < s) {
            const SM_Segment gap = silence(rate, channel, from, s - from);
            (void)SM_append_segment(&gap);
            input->setFedUpTo(s);
            from = s;
        }
        if (s == e)
            continue;
        SM_Segment record{};
        if (!describeSource(*stream, record, path, sizeof path))
            continue;
        record.sampleRate = rate;
        record.channel = channel;
        record.gain = segment->getGain();
        record.gain2 = segment->getGain();
        record.start = from;
        record.fileOffset = samplesOf(segment->getOffset(), rate);
        record.length = e - s;
        if (s < from) {
            record.fileOffset += from - s;
            record.length = e - from;
        }
        if (record.length <= 0)
            continue;
        const int32_t endLimit = getEndLimit();
        if (endLimit >= 0 && record.start + record.length > endLimit) {
            record.length = endLimit - record.start;
            if (record.length < 1)
                record = silence(rate, channel, from, to - from);
        }
        (void)SM_append_segment(&record);
        input->setFedUpTo(record.start + record.length);
        from += record.length;
    }
    if (from < to) {
        const SM_Segment rest = silence(rate, channel, from, to - from);
        (void)SM_append_segment(&rest);
        if (input)
            input->setFedUpTo(to);
    }
    return 1;
}

void ZRTDeck::bufferReleased(void* block)
{
    ZRTDeck* deck = get();
    if (!block)
        return;
    if (!deck) {
        AudioMemoryStream::freeData(block);
        return;
    }
    std::lock_guard hold(deck->releasedLock_);
    deck->releasedBuffers_.push_back(block);
}

void ZRTDeck::freeReleasedBuffers(bool all)
{
    std::lock_guard hold(releasedLock_);
    for (size_t i = releasedBuffers_.size(); i-- > 0;) {
        void* block = releasedBuffers_[i];
        // The engine sets the block's first word once it no longer reads it.
        const bool done = std::atomic_ref<int32_t>(*static_cast<int32_t*>(block)).load(std::memory_order_acquire) != 0;
        if (all || done) {
            AudioMemoryStream::freeData(block);
            releasedBuffers_.erase(releasedBuffers_.begin() + std::ptrdiff_t(i));
        }
    }
}

int32_t ZRTDeck::countReleasedBuffers()
{
    std::lock_guard hold(releasedLock_);
    return int32_t(releasedBuffers_.size());
}
