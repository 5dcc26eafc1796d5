// WaveFileHandler: its file type, sniffer and registration, attributes carried between files,
// channel names and the size limit of writes.
#include "audiofile/wavefilehandler.h"

#include <cstring>

#include "audiofile/audioattribute.h"
#include "audiofile/audiofile.h"
#include "audiofile/broadcastattributes.h"
#include "audiofile/codecattributes.h"
#include "audiofile/wavechunks.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(WaveFileHandler, 0)

namespace {

FFileType& waveType()
{
    static FFileType type("Wave File", "WAVE", "wav", "wav", "audio/wav", "audio/x-wav");
    return type;
}

UTranslatableString gWaveFileText("Wave File");

constexpr const char* kChannelNames[] = {"L",  "R",  "C",  "LFE", "Ls",  "Rs",  "Lc",  "Rc",  "Sc",
                                         "Sl", "Sr", "Tm", "Tfl", "Tfc", "Tfr", "Trl", "Trc", "Trr"};

AudioFileHandler* makeHandler(AudioFile* file) { return new WaveFileHandler(file); }

} // namespace

WaveFileHandler::WaveFileHandler(AudioFile* file) : AudioFileHandler(file)
{
    if (file)
        file->setMaxLoops(1);
}

FStream& WaveFileHandler::startHeader()
{
    // WAVE files are little-endian, their samples interleaved.
    byteStream_->rewind();
    byteStream_->swapBytes = 0;
    file_->setByteOrderField(0);
    file_->setChannelLayoutField(0);
    return *byteStream_;
}

const FFileType* WaveFileHandler::getFileType(int32_t index) { return index == 0 ? &waveType() : nullptr; }

const FFileType* WaveFileHandler::sniff(const void* bytes, int32_t count)
{
    const auto* head = static_cast<const char*>(bytes);
    if (!head || count <= 14)
        return nullptr;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0 || std::memcmp(head + 12, "fmt", 3) != 0)
        return nullptr;
    return &waveType();
}

void WaveFileHandler::registerFormat()
{
    waveType().setDescription(gWaveFileText.getText());
    FFileType::registerType(waveType());
    FFileType::registerDetector(&WaveFileHandler::sniff);
    AudioFile::registerHandler(waveType(), &makeHandler, nullptr,
                               AudioFile::kAtHead | AudioFile::kReadable | AudioFile::kWritable);
}

void WaveFileHandler::takeAttributes(const std::vector<AudioAttribute*>& attributes)
{
    const AudioAttribute* originTime = nullptr;
    bool broadcast = false;
    for (const AudioAttribute* attribute : attributes) {
        const CmCString& name = attribute->getName();
        if (name.compare(BroadcastAttributes::kAttributeName) == 0 || name.compare(CodecAttributes::kAttributeName) == 0) {
            broadcast = broadcast || name.compare(BroadcastAttributes::kAttributeName) == 0;
            file_->addAttribute(new AudioAttribute(*attribute));
        } else if (name.compare("Origin Time Attribute") == 0) {
            originTime = attribute;
        }
    }
    if (originTime && broadcast)
        file_->addAttribute(new AudioAttribute(*originTime));
}

void WaveFileHandler::checkAttributes()
{
    if (file_->getChannelsField() < 3)
        file_->removeAttribute(CodecAttributes::kAttributeName);
}

bool WaveFileHandler::getChannelName(int32_t index, CmCString& text)
{
    if (file_->getChannelsField() < 3)
        return AudioFileHandler::getChannelName(index, text);
    const auto* record = dynamic_cast<CodecAttributes*>(file_->getObjectAttribute(CodecAttributes::kAttributeName));
    uint32_t mask = 0;
    if (!record || !record->getChannelMask(mask))
        return false;
    int32_t seen = 0;
    for (int32_t bit = 0; bit < 18; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (seen++ == index) {
            text.assign(kChannelNames[bit]);
            break;
        }
    }
    return true;
}

int64_t WaveFileHandler::writeFrames(int64_t frames, const void* buffer)
{
    const int64_t frameSize = file_->getFrameSizeField();
    if (byteStream_ && frames > 0 && frameSize > 0) {
        const int64_t position = byteStream_->getPosition();
        // The RIFF size counts every byte after its own field; it must stay a 32-bit value.
        if (position < 0 || frames > (wavechunks::kLargestSize + 8 - position) / frameSize)
            return -1;
    }
    return AudioFileHandler::writeFrames(frames, buffer);
}
