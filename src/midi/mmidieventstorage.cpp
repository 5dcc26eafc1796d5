// Both stored forms of the MIDI events: the binary object archive (fields added later are read only
// when the archive's class version says they were written) and the attribute store.
#include <cstdint>
#include <vector>

#include "devices/pmidievent.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "midi/mmidievent.h"

namespace {

// A read that stopped inside the event: the archive carries the error, so that the part reading
// it drops the event instead of taking it half read.
bool failed(FArchive& archive)
{
    if (archive.error == 0)
        archive.error = FArchive::kReadFromFailed;
    return false;
}

// Channel bytes index 16-entry tables and make status bytes: only the low nibble is a channel.
uint8_t channelOf(int64_t stored) { return uint8_t(stored & 0x0F); }

} // namespace

// ---- Binary archive ----

bool MMidiEvent::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream || !stream->writeDouble(start_) || !stream->writeUInt8(channel_) || !stream->writeUInt8(data1_) ||
        !stream->writeUInt8(data2_) || !stream->writeInt16(int16_t(getFlags() & getStoredFlagsMask())) ||
        !writeStoredAttributes(archive))
        return false;
    return writeOwnFields(archive) && archive.error == 0;
}

bool MMidiEvent::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    double start = 0.0;
    uint8_t channel = 0;
    const bool read = stream && stream->readDouble(&start) && stream->readUInt8(&channel) &&
                      stream->readUInt8(&data1_) && stream->readUInt8(&data2_);
    rekeyed();
    if (!read)
        return failed(archive);
    start_ = start;
    channel_ = channelOf(channel);
    const int32_t version = archive.getClassVersion("MMidiEvent");
    if (version > 0) {
        int16_t flags = 0;
        if (!stream->readInt16(&flags))
            return failed(archive);
        setFlag(uint16_t(flags), true);
    }
    if (version > 1 && !readStoredAttributes(archive))
        return failed(archive);
    if (archive.error != 0 || !readOwnFields(archive))
        return failed(archive);
    return archive.error == 0;
}

bool MMidiEvent::readOwnFields(FArchive&) { return true; }
bool MMidiEvent::writeOwnFields(FArchive&) { return true; }

bool MMidiNote::writeOwnFields(FArchive& archive)
{
    FStream* stream = archive.stream;
    return stream->writeDouble(length_) && stream->writeDouble(initialStartOffset_) &&
           stream->writeDouble(initialLengthOffset_) && stream->writeUInt8(data3_);
}

bool MMidiNote::readOwnFields(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream->readDouble(&length_) || !stream->readDouble(&initialStartOffset_) ||
        !stream->readDouble(&initialLengthOffset_))
        return false;
    return archive.getClassVersion("MMidiNote") <= 0 || stream->readUInt8(&data3_);
}

bool MChordEvent::writeOwnFields(FArchive& archive)
{
    return MMidiNote::writeOwnFields(archive) && archive.stream->writeInt8(extra_);
}

bool MChordEvent::readOwnFields(FArchive& archive)
{
    return MMidiNote::readOwnFields(archive) && archive.stream->readInt8(&extra_);
}

bool MMidiSysex::writeOwnFields(FArchive& archive)
{
    if (chunk_)
        return chunk_->writeTo(archive);
    return archive.stream->writeInt32(0) && archive.stream->writeInt32(0);
}

bool MMidiSysex::readOwnFields(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t total = 0;
    int32_t again = 0;
    // The length is stored twice: a pair that disagrees, or more bytes than the archive still
    // holds, is damage, found before anything is made of it.
    if (!stream->readInt32(&total) || !stream->readInt32(&again) || total != again || total < 0 ||
        total > fBytesLeft(*stream))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(total));
    if (total > 0 && !stream->readBytes(bytes.data(), total))
        return false;
    if (!chunk_)
        chunk_ = new PSysexChunk;
    setChannelByte(kSysexChannel);
    if (!chunk_)
        return false;
    chunk_->setNext(nullptr);
    return total == 0 ? chunk_->setData(nullptr, 0) : chunk_->setData(bytes.data(), total);
}

// ---- Attribute store ----

bool MMidiEvent::store(FAttributes& attributes)
{
    (void)attributes.setFloat("Start", start_);
    if (channel_ != 0)
        (void)attributes.setInt64("Channel", channel_);
    if (data1_ != 0)
        (void)attributes.setInt64("Data1", data1_);
    if (data2_ != 0)
        (void)attributes.setInt64("Data2", data2_);
    if (const uint16_t flags = getFlags() & getStoredFlagsMask())
        (void)attributes.setInt64("Flags", flags);
    (void)attributes.setAdditionalAttributes(getAttributes());
    storeOwnFields(attributes);
    return true;
}

bool MMidiEvent::restore(FAttributes& attributes)
{
    (void)attributes.getDouble("Start", &start_);
    int64_t value = 0;
    if (attributes.getInt64("Channel", &value))
        channel_ = channelOf(value);
    if (attributes.getInt64("Data1", &value)) {
        data1_ = uint8_t(value);
        rekeyed();
    }
    if (attributes.getInt64("Data2", &value))
        data2_ = uint8_t(value);
    setFlag(uint16_t(attributes.getInt64Value("Flags")), true);
    (void)attributes.getAdditionalAttributes(getAttributes());
    restoreOwnFields(attributes);
    return true;
}

void MMidiEvent::storeOwnFields(FAttributes&) {}
void MMidiEvent::restoreOwnFields(FAttributes&) {}

void MMidiNote::storeOwnFields(FAttributes& attributes)
{
    (void)attributes.setFloat("Length", length_);
    if (initialStartOffset_ != 0.0)
        (void)attributes.setFloat("Initial Startoffset", initialStartOffset_);
    if (initialLengthOffset_ != 0.0)
        (void)attributes.setFloat("Initial Lengthoffset", initialLengthOffset_);
    // Written whenever it differs from what a note starts with, so a release velocity of 0 stays 0.
    if (data3_ != kDefaultRelease)
        (void)attributes.setInt64("Data3", data3_);
}

void MMidiNote::restoreOwnFields(FAttributes& attributes)
{
    (void)attributes.getDouble("Length", &length_);
    (void)attributes.getDouble("Initial Startoffset", &initialStartOffset_);
    (void)attributes.getDouble("Initial Lengthoffset", &initialLengthOffset_);
    int64_t value = 0;
    if (attributes.getInt64("Data3", &value))
        data3_ = uint8_t(value);
}

void MMidiSysex::storeOwnFields(FAttributes& attributes)
{
    const int32_t length = getDataLength();
    if (length <= 0)
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    (void)attributes.setBinary("SysexData", bytes.data(), chunk_->copyBytes(bytes.data(), length));
}

void MMidiSysex::restoreOwnFields(FAttributes& attributes)
{
    channel_ = kSysexChannel;
    if (!chunk_)
        chunk_ = new PSysexChunk;
    if (!chunk_)
        return;
    const int64_t size = attributes.getBinarySize("SysexData");
    std::vector<uint8_t> bytes(size > 0 && size <= INT32_MAX ? size_t(size) : 0);
    if (!bytes.empty() && attributes.getBinary("SysexData", bytes.data(), int64_t(bytes.size())))
        (void)chunk_->setData(bytes.data(), int32_t(bytes.size()));
    else
        (void)chunk_->setData(nullptr, 0);
}
