// The port-level MIDI messages: their pools, the bytes on the wire and the SysEx blocks.
#include "devices/pmidievent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "devices/pfixedpool.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PMidiEvent, 0)
OX_REGISTER_CLASS(PSysexChunk, 0)
OX_REGISTER_CLASS(PSysexEvent, 0)

namespace {

PFixedPool<sizeof(PMidiEvent), PMidiEvent::kPoolSize> gMidiEvents;
PFixedPool<sizeof(PSysexEvent), PSysexEvent::kPoolSize> gSysexEvents;
PFixedPool<sizeof(PSysexChunk), PSysexChunk::kPoolSize> gSysexChunks;

// The data bytes a status takes on the wire.
int32_t dataBytesOf(uint8_t status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    case 0xF0:
        return status == 0xF1 || status == 0xF3 ? 1 : status == 0xF2 ? 2 : 0;
    default:
        return 2;
    }
}

// A chunk's record may not claim more bytes than any message could hold.
constexpr int32_t kMaxSysexLength = 16 * 1024 * 1024;

int64_t bytesLeft(FStream& stream)
{
    const int64_t here = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    (void)stream.seek(here, FSeekMode::kSet);
    return here >= 0 && end >= here ? end - here : 0;
}

} // namespace

// ---- PMidiEvent ----

void* PMidiEvent::operator new(size_t size) noexcept { return gMidiEvents.take(size); }
void PMidiEvent::operator delete(void* block) noexcept { gMidiEvents.give(block); }
int32_t PMidiEvent::countInUse() { return gMidiEvents.countInUse(); }

int32_t PMidiEvent::getWireBytes(uint8_t out[3]) const
{
    out[0] = status_;
    const int32_t data = dataBytesOf(status_);
    if (data > 0)
        out[1] = data1_;
    if (data > 1)
        out[2] = data2_;
    return 1 + data;
}

// ---- PSysexChunk ----

void* PSysexChunk::operator new(size_t size) noexcept { return gSysexChunks.take(size); }
void PSysexChunk::operator delete(void* block) noexcept { gSysexChunks.give(block); }

PSysexChunk::PSysexChunk(const uint8_t* data, int32_t length) { (void)setData(data, length); }

PSysexChunk::PSysexChunk(const PSysexChunk& other) : FThreadShared(other)
{
    (void)setData(other.getData(), other.length_);
    if (other.next_)
        setNext(static_cast<PSysexChunk*>(other.next_->clone()));
}

PSysexChunk::~PSysexChunk()
{
    std::free(heap_);
    setNext(nullptr);
}

bool PSysexChunk::setData(const uint8_t* data, int32_t length)
{
    if (!data)
        length = 0;
    else if (length <= 0) {
        // Up to and including the message's end.
        length = 0;
        while (data[length++] != 0xF7) {
        }
    }
    uint8_t* target = inline_;
    if (length > kInlineSize) {
        // Room in steps of 32, as the block grows.
        target = static_cast<uint8_t*>(std::malloc(size_t((length + 31) / 32 * 32)));
        if (!target)
            return false;
    }
    if (length > 0)
        std::memcpy(target, data, size_t(length));
    std::free(heap_);
    heap_ = target == inline_ ? nullptr : target;
    length_ = length;
    return true;
}

void PSysexChunk::setNext(PSysexChunk* next)
{
    if (next_)
        next_->release();
    next_ = next;
}

int32_t PSysexChunk::getTotalLength() const
{
    int32_t total = 0;
    for (const PSysexChunk* chunk = this; chunk; chunk = chunk->next_)
        total += chunk->length_;
    return total;
}

uint8_t PSysexChunk::at(int32_t index) const
{
    for (const PSysexChunk* chunk = this; chunk && index >= 0; chunk = chunk->next_) {
        if (index < chunk->length_)
            return chunk->getData()[index];
        index -= chunk->length_;
    }
    return 0;
}

int32_t PSysexChunk::copyBytes(uint8_t* out, int32_t max) const
{
    int32_t copied = 0;
    for (const PSysexChunk* chunk = this; chunk && copied < max; chunk = chunk->next_) {
        const int32_t part = std::min(chunk->length_, max - copied);
        std::memcpy(out + copied, chunk->getData(), size_t(part));
        copied += part;
    }
    return copied;
}

bool PSysexChunk::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    const int32_t total = getTotalLength();
    if (!stream || !stream->writeInt32(total) || !stream->writeInt32(total))
        return false;
    for (const PSysexChunk* chunk = this; chunk; chunk = chunk->next_)
        if (chunk->length_ > 0 && !stream->writeBytes(chunk->getData(), chunk->length_))
            return false;
    return archive.error == 0;
}

bool PSysexChunk::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t total = 0;
    int32_t again = 0;
    if (!stream || !stream->readInt32(&total) || !stream->readInt32(&again) || total < 0 ||
        total > kMaxSysexLength || total > bytesLeft(*stream))
        return false;
    auto* bytes = static_cast<uint8_t*>(std::malloc(size_t(total) + 1));
    const bool read = bytes && (total == 0 || stream->readBytes(bytes, total));
    // One block holds what was read; the chain it replaces goes.
    const bool kept = read && (total == 0 ? setData(nullptr, 0) : setData(bytes, total));
    std::free(bytes);
    if (kept)
        setNext(nullptr);
    return kept && archive.error == 0;
}

// ---- PSysexEvent ----

void* PSysexEvent::operator new(size_t size) noexcept { return gSysexEvents.take(size); }
void PSysexEvent::operator delete(void* block) noexcept { gSysexEvents.give(block); }

PSysexEvent::PSysexEvent(PSysexChunk* chunk) : chunk_(chunk)
{
    if (chunk_)
        chunk_->retain();
}

PSysexEvent::PSysexEvent(const PSysexEvent& other) : PEvent(other), chunk_(other.chunk_)
{
    if (chunk_)
        chunk_->retain();
}

PSysexEvent::~PSysexEvent()
{
    if (chunk_)
        chunk_->release();
}

namespace pmidi {

int32_t wireBytes(const PEvent* event, uint8_t* out, int32_t max)
{
    if (auto* midi = fCast<PMidiEvent>(event)) {
        uint8_t bytes[3];
        const int32_t count = std::min(midi->getWireBytes(bytes), max);
        std::memcpy(out, bytes, size_t(count));
        return count;
    }
    if (auto* sysex = fCast<PSysexEvent>(event))
        return sysex->getChunk() ? sysex->getChunk()->copyBytes(out, max) : 0;
    return 0;
}

} // namespace pmidi
