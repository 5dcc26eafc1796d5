// The port-level MIDI messages: their pool, the bytes on the wire, strings and the SysEx blocks.
#include "devices/pmidievent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "devices/precyclingpool.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PMidiEvent, 0)
OX_REGISTER_CLASS(PMidiString, 0)
OX_REGISTER_CLASS(PSysexChunk, 0)
OX_REGISTER_CLASS(PSysexEvent, 0)

namespace {

constexpr size_t kEventBlock = std::max({sizeof(PMidiEvent), sizeof(PMidiString), sizeof(PSysexEvent)});
PRecyclingPool<kEventBlock, PMidiEvent::kPoolSize> gEvents;
PRecyclingPool<sizeof(PSysexChunk), PSysexChunk::kPoolSize> gChunks;

// A chunk's record may not claim more bytes than any message could hold.
constexpr int32_t kMaxSysexLength = 16 * 1024 * 1024;

int64_t bytesLeft(FStream& stream)
{
    const int64_t here = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    (void)stream.seek(here, FSeekMode::kSet);
    return here >= 0 && end >= here ? end - here : 0;
}

const uint8_t kNoBytes[1] = {0};

} // namespace

namespace pmidi {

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

int32_t wireBytes(const PEvent* event, uint8_t* out, int32_t max)
{
    if (auto* sysex = fCast<PSysexEvent>(event))
        return sysex->getChunk() ? sysex->getChunk()->copyBytes(out, max) : 0;
    if (fCast<PMidiString>(event))
        return 0;
    if (auto* midi = fCast<PMidiEvent>(event)) {
        uint8_t bytes[3];
        const int32_t count = std::min(midi->getWireBytes(bytes), max);
        std::memcpy(out, bytes, size_t(count));
        return count;
    }
    return 0;
}

} // namespace pmidi

// ---- PMidiEvent ----

void* PMidiEvent::operator new(size_t size) noexcept { return gEvents.take(size); }
void PMidiEvent::operator delete(void* block) noexcept { gEvents.give(block); }
int32_t PMidiEvent::countInUse() { return gEvents.countInUse(); }

void PMidiEvent::setTuning(int32_t value)
{
    if (value == 0 || !isNoteOn() || data2_ == 0)
        return;
    tuning_ = uint8_t(value & 0xFF);
    flags |= kTuningValid;
}

int32_t PMidiEvent::getTuning() const { return (flags & kTuningValid) && isNoteOn() && data2_ != 0 ? tuning_ : 0; }

int32_t PMidiEvent::getWireBytes(uint8_t out[3]) const
{
    out[0] = status_;
    const int32_t data = pmidi::dataBytesOf(status_);
    if (data > 0)
        out[1] = data1_;
    if (data > 1)
        out[2] = data2_;
    return 1 + data;
}

void PMidiEvent::dump(std::ostream& out) const
{
    PEvent::dump(out);
    static const char kDigits[] = "0123456789ABCDEF";
    const auto hex2 = [&](uint8_t b) { out << kDigits[b >> 4] << kDigits[b & 0x0F]; };
    out << "MIDI ";
    hex2(getStatus());
    out << ' ' << kDigits[getChannel()] << ' ';
    hex2(data1_);
    out << ' ';
    hex2(data2_);
    out << " \n";
    out.flush();
}

// ---- PMidiString ----

PMidiString::PMidiString(const PMidiString& other) : PMidiEvent()
{
    entries_.reserve(other.entries_.size());
    for (PMidiEvent* entry : other.entries_)
        if (auto* copy = static_cast<PMidiEvent*>(entry->clone()))
            entries_.push_back(copy);
}

PMidiString::~PMidiString()
{
    for (PMidiEvent* entry : entries_)
        entry->release();
}

PMidiEvent* PMidiString::getEntry(int32_t index) const
{
    return index >= 0 && index < getCount() ? entries_[size_t(index)] : nullptr;
}

bool PMidiString::addEntry(PMidiEvent* event)
{
    if (!event)
        return false;
    entries_.push_back(event);
    return true;
}

