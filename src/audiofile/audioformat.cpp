// AudioFormat: persistence, defaults and the derived values.
#include "audiofile/audioformat.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(AudioFormat, 0)

bool AudioFormat::readFrom(FArchive& archive)
{
    FStream& stream = *archive.stream;
    return stream.readFloat(&sampleRate) && stream.readInt16(&bitsPerSample) && stream.readInt16(&channels) &&
           archive.error == 0;
}

bool AudioFormat::writeTo(FArchive& archive)
{
    FStream& stream = *archive.stream;
    return stream.writeFloat(sampleRate) && stream.writeInt16(bitsPerSample) && stream.writeInt16(channels) &&
           archive.error == 0;
}

void AudioFormat::setDefaults()
{
    if (sampleRate == 0.0f)
        sampleRate = 44100.0f;
    if (bitsPerSample == 0)
        bitsPerSample = 16;
    if (channels == 0)
        channels = 2;
}

int32_t AudioFormat::getSampleFormat() const
{
    if (bitsPerSample == 32)
        return 2;
    return bitsPerSample > 8 ? 1 : 0;
}

void AudioFormat::toWaveFormat(WaveFormatRecord& record) const
{
    record.formatTag = 1;
    record.channels = static_cast<uint16_t>(channels);
    record.samplesPerSec = static_cast<uint32_t>(sampleRate);
    record.bitsPerSample = static_cast<uint16_t>(bitsPerSample);
    record.blockAlign = static_cast<uint16_t>(bitsPerSample / 8 * channels);
    record.avgBytesPerSec = static_cast<uint32_t>(static_cast<double>(record.blockAlign) * sampleRate);
    record.extraSize = 0;
}
