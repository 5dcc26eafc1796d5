// PDrumMapEntry: one instrument of a drum map, its settings and both stored forms.
#include "devices/pdrummap.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fpresetpointer.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PDrumMapEntry, 2)

namespace {
template <class T>
bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

bool isNote(int64_t value) { return value >= 0 && value < PDrumMap::kNoteCount; }
} // namespace

PDrumMapEntry::PDrumMapEntry() = default;

PDrumMapEntry::PDrumMapEntry(int32_t note)
    : key_(note),
      quantize_(FRef<MGridQuantize>::adopt(new MGridQuantize)),
      inputNote_(uint8_t(note)),
      outputNote_(uint8_t(note))
{
}

PDrumMapEntry::PDrumMapEntry(const PDrumMapEntry& other)
    : CmObject(),
      key_(other.key_),
      name_(other.name_),
      flags_(other.flags_),
      length_(other.length_),
      inputNote_(other.inputNote_),
      outputNote_(other.outputNote_),
      channel_(other.channel_),
      portIndex_(other.portIndex_),
      displayNote_(other.displayNote_),
      headSymbol_(other.headSymbol_),
      voice_(other.voice_)
{
    if (other.quantize_)
        quantize_ = FRef<MGridQuantize>::adopt(new MGridQuantize(*other.quantize_));
}

bool PDrumMapEntry::setInputNote(uint8_t note) { return assign(inputNote_, note); }
bool PDrumMapEntry::setOutputNote(uint8_t note) { return assign(outputNote_, note); }
bool PDrumMapEntry::setChannel(int16_t channel) { return assign(channel_, channel); }
bool PDrumMapEntry::setLength(double length) { return assign(length_, length); }
bool PDrumMapEntry::setPortIndex(int32_t index) { return assign(portIndex_, index); }
bool PDrumMapEntry::setDisplayNote(int8_t note) { return assign(displayNote_, note); }
bool PDrumMapEntry::setHeadSymbol(int8_t symbol) { return assign(headSymbol_, symbol); }
bool PDrumMapEntry::setVoice(int8_t voice) { return assign(voice_, voice); }

bool PDrumMapEntry::setName(const char* name)
{
    if (!name || std::strcmp(name_.getText(), name) == 0)
        return false;
    name_.assign(name);
    return true;
}

bool PDrumMapEntry::setMuted(bool muted)
{
    return assign(flags_, uint16_t(muted ? (flags_ | kMuted) : (flags_ & ~kMuted)));
}

bool PDrumMapEntry::setQuantize(MGridQuantize* quantize)
{
    if (quantize == quantize_.get())
        return false;
    quantize_ = FRef<MGridQuantize>::retain(quantize);
    return true;
}

void PDrumMapEntry::setRememberedOutput(const PPortAddress& address) { rememberedOutput_ = address; }

void PDrumMapEntry::saveMuteForSolo()
{
    flags_ = uint16_t((flags_ & ~kMutedBeforeSolo) | ((flags_ & kMuted) ? kMutedBeforeSolo : 0));
}

void PDrumMapEntry::restoreMuteAfterSolo()
{
    flags_ = uint16_t((flags_ & ~kMuted) | ((flags_ & kMutedBeforeSolo) ? kMuted : 0));
}

bool PDrumMapEntry::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    return stream && stream->writeInt32(key_) && stream->writeUInt8(inputNote_) && stream->writeUInt8(outputNote_) &&
           stream->writeInt16(channel_) && stream->writeUInt16(flags_) && stream->writeDouble(length_) &&
           stream->writeInt8(displayNote_) && stream->writeInt8(headSymbol_) && stream->writeInt8(voice_) &&
           stream->writeInt32(quantizeIndex_) && stream->writeInt32(portIndex_) && archive.writeString(name_) &&
           archive.error == 0;
}

bool PDrumMapEntry::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    const int32_t version = archive.getClassVersion(kClassName);
    int32_t key = 0;
    uint8_t inputNote = 0;
    uint8_t outputNote = 0;
    if (!stream || !stream->readInt32(&key) || !stream->readUInt8(&inputNote) || !stream->readUInt8(&outputNote) ||
        !stream->readInt16(&channel_) || !isNote(inputNote) || !isNote(outputNote))
        return false;
    key_ = key;
    inputNote_ = inputNote;
    outputNote_ = outputNote;
    flags_ = 0;
    length_ = kDefaultLength;
    if (version > 0 && (!stream->readUInt16(&flags_) || !stream->readDouble(&length_)))
        return false;
    if (!stream->readInt8(&displayNote_) || !stream->readInt8(&headSymbol_) || !stream->readInt8(&voice_))
        return false;
    if (version > 1) {
        if (!stream->readInt32(&quantizeIndex_))
            return false;
    } else {
        quantize_ = FRef<MGridQuantize>::adopt(new MGridQuantize);
    }
    if (!stream->readInt32(&portIndex_) || !archive.readString(name_))
        return false;
    if (version <= 1) {
        // Older maps kept a quantize of each entry's own, which the map's list replaced.
        FPresetPointer dropped;
        if (!dropped.readPreset(archive, "MGridQuantize"))
            return false;
    }
    return archive.error == 0;
}

bool PDrumMapEntry::store(FAttributes& attributes)
{
    bool stored = attributes.setInt64("INote", inputNote_) && attributes.setInt64("ONote", outputNote_) &&
                  attributes.setInt64("Channel", channel_) && attributes.setInt64("Mute", flags_) &&
                  attributes.setInt64("DisplayNote", displayNote_) && attributes.setInt64("HeadSymbol", headSymbol_) &&
                  attributes.setInt64("Voice", voice_) && attributes.setInt64("PortIndex", portIndex_) &&
                  attributes.setInt64("QuantizeIndex", quantizeIndex_) && attributes.setFloat("Length", length_) &&
                  attributes.setString("Name", name_);
    return stored;
}

bool PDrumMapEntry::restore(FAttributes& attributes)
{
    int32_t inputNote = inputNote_;
    int32_t outputNote = outputNote_;
    (void)attributes.getInt32("INote", &inputNote);
    (void)attributes.getInt32("ONote", &outputNote);
    if (!isNote(inputNote) || !isNote(outputNote))
        return false;
    inputNote_ = uint8_t(inputNote);
    outputNote_ = uint8_t(outputNote);
    (void)attributes.getInt16("Channel", &channel_);
    flags_ = 0;
    (void)attributes.getUInt16("Mute", &flags_);
    (void)attributes.getInt8("DisplayNote", &displayNote_);
    (void)attributes.getInt8("HeadSymbol", &headSymbol_);
    (void)attributes.getInt8("Voice", &voice_);
    (void)attributes.getInt32("PortIndex", &portIndex_);
    quantizeIndex_ = 0;
    (void)attributes.getInt32("QuantizeIndex", &quantizeIndex_);
    length_ = PDrumMap::kMapLength;
    (void)attributes.getDouble("Length", &length_);
    (void)attributes.getString("Name", name_);
    if (attributes.contains("Quantize")) {
        auto quantize = FRef<MGridQuantize>::adopt(new MGridQuantize);
        if (attributes.getObjectState("Quantize", *quantize))
            quantize_ = std::move(quantize);
    }
    return true;
}