PMidiEvent* PMidiString::takeEntry(int32_t index)
{
    if (index < 0 || index >= getCount())
        return nullptr;
    PMidiEvent* entry = entries_[size_t(index)];
    entries_.erase(entries_.begin() + index);
    return entry;
}

// ---- PSysexChunk ----

void* PSysexChunk::operator new(size_t size) noexcept { return gChunks.take(size); }
void PSysexChunk::operator delete(void* block) noexcept { gChunks.give(block); }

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

bool PSysexChunk::reserve(int32_t needed, int32_t wanted)
{
    if (needed <= getCapacity())
        return true;
    auto* grown = static_cast<uint8_t*>(std::malloc(size_t(std::max(needed, wanted))));
    if (!grown)
        return false;
    std::memcpy(grown, getData(), size_t(length_));
    std::free(heap_);
    heap_ = grown;
    capacity_ = std::max(needed, wanted);
    return true;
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
    std::free(heap_);
    heap_ = nullptr;
    capacity_ = 0;
    length_ = 0;
    if (!reserve(length, length))
        return false;
    if (length > 0)
        std::memcpy(heap_ ? heap_ : inline_, data, size_t(length));
    length_ = length;
    return true;
}

PSysexChunk* PSysexChunk::last()
{
    PSysexChunk* chunk = this;
    while (chunk->next_)
        chunk = chunk->next_;
    return chunk;
}

bool PSysexChunk::appendByte(uint8_t byte)
{
    PSysexChunk* tail = last();
    if (!tail->reserve(tail->length_ + 1, tail->getCapacity() + kGrowth))
        return false;
    (tail->heap_ ? tail->heap_ : tail->inline_)[tail->length_++] = byte;
    return true;
}

bool PSysexChunk::appendBytes(const uint8_t* data, int32_t length)
{
    if (!data || length < 0)
        return false;
    PSysexChunk* tail = last();
    if (!tail->reserve(tail->length_ + length, tail->getCapacity() + length + kGrowth))
        return false;
    if (length > 0)
        std::memcpy((tail->heap_ ? tail->heap_ : tail->inline_) + tail->length_, data, size_t(length));
    tail->length_ += length;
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

uint8_t PSysexChunk::getByte(int32_t index) const
{
    for (const PSysexChunk* chunk = this; chunk && index >= 0; chunk = chunk->next_) {
        if (index < chunk->length_)
            return chunk->getData()[index];
        index -= chunk->length_;
    }
    return 0;
}

bool PSysexChunk::isComplete() const
{
    const int32_t total = getTotalLength();
    return total > 0 && getByte(total - 1) == 0xF7;
}

int32_t PSysexChunk::copyBytes(uint8_t* out, int32_t max) const
{
    int32_t copied = 0;
    for (const PSysexChunk* chunk = this; chunk && copied < max; chunk = chunk->next_) {
        const int32_t part = std::min(chunk->length_, max - copied);
        if (part > 0)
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

PSysexEvent::PSysexEvent(PSysexChunk* chunk) : PMidiEvent(0xF0, 0, 0), chunk_(chunk)
{
    if (chunk_)
        chunk_->retain();
}

PSysexEvent::PSysexEvent(const uint8_t* data, int32_t length) : PMidiEvent(0xF0, 0, 0)
{
    (void)setData(data, length);
}

PSysexEvent::PSysexEvent(const PSysexEvent& other) : PMidiEvent(other), chunk_(other.chunk_)
{
    if (chunk_)
        chunk_->retain();
}

PSysexEvent::~PSysexEvent()
{
    if (chunk_)
        chunk_->release();
}

bool PSysexEvent::ensureChunk()
{
    if (!chunk_)
        chunk_ = new PSysexChunk;
    return chunk_ != nullptr;
}

bool PSysexEvent::setData(const uint8_t* data, int32_t length) { return ensureChunk() && chunk_->setData(data, length); }
bool PSysexEvent::appendByte(uint8_t byte) { return ensureChunk() && chunk_->appendByte(byte); }
bool PSysexEvent::appendBytes(const uint8_t* data, int32_t length)
{
    return ensureChunk() && chunk_->appendBytes(data, length);
}
const uint8_t* PSysexEvent::getData() const { return chunk_ ? chunk_->getData() : kNoBytes; }
