// AudioFile: the binary archive form and the attribute-set form (length and format; the rest comes
// from the file's header).
#include "audiofile/audiofile.h"

#include "audiofile/audiofilehandler.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

bool AudioFile::writeTo(FArchive& archive)
{
    FStream& stream = *archive.stream;
    const bool written = stream.writeInt64(length_) && stream.writeInt16(static_cast<int16_t>(bitsPerSample_)) &&
                         stream.writeInt16(static_cast<int16_t>(frameSize_)) &&
                         stream.writeInt16(static_cast<int16_t>(channels_)) && stream.writeFloat(sampleRate_);
    return written && AudioStream::writeTo(archive);
}

bool AudioFile::readFrom(FArchive& archive)
{
    if (openCount_ > 0) {
        openCount_ = 1;
        close();
    }
    dropHandler();
    fileFlags_ = 0;
    FStream& stream = *archive.stream;
    int64_t length = 0;
    int16_t bits = 0, frameSize = 0, channels = 0;
    float rate = 0.0f;
    if (!stream.readInt64(&length) || !stream.readInt16(&bits) || !stream.readInt16(&frameSize) ||
        !stream.readInt16(&channels) || !stream.readFloat(&rate))
        return false;
    if (length < 0 || bits < 0 || frameSize < 0 || channels < 0 || !(rate >= 0.0f))
        return false; // damaged data
    length_ = length;
    bitsPerSample_ = bits;
    frameSize_ = frameSize;
    channels_ = channels;
    sampleRate_ = rate;
    if (!AudioStream::readFrom(archive))
        return false;
    chooseHandler();
    ensureHeader();
    return true;
}

bool AudioFile::store(FAttributes& attributes)
{
    AudioStream::store(attributes);
    attributes.setInt64("FrameCount", length_);
    attributes.setInt64("Sample Size", bitsPerSample_);
    attributes.setInt64("Frame Size", frameSize_);
    attributes.setInt64("Channels", channels_);
    attributes.setFloat("Rate", sampleRate_);
    return true;
}

bool AudioFile::restore(FAttributes& attributes)
{
    AudioStream::restore(attributes);
    int64_t length = 0;
    if (attributes.getInt64("FrameCount", &length))
        length_ = length;
    int16_t value = 0;
    if (attributes.getInt16("Sample Size", &value))
        bitsPerSample_ = value;
    if (attributes.getInt16("Frame Size", &value))
        frameSize_ = value;
    if (attributes.getInt16("Channels", &value))
        channels_ = value;
    float rate = 0.0f;
    if (attributes.getFloat("Rate", &rate))
        sampleRate_ = rate;
    // A restored file chooses its handler at once, as one read from an archive does.
    chooseHandler();
    fileFlags_ &= static_cast<uint16_t>(~kHeaderKnown);
    return true;
}
